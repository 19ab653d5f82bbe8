#!/usr/bin/env bash
# Installs the distribution packages that building, testing and running Hearth
# need. Only what is missing is installed, so running it again is cheap.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  clang libclang-rt-14-dev llvm
  # runtime libraries
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libgl-dev
  libpng-dev libjpeg62-turbo-dev libtiff-dev zlib1g-dev
  libxvidcore-dev libmpg123-dev libmp3lame-dev
  # tests, fuzzing and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  ffmpeg
  # printouts rendered back to pixels (the print tests)
  poppler-utils
  # the demo title's build: its fonts (DejaVu Sans, condensed and light faces
  # included) and, for the narration, the speech synthesiser
  fonts-dejavu-core fonts-dejavu-extra espeak-ng
  # the installation's checks: its desktop entry and its AppStream metadata
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
