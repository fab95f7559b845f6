#!/usr/bin/env bash
# Installs what Vellox needs to build on Debian 12, then configures and builds it.
# Idempotent: packages already present are not fetched again, and the build is incremental.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELLOX_BUILD_DIR:-$root/build}

packages=(
    build-essential cmake pkg-config ccache git
    juce-modules-source juce-tools
    libgtest-dev libgmock-dev libbenchmark-dev
    libfreetype-dev libfontconfig1-dev libasound2-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    libpng-dev libjpeg-dev zlib1g-dev
    python3 python3-pil
    xvfb xauth twm
)
if [[ -f "$root/scripts/packages-extra.txt" ]]; then
    mapfile -t -O "${#packages[@]}" packages < <(grep -v '^\s*#' "$root/scripts/packages-extra.txt" | grep -v '^\s*$')
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

export CCACHE_BASEDIR="$root"
jobs=$(nproc)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$jobs"
