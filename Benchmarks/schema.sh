#!/usr/bin/env bash
# Schema validation once a schema is compiled, side by side: Tessel's validator
# (SchemaBenchmark), ajv 8 (the npm package, which compiles schemas to JavaScript) and Python's
# jsonschema, on the cases of Benchmarks/Schemas/cases.json (records of the bench corpus against
# schemas written for them). Prints records per second of each and the ratios to ajv, and writes
# them to FOLDER/schema.tsv (default build-bench/results).
#
#   Benchmarks/schema.sh [FOLDER]   (CORE=2, BUILD_DIR=build-bench, MIN_SECONDS=0.5, REPEATS=3)
#
# Every program runs pinned to one core. ajv is installed with npm into BUILD_DIR/ajv, a folder
# of the build's own (never committed); node and npm, and python3 with jsonschema, come from
# Debian: as root the script installs what is missing with apt-get, otherwise it names the
# packages and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
build_root=${BUILD_DIR:-build-bench}
out=$(realpath -m "${1:-build-bench/results}")
core=${CORE:-2}
pin=(taskset -c "$core")
shared=${TESSEL_SHARED_DIR:-../shared}
data=$(realpath "$shared/bench/data")

missing=()
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
python3 -c 'import jsonschema' 2>/dev/null || missing+=(python3-jsonschema)
if ((${#missing[@]})); then
    if [[ $(id -u) == 0 ]] && command -v apt-get >/dev/null; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "Install first: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi

ajv_dir=$build_root/ajv
if [[ ! -d $ajv_dir/node_modules/ajv ]]; then
    mkdir -p "$ajv_dir"
    [[ -f $ajv_dir/package.json ]] || echo '{"private": true}' >"$ajv_dir/package.json"
    (cd "$ajv_dir" && npm install --no-audit --no-fund --silent ajv@8)
fi

build=$build_root/schema
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DTESSEL_BUILD_BENCHMARKS=ON -DTESSEL_BUILD_TESTS=OFF -DTESSEL_USE_MIMALLOC=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target SchemaBenchmark >/dev/null
mkdir -p "$out"

results=$out/schema-raw.txt
: >"$results"
TESSEL_SHARED_DIR=$(realpath "$shared") "${pin[@]}" "$build/bin/SchemaBenchmark" \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=json \
    --benchmark_color=false |
    python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        print("tessel", b["run_name"].split("/")[-1], b["items_per_second"])' >>"$results"
"${pin[@]}" node Benchmarks/SchemaPeerAjv.mjs Benchmarks/Schemas "$data" "$ajv_dir" >>"$results"
"${pin[@]}" python3 Benchmarks/SchemaPeers.py Benchmarks/Schemas "$data" >>"$results"

python3 - "$results" "$out/schema.tsv" <<'PY'
import sys
rates = {}
for line in open(sys.argv[1]):
    tool, case, rate = line.split()
    rates.setdefault(case, {})[tool] = float(rate)
rows = ["case\ttessel records/s\tajv records/s\tjsonschema records/s\ttessel/ajv\ttessel/jsonschema"]
for case, r in rates.items():
    rows.append(f"{case}\t{r['tessel']:.0f}\t{r['ajv']:.0f}\t{r['jsonschema']:.1f}\t"
                f"{r['tessel'] / r['ajv']:.3f}\t{r['tessel'] / r['jsonschema']:.1f}")
open(sys.argv[2], "w").write("\n".join(rows) + "\n")
print("\n".join(rows))
PY
