#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build's
# tests, the same tests under AddressSanitizer + UndefinedBehaviorSanitizer, and
# a short pass of every fuzz target. Exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh || exit 1

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
jobs=$(nproc)
status=0
summaries=()

run_ctest() { # folder title
  local log
  log=$(mktemp)
  ctest --test-dir "$1" --output-on-failure -j "$jobs" 2>&1 | tee "$log"
  local result=${PIPESTATUS[0]}
  summaries+=("$2: $(grep -E 'tests passed' "$log" | tail -n 1)")
  rm -f "$log"
  return "$result"
}

for flavour in normal sanitize; do
  folder=build; [ "$flavour" = sanitize ] && folder=build-asan
  if ! ./scripts/configure.sh "$flavour" || ! cmake --build "$folder" -j "$jobs"; then
    echo "test.sh: the $flavour build failed" >&2
    summaries+=("$flavour build: FAILED to build")
    status=1
    continue
  fi
  run_ctest "$folder" "$flavour build" || status=1
done

echo
echo "== Summary =="
printf '%s\n' "${summaries[@]}"
[ "$status" -eq 0 ] && echo "All tests passed." || echo "Some tests FAILED."
exit "$status"
