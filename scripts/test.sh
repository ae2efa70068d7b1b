#!/usr/bin/env bash
# Installs what the tests need, builds the test configuration with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then builds the concurrency test with
# ThreadSanitizer and runs it. Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"

oxil_install_packages "${OXIL_BUILD_PACKAGES[@]}" "${OXIL_TEST_PACKAGES[@]}"

build="$root/build/test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXIL_TESTS=ON -DOXIL_SANITIZE=ON -DOXIL_BENCH=ON
cmake --build "$build" -j "$(oxil_jobs)"

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"

# Every test that opens a window starts an X server of its own (tests/common/run-on-own-display.sh)
# and every other test runs with none it can reach (tests/common/run-without-display.sh), as
# CMakeLists.txt sets up, so ctest needs no display here. What runs outside ctest below does the
# same.
cd "$build"
ctest --output-on-failure -j "$(oxil_jobs)"

# The host's threads against the plug-in's, under ThreadSanitizer: a tree of its own, in
# which only the concurrency test and the bundle it loads are built. Any report fails the
# run (exit code 66); tests/e2e/tsan.supp names the one race inside JUCE's VST3 client
# itself that the test meets. Address-space randomisation is switched off for the run where
# the system allows it, as some kernels randomise more than this ThreadSanitizer can map.
tsan="$root/build/tsan"
cmake -S "$root" -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXIL_TESTS=ON -DOXIL_TSAN=ON
cmake --build "$tsan" --target e2e_test_vst3_concurrency -j "$(oxil_jobs)"
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    norandom=(setarch "$(uname -m)" -R)
fi
TSAN_OPTIONS="second_deadlock_stack=1:suppressions=\"$root/tests/e2e/tsan.supp\":${TSAN_OPTIONS:-}" \
    "$root/tests/common/run-on-own-display.sh" "${norandom[@]}" "$tsan/e2e_test_vst3_concurrency"

# One short pass of each benchmark proves it runs; their figures are not judged here.
if [ -x "$build/bench/oxil_bench" ]; then
    "$root/tests/common/run-without-display.sh" "$build/bench/oxil_bench" --quick
fi
if [ -x "$build/bench/oxil_editor_bench" ]; then
    "$root/tests/common/run-on-own-display.sh" "$build/bench/oxil_editor_bench" --quick
fi

# The 64-bit Windows build: engine and end-to-end tests cross-built and run under Wine.
bash "$root/scripts/test-windows.sh"
