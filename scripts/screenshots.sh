#!/usr/bin/env bash
# screenshots.sh
# Makes the README's screenshots again: builds the program and the demo
# title, runs the tour title/tours/screenshots.txt offscreen and writes its
# shots to docs/screenshots/ as small PNGs (256 colours, no dithering).
# The tour runs on its own clock, so unchanged pages give unchanged files.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/configure.sh normal
cmake --build build -j2 --target hearth title_data

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
build/title/hearth --tour title/tours/screenshots.txt --shots "$shots"

mkdir -p docs/screenshots
for shot in "$shots"/readme_*.png; do
  name=$(basename "$shot")
  ffmpeg -loglevel error -y -i "$shot" \
    -vf "split[a][b];[a]palettegen=max_colors=256:stats_mode=full[p];[b][p]paletteuse=dither=none" \
    -frames:v 1 "docs/screenshots/${name#readme_}"
done
ls -l docs/screenshots
