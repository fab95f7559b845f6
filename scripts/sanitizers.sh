#!/usr/bin/env bash
# Sanitizer runs for the paths that take hostile input or cross threads:
#  - ThreadSanitizer build of the unit tests, running the state, threading and extension tests;
#  - libFuzzer (clang, AddressSanitizer) on the state restore and the XML screening, for a bounded time,
#    seeded from tests/fuzz/corpus. A crash or sanitizer report fails the script.
# FUZZ_SECONDS sets the time per fuzz target (default 60).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${JOBS:-4}
fuzz_seconds=${FUZZ_SECONDS:-60}

tsan_build=${VELLOX_TSAN_BUILD_DIR:-$root/build-tsan}
cmake -S "$root" -B "$tsan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLOX_BUILD_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build "$tsan_build" -j "$jobs" --target VelloxTests
tsan_tests=("$tsan_build/tests/VelloxTests" --gtest_filter='StateThreading*:ProcessorState*:VST3Extensions*')
[[ -z "${DISPLAY:-}" ]] && tsan_tests=(xvfb-run -a "${tsan_tests[@]}")
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" "${tsan_tests[@]}"

fuzz_build=${VELLOX_FUZZ_BUILD_DIR:-$root/build-fuzz}
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLOX_BUILD_BENCHMARKS=OFF -DVELLOX_BUILD_FUZZERS=ON \
    "-DCMAKE_C_FLAGS=-fsanitize=address,fuzzer-no-link" "-DCMAKE_CXX_FLAGS=-fsanitize=address,fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=address >/dev/null
cmake --build "$fuzz_build" -j "$jobs" --target VelloxStateFuzzer VelloxXmlScreeningFuzzer

run_fuzzer() {
    local target=$1 seeds=$2 work
    work=$(mktemp -d)
    # New inputs go to a scratch directory; the committed corpus stays small.
    "$fuzz_build/tests/fuzz/$target" -max_total_time="$fuzz_seconds" -timeout=10 -max_len=65536 -rss_limit_mb=4096 \
        -artifact_prefix="$fuzz_build/$target-" "$work" "$root/tests/fuzz/corpus/$seeds"
    rm -rf "$work"
}
run_fuzzer VelloxStateFuzzer state
run_fuzzer VelloxXmlScreeningFuzzer xml
