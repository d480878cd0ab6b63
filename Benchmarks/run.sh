#!/usr/bin/env bash
# Builds the benchmark programs, runs them, and writes their reports, the figures as tables and a
# plot of the speed ratios per file into one folder (default build-bench/results).
#
#   Benchmarks/run.sh [FOLDER]     (REPETITIONS=3, MIN_TIME=0.2, BUILD_DIR=build-bench by default)
#
# The peers, the allocator and gnuplot come from Debian: as root the script installs what is
# missing with apt-get, otherwise it names the packages and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-bench}
out=$(realpath -m "${1:-build-bench/results}")
repetitions=${REPETITIONS:-3}
min_time=${MIN_TIME:-0.2}

packages=(rapidjson-dev nlohmann-json3-dev libmimalloc-dev gnuplot-nox)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    if [[ $(id -u) == 0 ]] && command -v apt-get >/dev/null; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "Install first: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi

# -O2, as for the peers' published figures (GCC 12 at -O3 also warns falsely in the header tool).
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DTESSEL_BUILD_BENCHMARKS=ON -DTESSEL_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)" --target JsonBenchmark TesselBenchmark RapidPrint tessel
mkdir -p "$out"
bin=$build/bin

echo "== memory kept by the documents"
# Freed pages return to the system at once, so resident memory counts live blocks only.
TESSEL_BENCH_MEMORY=1 TESSEL_BENCH_TABLE="$out/memory.tsv" MIMALLOC_DECOMMIT_DELAY=0 \
    MIMALLOC_SEGMENT_DECOMMIT_DELAY=0 "$bin/JsonBenchmark" | tee "$out/memory.txt"

echo "== corpus and size sweep"
TESSEL_BENCH_TABLE="$out/ratios.tsv" "$bin/JsonBenchmark" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_min_time="$min_time" --benchmark_color=false |
    tee "$out/json.txt"

echo "== plug-in functions"
"$bin/TesselBenchmark" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_color=false | tee "$out/tessel.txt"
cmake --build "$build" --parallel "$(nproc)" --target ExtrasBenchmark && "$bin/ExtrasBenchmark" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true --benchmark_color=false | tee "$out/extras.txt"

echo "== tessel print against the same job with the reference peer, 30 MB"
document="$out/print-30MB.json"
{
    printf '['
    separator=''
    size=0
    while ((size < 30 * 1024 * 1024)); do
        for file in "${TESSEL_SHARED_DIR:-../shared}"/bench/data/*.json; do
            ((size < 30 * 1024 * 1024)) || break
            printf '%s' "$separator"
            cat "$file"
            separator=','
            size=$((size + $(stat -c %s "$file")))
        done
    done
    printf ']\n'
} >"$document"
wall() { # median wall time in seconds of five runs of the command, its output to a file
    local times=()
    for _ in 1 2 3 4 5; do
        local start end
        start=$(date +%s.%N)
        "$@" >"$out/print-output.json"
        end=$(date +%s.%N)
        times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}
ours=$(wall "$bin/tessel" print "$document")
peer=$(wall "$bin/RapidPrint" "$document")
awk -v a="$ours" -v b="$peer" \
    'BEGIN { printf "tessel print %.3f s, reference %.3f s, ratio %.2fx\n", a, b, a / b }' |
    tee "$out/print.txt"
rm -f "$document" "$out/print-output.json"

echo "== plot"
gnuplot <<PLOT
set terminal pngcairo size 1400,700 font ",10"
set output "$out/ratios.png"
set datafile separator tab
set datafile missing "NaN"
set title "Tessel speed / peer speed per corpus file (above 1: Tessel is faster)"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set xtics rotate by -35 noenhanced
set key top left noenhanced
set grid ytics
set yrange [0:*]
set arrow from graph 0, first 1 to graph 1, first 1 nohead lc rgb "black" lw 1
set arrow from graph 0, first 0.5 to graph 1, first 0.5 nohead lc rgb "red" dt 2
plot "$out/ratios.tsv" using "Parse:Tessel/RapidJSON-UTF16":xtic(1) title "parse / RapidJSON UTF-16", \
     "" using "Parse:Tessel/nlohmann-ordered" title "parse / nlohmann ordered", \
     "" using "PrintPretty:Tessel/RapidJSON-UTF8" title "pretty print / RapidJSON", \
     "" using "PrintPretty:Tessel/RapidJSON-UTF16" title "pretty print / RapidJSON UTF-16"
PLOT
echo "Figures and plot in $out"
