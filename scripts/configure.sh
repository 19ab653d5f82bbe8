#!/usr/bin/env bash
# configure.sh normal|sanitize
# Configures one of the two build folders (idempotent; reuses what is there).
#   build/       the normal build (gcc, optimised): the program, tools, tests, benchmarks
#   build-asan/  clang with AddressSanitizer, UndefinedBehaviorSanitizer and
#                libFuzzer instrumentation: the same tests, and the fuzz targets
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
command -v ccache >/dev/null && ccache --max-size=10G >/dev/null

case "${1:-normal}" in
  normal)
    [ -f build/CMakeCache.txt ] || \
      cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ ;;
  sanitize)
    [ -f build-asan/CMakeCache.txt ] || \
      cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
        -DHEARTH_SANITIZE=ON -DHEARTH_FUZZ=ON -DHEARTH_BENCH=OFF ;;
  *) echo "usage: configure.sh normal|sanitize" >&2; exit 2 ;;
esac
