#!/usr/bin/env bash
# Installs what the tests need and runs every test, in four parts:
#   ctest    builds the test configuration with AddressSanitizer and UndefinedBehaviorSanitizer
#            and runs every test with ctest;
#   tsan     builds the concurrency test with ThreadSanitizer and runs it;
#   bench    one short pass of each benchmark (built in the test configuration);
#   windows  the 64-bit Windows build's tests under Wine (scripts/test-windows.sh).
# Exits non-zero on any failure, and ends with the time each stage took.
#
# OXIL_TEST_PARTS names the parts to run (default: all four). CI shares them out between
# its Debian 12 and Debian 13 runs (.ci/run); a user has no reason to set it.
#
# OXIL_TEST_SANITIZERS=off builds and runs the same tests without the sanitizers (a tree of its
# own, build/test-unsanitized) and leaves out the ThreadSanitizer run: for machines that cannot
# run sanitized programs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"
# What every sanitized program outside ctest starts through (ctest's own are set in CMakeLists.txt).
sanitizedRun=("$root/tests/common/run-sanitized.sh")

allParts=(ctest tsan bench windows)
read -r -a parts <<< "${OXIL_TEST_PARTS:-${allParts[*]}}"
for part in "${parts[@]}"; do
    [[ " ${allParts[*]} " == *" $part "* ]] && continue
    echo "OXIL_TEST_PARTS takes ${allParts[*]}, not '$part'" >&2
    exit 2
done
runs() {
    [[ " ${parts[*]} " == *" $1 "* ]]
}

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
if runs windows; then
    oxil_check_windows_mirrors || exit 1
fi

# What ran and how long each stage took, also when a stage fails.
release="$(. /etc/os-release 2> /dev/null && echo "${PRETTY_NAME:-this system}")"
ctestCount=""
summary() {
    local ran=() part
    for part in "${parts[@]}"; do
        case "$part" in
            ctest) ran+=("ctest${ctestCount:+ ($ctestCount tests)}") ;;
            *) ran+=("$part") ;;
        esac
    done
    echo "scripts/test.sh on ${release:-this system} ran ${ran[*]}; stages: $(oxil_stage_summary)"
}
trap summary EXIT

packages=("${OXIL_BUILD_PACKAGES[@]}" "${OXIL_TEST_PACKAGES[@]}")
runs windows && packages+=("${OXIL_WINDOWS_PACKAGES[@]}" "${OXIL_WINDOWS_TEST_PACKAGES[@]}")
oxil_stage packages oxil_install_packages "${packages[@]}"
oxil_stage juce oxil_use_juce

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"

# The test configuration: every test program, and the benchmarks where they run.
if runs ctest || runs bench; then
    bench=OFF
    runs bench && bench=ON
    oxil_stage configure oxil_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXIL_TESTS=ON \
        -DOXIL_SANITIZE="$sanitize" -DOXIL_BENCH="$bench" "${OXIL_JUCE_CMAKE_ARGS[@]}"
    oxil_stage build cmake --build "$build" -j "$(oxil_jobs)"
fi

# Every test that opens a window starts an X server of its own (tests/common/run-on-own-display.sh)
# and every other test runs with none it can reach (tests/common/run-without-display.sh), as
# CMakeLists.txt sets up, so ctest needs no display here. What runs outside ctest below does the
# same.
runCtest() {
    (cd "$build" && ctest --output-on-failure -j "$(oxil_jobs)") | tee "$build/ctest.log"
}
if runs ctest; then
    status=0
    oxil_stage ctest runCtest || status=$?
    ctestCount="$(sed -n 's/^.* tests failed out of \([0-9]*\)$/\1/p' "$build/ctest.log" | tail -n 1)"
    # ctest shows nothing of a skipped test's output: its reason is said here.
    grep -h "^SKIPPED: " "$build/Testing/Temporary/LastTest.log" 2> /dev/null || true
    [ "$status" -eq 0 ] || exit "$status"
fi

# The host's threads against the plug-in's, under ThreadSanitizer: a tree of its own, in
# which only the concurrency test and the bundle it loads are built. Any report fails the
# run (exit code 66); tests/e2e/tsan.supp names the one race inside JUCE's VST3 client
# itself that the test meets.
if runs tsan; then
    if [ "$sanitize" = ON ]; then
        tsan="$root/build/tsan"
        oxil_stage "tsan configure" oxil_configure "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOXIL_TESTS=ON \
            -DOXIL_TSAN=ON "${OXIL_JUCE_CMAKE_ARGS[@]}"
        oxil_stage "tsan build" cmake --build "$tsan" --target e2e_test_vst3_concurrency -j "$(oxil_jobs)"
        TSAN_OPTIONS="second_deadlock_stack=1:suppressions=\"$root/tests/e2e/tsan.supp\":${TSAN_OPTIONS:-}" \
            oxil_stage "tsan run" "$root/tests/common/run-on-own-display.sh" "${sanitizedRun[@]}" \
                "$tsan/e2e_test_vst3_concurrency"
    else
        echo "The ThreadSanitizer run is left out (OXIL_TEST_SANITIZERS=off)."
    fi
fi

# One short pass of each benchmark proves it runs; their figures are not judged here.
if runs bench; then
    oxil_stage "bench engine" "$root/tests/common/run-without-display.sh" "${sanitizedRun[@]}" \
        "$build/bench/oxil_bench" --quick
    oxil_stage "bench editor" "$root/tests/common/run-on-own-display.sh" "${sanitizedRun[@]}" \
        "$build/bench/oxil_editor_bench" --quick
fi

# The 64-bit Windows build: engine and end-to-end tests cross-built and run under Wine.
if runs windows; then
    oxil_stage windows bash "$root/scripts/test-windows.sh"
fi
