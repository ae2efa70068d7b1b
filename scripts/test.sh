#!/usr/bin/env bash
# Installs what the tests need, builds the test configuration with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then builds the concurrency test with
# ThreadSanitizer and runs it. Exits non-zero on any failure.
#
# OXIL_TEST_SANITIZERS=off builds and runs the same tests without the sanitizers (a tree of its
# own, build/test-unsanitized) and leaves out the ThreadSanitizer run: for machines that cannot
# run sanitized programs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"
# What every sanitized program outside ctest starts through (ctest's own are set in CMakeLists.txt).
sanitizedRun=("$root/tests/common/run-sanitized.sh")

case "${OXIL_TEST_SANITIZERS:-on}" in
    on)
        # Every sanitized program starts through run-sanitized.sh, which switches address
        # randomisation off for it. Where the kernel randomises more than the sanitizers allow
        # for and the machine refuses that too, say so now, before anything is built.
        "${sanitizedRun[@]}" --check || exit 1
        sanitize=ON
        build="$root/build/test"
        ;;
    off)
        echo "Running the tests without the sanitizers (OXIL_TEST_SANITIZERS=off)."
        sanitize=OFF
        build="$root/build/test-unsanitized"
        sanitizedRun=()
        ;;
    *)
        echo "OXIL_TEST_SANITIZERS is on or off, not '$OXIL_TEST_SANITIZERS'" >&2
        exit 2
        ;;
esac

oxil_install_packages "${OXIL_BUILD_PACKAGES[@]}" "${OXIL_TEST_PACKAGES[@]}"
oxil_use_juce

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXIL_TESTS=ON -DOXIL_SANITIZE="$sanitize" -DOXIL_BENCH=ON \
    "${OXIL_JUCE_CMAKE_ARGS[@]}"
cmake --build "$build" -j "$(oxil_jobs)"

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"

# Every test that opens a window starts an X server of its own (tests/common/run-on-own-display.sh)
# and every other test runs with none it can reach (tests/common/run-without-display.sh), as
# CMakeLists.txt sets up, so ctest needs no display here. What runs outside ctest below does the
# same.
cd "$build"
ctest --output-on-failure -j "$(oxil_jobs)"
# ctest shows nothing of a skipped test's output: its reason is said here.
grep -h "^SKIPPED: " "$build/Testing/Temporary/LastTest.log" 2> /dev/null || true

# The host's threads against the plug-in's, under ThreadSanitizer: a tree of its own, in
# which only the concurrency test and the bundle it loads are built. Any report fails the
# run (exit code 66); tests/e2e/tsan.supp names the one race inside JUCE's VST3 client
# itself that the test meets.
if [ "$sanitize" = ON ]; then
    tsan="$root/build/tsan"
    cmake -S "$root" -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXIL_TESTS=ON -DOXIL_TSAN=ON "${OXIL_JUCE_CMAKE_ARGS[@]}"
    cmake --build "$tsan" --target e2e_test_vst3_concurrency -j "$(oxil_jobs)"
    TSAN_OPTIONS="second_deadlock_stack=1:suppressions=\"$root/tests/e2e/tsan.supp\":${TSAN_OPTIONS:-}" \
        "$root/tests/common/run-on-own-display.sh" "${sanitizedRun[@]}" "$tsan/e2e_test_vst3_concurrency"
else
    echo "The ThreadSanitizer run is left out (OXIL_TEST_SANITIZERS=off)."
fi

# One short pass of each benchmark proves it runs; their figures are not judged here.
if [ -x "$build/bench/oxil_bench" ]; then
    "$root/tests/common/run-without-display.sh" "${sanitizedRun[@]}" "$build/bench/oxil_bench" --quick
fi
if [ -x "$build/bench/oxil_editor_bench" ]; then
    "$root/tests/common/run-on-own-display.sh" "${sanitizedRun[@]}" "$build/bench/oxil_editor_bench" --quick
fi

# The 64-bit Windows build: engine and end-to-end tests cross-built and run under Wine.
bash "$root/scripts/test-windows.sh"
