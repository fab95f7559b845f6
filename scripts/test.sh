#!/usr/bin/env bash
# Sets everything up, builds Vellox and runs all of its tests with ctest. GUI tests that open
# menus or windows need a display: they run under a virtual X server with a window manager.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELLOX_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"

cd "$build"
if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1600x1200x24" bash -c \
        'twm >/dev/null 2>&1 & wm=$!; ctest --output-on-failure -j "$(nproc)"; status=$?; kill $wm 2>/dev/null; exit $status'
fi
ctest --output-on-failure -j "$(nproc)"
