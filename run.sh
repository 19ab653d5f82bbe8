#!/usr/bin/env bash
# Installs what is missing, builds the runtime and the demo title, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/configure.sh normal
cmake --build build -j "$(nproc)"
exec ./build/title/hearth "$@"
