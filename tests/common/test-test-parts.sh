#!/usr/bin/env bash
# The test command runs everything unless told otherwise: by default scripts/test.sh builds
# and runs ctest, the ThreadSanitizer run, both benchmarks and the Windows tests; CI's
# OXIL_TEST_PARTS runs only the parts it names (the Windows packages too), and an unknown
# part is refused before anything starts. Each run ends with what it ran, the ctest count
# and its stage times. The scripts run from a copy of their own folder, with stand-ins that
# record each build, test run, launcher and package install; nothing is built or installed.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$here/checks.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/oxil-test-parts-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
project="$work/project"
mkdir -p "$work/bin" "$work/juce" "$project/tests/common" "$project/build/test"
cp -R "$root/scripts" "$project/"
touch "$work/juce/JUCEConfig.cmake"

# Every package is installed but mingw-w64-x86-64-dev; cmake and ctest only say they ran.
stub dpkg-query 'for arg; do last="$arg"; done; [ "$last" != mingw-w64-x86-64-dev ] && echo "install ok installed"; exit 0'
stub sudo 'echo "install $*" >> "$OXIL_TEST_LOG"'
stub apt-get 'echo "install $*" >> "$OXIL_TEST_LOG"'
stub cmake 'echo "cmake $*" >> "$OXIL_TEST_LOG"'
stub ctest 'echo "ctest $*" >> "$OXIL_TEST_LOG"; echo "100% tests passed, 0 tests failed out of 7"'
for launcher in run-sanitized.sh run-on-own-display.sh run-without-display.sh; do
    printf '#!/bin/sh\n[ "$1" = --check ] && exit 0\necho "%s $*" >> "$OXIL_TEST_LOG"\n' "$launcher" \
        > "$project/tests/common/$launcher"
    chmod +x "$project/tests/common/$launcher"
done
printf '#!/bin/sh\necho "test-windows.sh" >> "$OXIL_TEST_LOG"\n' > "$project/scripts/test-windows.sh"

# Runs the copy's test.sh: run LOG [VAR=VALUE...]; prints its output.
run() {
    local log="$1"
    shift
    : > "$log"
    env -u OXIL_TEST_PARTS -u OXIL_TEST_SANITIZERS PATH="$work/bin:$PATH" OXIL_TEST_LOG="$log" \
        OXIL_DEBIAN_MIRROR=http://127.0.0.1:9/debian OXIL_DEBIAN_SECURITY_MIRROR=http://127.0.0.1:9/debian-security \
        OXIL_JUCE_DIR="$work/juce" OXIL_APT_UPDATED=1 OXIL_JOBS=2 "$@" bash "$project/scripts/test.sh" 2>&1
}

# What ran, by the stand-ins' records: ctest, tsan, bench, windows.
ran() {
    local log="$1" parts=()
    grep -q '^ctest ' "$log" && parts+=(ctest)
    grep -q 'e2e_test_vst3_concurrency' "$log" && parts+=(tsan)
    grep -q 'oxil_bench --quick' "$log" && grep -q 'oxil_editor_bench --quick' "$log" && parts+=(bench)
    grep -q '^test-windows.sh' "$log" && parts+=(windows)
    echo "${parts[*]}"
}

# A table of cases: OXIL_TEST_PARTS (empty: unset), the parts that run, whether the Windows
# packages are installed, the benchmarks built.
while IFS='|' read -r parts expected windowsPackages bench; do
    log="$work/log"
    if [ -n "$parts" ]; then
        output="$(run "$log" OXIL_TEST_PARTS="$parts")"
    else
        output="$(run "$log")"
    fi
    status=$?
    name="OXIL_TEST_PARTS=${parts:-(unset)}"
    [ "$status" -eq 0 ]; check $? "$name: test.sh failed ($status): $output"
    [ "$(ran "$log")" = "$expected" ]; check $? "$name ran $(ran "$log"), not $expected: $(cat "$log")"
    installed=false
    grep -q 'install.*mingw-w64-x86-64-dev' "$log" && installed=true
    [ "$installed" = "$windowsPackages" ]; check $? "$name: the Windows packages installed: $installed"
    grep -q -- "-DOXIL_BENCH=$bench" "$log"; check $? "$name: benchmarks not built $bench: $(cat "$log")"
    if [[ " $expected " == *" ctest "* ]]; then
        grep -q "^scripts/test.sh on .* ran ctest (7 tests).*; stages: .*build [0-9]* s.*ctest [0-9]* s" <<< "$output"
        check $? "$name: the summary names the parts, the ctest count and the stage times: $output"
    fi
done <<'EOF'
|ctest tsan bench windows|true|ON
ctest tsan bench|ctest tsan bench|false|ON
ctest windows|ctest windows|true|OFF
EOF

output="$(run "$work/log" OXIL_TEST_PARTS="ctest lint")"
[ $? -eq 2 ] && grep -q "OXIL_TEST_PARTS takes ctest tsan bench windows, not 'lint'" <<< "$output"
check $? "an unknown part is refused: $output"
[ ! -s "$work/log" ]; check $? "something started before the unknown part was refused: $(cat "$work/log")"

finish
