#!/usr/bin/env bash
# run-fuzz.sh TARGET SEEDS SECONDS
# Runs one fuzz target for a bounded time. The seeds are copied first, so the
# corpus in the repository never changes; crashes are kept in the work folder.
set -euo pipefail
target=$1 seeds=$2 seconds=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/hearth-fuzz.XXXXXX")
trap 'rm -rf "$work/corpus"' EXIT
mkdir -p "$work/corpus"
[ -d "$seeds" ] && cp -r "$seeds"/. "$work/corpus/"
cd "$work"
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus"
