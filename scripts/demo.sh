#!/usr/bin/env bash
# Sets everything up, builds Vellox.vst3 and renders a generated test signal through it with the
# test host, printing the latency and gain reduction that the plug-in reports.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELLOX_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"

"$build/tools/host/vellox-host" --signal steps --seconds 2 --out "$build/vellox-demo.wav" \
    input=12 ratio=8 attack=0.3 release=0.4 "$@"
