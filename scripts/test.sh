#!/usr/bin/env bash
# Sets everything up, builds Vellox and runs all of its tests: first the unit tests once more in an
# AddressSanitizer build (every memory access checked, leaks reported: the editor opened and closed
# while audio runs, the state and preset parsers, the DSP), then the whole suite with ctest.
# GUI tests that open menus or windows need a display: without one they run under a virtual X server
# with a window manager. VELLOX_SKIP_ASAN=1 leaves the sanitizer stage out.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELLOX_BUILD_DIR:-$root/build}
asan=${VELLOX_ASAN_BUILD_DIR:-$root/build-asan}

# Both stages always run; the result fails when either does.
run_tests() {
    local sanitized=0
    if [[ "${VELLOX_SKIP_ASAN:-0}" != 1 ]]; then
        echo "== unit tests under AddressSanitizer"
        ASAN_OPTIONS=detect_leaks=1 "$asan/tests/VelloxTests" --gtest_brief=1 || sanitized=$?
    fi
    echo "== all tests"
    (cd "$build" && ctest --output-on-failure --timeout 300 -j "$(nproc)") || return
    return "$sanitized"
}

# Called back by itself once a display is there.
if [[ "${1:-}" == "--run-tests" ]]; then
    run_tests
    exit
fi

"$root/scripts/setup.sh"

if [[ "${VELLOX_SKIP_ASAN:-0}" != 1 ]]; then
    cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=Release -DVELLOX_BUILD_BENCHMARKS=OFF \
        "-DCMAKE_CXX_FLAGS=-fsanitize=address -fno-omit-frame-pointer" \
        "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address" >/dev/null
    cmake --build "$asan" -j "$(nproc)" --target VelloxTests
fi

if [[ -n "${DISPLAY:-}" ]]; then
    run_tests
    exit
fi

# twm with our settings places windows at once (its default waits for a click, hanging X clients);
# the pause lets it take the screen before the first window appears.
exec xvfb-run -a -s "-screen 0 1600x1200x24" bash -c \
    'twm -f "$1/scripts/twmrc" >/dev/null 2>&1 & wm=$!; sleep 1
     bash "$1/scripts/test.sh" --run-tests; status=$?; kill $wm 2>/dev/null; exit $status' _ "$root"
