#!/usr/bin/env bash
# Builds the normal build and runs every benchmark (or those named).
#   scripts/bench.sh            all benchmarks
#   scripts/bench.sh pixels     only bench_pixels
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/configure.sh normal
cmake --build build -j "$(nproc)"
names=("$@")
[ ${#names[@]} -eq 0 ] && for b in build/bench/bench_*; do names+=("$(basename "$b" | sed 's/^bench_//')"); done
for name in "${names[@]}"; do
  echo "== bench_$name =="
  "./build/bench/bench_$name" --benchmark_counters_tabular=true
done
