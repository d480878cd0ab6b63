#!/usr/bin/env bash
# Builds the benchmark programs twice, as the README's commands build them (with mimalloc) and with
# the C library's allocator instead, runs both, and writes their reports, the figures as tables
# and a plot of the speed ratios per file into one folder (default build-bench/results), a
# subfolder per build: fresh/ and libc/.
#
#   Benchmarks/run.sh [FOLDER]   (REPETITIONS=3, MIN_TIME=0.2, CORE=2, BUILD_DIR=build-bench,
#                                 VARIANTS="fresh libc" by default)
#
# Every program runs pinned to one core (taskset -c CORE). The peers, gnuplot and GNU time come
# from Debian: as root the script installs what is missing with apt-get, otherwise it names the
# packages and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
build_root=${BUILD_DIR:-build-bench}
out_root=$(realpath -m "${1:-build-bench/results}")
repetitions=${REPETITIONS:-3}
min_time=${MIN_TIME:-0.2}
core=${CORE:-2}
variants=${VARIANTS:-fresh libc}
pin=(taskset -c "$core")

packages=(rapidjson-dev nlohmann-json3-dev gnuplot-nox time libmimalloc-dev)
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

make_document() { # DOCUMENT MEGABYTES: an array of the corpus files over and over
    local size=0 separator='' limit=$(($2 * 1024 * 1024))
    {
        printf '['
        while ((size < limit)); do
            for file in "${TESSEL_SHARED_DIR:-../shared}"/bench/data/*.json; do
                ((size < limit)) || break
                printf '%s' "$separator"
                cat "$file"
                separator=','
                size=$((size + $(stat -c %s "$file")))
            done
        done
        printf ']\n'
    } >"$1"
}

run_variant() { # NAME: builds build_root/NAME and writes out_root/NAME
    local name=$1 build=$build_root/$1 out=$out_root/$1
    local options=(-DTESSEL_USE_MIMALLOC=ON)
    if [[ $name == libc ]]; then
        options=(-DTESSEL_USE_MIMALLOC=OFF)
    fi
    echo "==== $name"
    # -O2, as for the peers' published figures (GCC 12 at -O3 also warns falsely in the header tool).
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
        -DTESSEL_BUILD_BENCHMARKS=ON -DTESSEL_BUILD_TESTS=OFF "${options[@]}"
    cmake --build "$build" --parallel "$(nproc)" --target JsonBenchmark TesselBenchmark ExtrasBenchmark RapidPrint \
        tessel
    if [[ $name != libc ]] && ! ldd "$build/bin/libCore.so" | grep -q mimalloc; then
        echo "the $name build did not find mimalloc" >&2
        exit 1
    fi
    mkdir -p "$out"
    local bin=$build/bin

    echo "== memory kept by the documents"
    # Freed pages return to the system at once, so resident memory counts live blocks only.
    TESSEL_BENCH_MEMORY=1 TESSEL_BENCH_TABLE="$out/memory.tsv" MIMALLOC_DECOMMIT_DELAY=0 \
        MIMALLOC_SEGMENT_DECOMMIT_DELAY=0 "${pin[@]}" "$bin/JsonBenchmark" | tee "$out/memory.txt"

    echo "== corpus and size sweep"
    TESSEL_BENCH_TABLE="$out/ratios.tsv" "${pin[@]}" "$bin/JsonBenchmark" \
        --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
        --benchmark_min_time="$min_time" --benchmark_color=false | tee "$out/json.txt"

    echo "== plug-in functions"
    "${pin[@]}" "$bin/TesselBenchmark" --benchmark_repetitions="$repetitions" \
        --benchmark_report_aggregates_only=true --benchmark_color=false | tee "$out/tessel.txt"
    "${pin[@]}" "$bin/ExtrasBenchmark" --benchmark_repetitions="$repetitions" \
        --benchmark_report_aggregates_only=true --benchmark_color=false | tee "$out/extras.txt"

    echo "== tessel print against the same job with RapidJSON, 41 MB"
    local document=$out/print-41MB.json
    make_document "$document" 41
    # Seven runs of each, alternating; wall seconds and peak resident KiB of each run.
    local ours=() peer=()
    for _ in 1 2 3 4 5 6 7; do
        ours+=("$(/usr/bin/time -f '%e %M' "${pin[@]}" "$bin/tessel" print "$document" \
            2>&1 >"$out/print-output.json" | tail -n1)")
        peer+=("$(/usr/bin/time -f '%e %M' "${pin[@]}" "$bin/RapidPrint" "$document" \
            2>&1 >"$out/print-reference.json" | tail -n1)")
    done
    cmp -s "$out/print-output.json" "$out/print-reference.json" ||
        echo "note: the two programs' outputs differ (number formatting)" >&2
    median() { printf '%s\n' "$@" | sort -n | sed -n 4p; }
    local our_wall our_peak peer_wall peer_peak
    our_wall=$(median "$(printf '%s\n' "${ours[@]}" | cut -d' ' -f1)")
    our_peak=$(median "$(printf '%s\n' "${ours[@]}" | cut -d' ' -f2)")
    peer_wall=$(median "$(printf '%s\n' "${peer[@]}" | cut -d' ' -f1)")
    peer_peak=$(median "$(printf '%s\n' "${peer[@]}" | cut -d' ' -f2)")
    awk -v a="$our_wall" -v b="$peer_wall" -v c="$our_peak" -v d="$peer_peak" 'BEGIN {
        printf "tessel print %.2f s, %.0f MiB peak; RapidPrint %.2f s, %.0f MiB peak; ", a, c / 1024, b, d / 1024
        printf "wall %.2fx, peak %.2fx\n", a / b, c / d }' | tee "$out/print.txt"
    rm -f "$document" "$out/print-output.json" "$out/print-reference.json"

    echo "== plot"
    gnuplot <<PLOT
set terminal pngcairo size 1400,700 font ",10"
set output "$out/ratios.png"
set datafile separator tab
set datafile missing "NaN"
set title "Tessel speed / peer speed per corpus file, $name build (above 1: Tessel is faster)"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set xtics rotate by -35 noenhanced
set key top left noenhanced
set grid ytics
set yrange [0:*]
set arrow from graph 0, first 1 to graph 1, first 1 nohead lc rgb "black" lw 1
set arrow from graph 0, first 0.8 to graph 1, first 0.8 nohead lc rgb "red" dt 2
plot "$out/ratios.tsv" using "Parse:Tessel/RapidJSON-UTF16":xtic(1) title "parse with destroy / RapidJSON UTF-16", \
     "" using "ParseOnly:Tessel/RapidJSON-UTF16" title "parse only / RapidJSON UTF-16", \
     "" using "PrintPretty:Tessel/RapidJSON-UTF16" title "pretty print to UTF-8 / RapidJSON UTF-16", \
     "" using "ToString:Tessel-Plugin/RapidJSON-UTF16" title "JsonObjectToString / RapidJSON pretty to UTF-16"
PLOT
}

for variant in $variants; do
    run_variant "$variant"
done
echo "Figures and plots in $out_root"
