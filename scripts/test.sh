#!/usr/bin/env bash
# Sets everything up, builds Vellox and runs all of its tests with ctest. GUI tests that open
# menus or windows need a display: they run under a virtual X server with a window manager.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELLOX_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"

cd "$build"
if [[ -z "${DISPLAY:-}" ]]; then
    # twm with our settings places windows at once (its default waits for a click, hanging X clients);
    # the pause lets it take the screen before the first window appears.
    exec xvfb-run -a -s "-screen 0 1600x1200x24" bash -c \
        'twm -f "$0/scripts/twmrc" >/dev/null 2>&1 & wm=$!; sleep 1
         ctest --output-on-failure --timeout 300 -j "$(nproc)"; status=$?; kill $wm 2>/dev/null; exit $status' "$root"
fi
ctest --output-on-failure -j "$(nproc)"
