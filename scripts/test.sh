#!/usr/bin/env bash
# Sets everything up, builds Vellox and runs all of its tests: first the unit tests once more in an
# AddressSanitizer build (every memory access checked, leaks reported: the editor opened and closed
# while audio runs, the state and preset parsers, the DSP), then the whole suite with ctest.
# GUI tests that open menus or windows need a display with a window manager: without DISPLAY they run
# under a virtual X server with twm, and the tests start only once twm manages it; with DISPLAY, that
# display must have a window manager. VELLOX_SKIP_ASAN=1 leaves the sanitizer stage out.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELLOX_BUILD_DIR:-$root/build}
asan=${VELLOX_ASAN_BUILD_DIR:-$root/build-asan}
desktop_check=$build/tools/desktop/vellox-desktop-check

# Both stages always run; the result fails when either does.
run_tests() {
    local sanitized=0
    if [[ "${VELLOX_SKIP_ASAN:-0}" != 1 ]]; then
        echo "== unit tests under AddressSanitizer"
        # A few minutes even on two cores; the limit only stops a test that waits forever.
        ASAN_OPTIONS=detect_leaks=1 timeout --kill-after=10 1200 "$asan/tests/VelloxTests" --gtest_brief=1 ||
            sanitized=$?
        ((sanitized != 124)) || echo "unit tests under AddressSanitizer: stopped after 20 minutes" >&2
    fi
    echo "== all tests"
    (cd "$build" && ctest --output-on-failure --timeout 300 -j "$(nproc)") || return
    return "$sanitized"
}

# Starts twm on the virtual display and waits until it manages the display. Its settings place windows
# at once (twm's default waits for a click, which would hang the tests' windows). When it cannot start,
# says so in one line, with what twm said last, and answers non-zero.
start_window_manager() {
    if ! command -v twm >/dev/null; then
        echo "window manager did not start: twm is not installed (Debian package twm)" >&2
        return 1
    fi
    # The C locale keeps twm off X font sets, which want fonts for many charsets; with it, twm needs
    # only the server's built-in "fixed" font.
    LC_ALL=C twm -f "$root/scripts/twmrc" >/dev/null 2>"$wm_log" &
    wm=$!
    local problem attempt status
    for ((attempt = 0; attempt < 100; attempt++)); do
        problem=$("$desktop_check") && return 0
        if ! kill -0 "$wm" 2>/dev/null; then
            status=0
            wait "$wm" || status=$?
            echo "window manager did not start: twm exited with status $status:" \
                "$(grep -v '^[[:space:]]*$' "$wm_log" | tail -n 1 || true)" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "window manager did not start: twm is running, but after 10 s: $problem" >&2
    return 1
}

# Called back by itself on the virtual display that xvfb-run made.
if [[ "${1:-}" == "--under-window-manager" ]]; then
    wm=""
    wm_log=$(mktemp)
    trap '[[ -n $wm ]] && kill "$wm" 2>/dev/null; rm -f "$wm_log"' EXIT
    start_window_manager || exit 1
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
    if ! problem=$("$desktop_check"); then
        echo "GUI tests cannot run on DISPLAY=$DISPLAY: $problem (unset DISPLAY to run them on a virtual" \
            "display with a window manager of their own)" >&2
        exit 1
    fi
    run_tests
    exit
fi

exec xvfb-run -a -s "-screen 0 1600x1200x24" bash "$root/scripts/test.sh" --under-window-manager
