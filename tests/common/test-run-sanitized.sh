#!/usr/bin/env bash
# The runner of the sanitized programs: it switches address randomisation off for the program
# where the machine allows it; where the machine refuses that (as a container does) and the kernel
# randomises more than the sanitizers allow for, it says so and how to fix it, and the test script
# stops with that message before it builds or runs anything.
#
#   test-run-sanitized.sh AS_IN_CONTAINER
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/checks.sh"
root="$(cd "$here/../.." && pwd)"
runner="$here/run-sanitized.sh"
asInContainer="$1"
arch="$(uname -m)"
work="$(mktemp -d "${TMPDIR:-/tmp}/oxil-sanitized-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
echo 28 > "$work/bits-28"
echo 32 > "$work/bits-32"

randomisationOff() { [[ "$1" =~ ^[0-9a-f]{8}$ ]] && (( 0x$1 & 0x0040000 )); }

# Checks that need what this machine refuses are skipped, with the reason; the others still run.
# Allowed: the program runs with randomisation off, whatever the kernel's setting. The runner is
# started with randomisation on (plain setarch), so it is the one that switches it off.
if refusal="$(setarch "$arch" -R true 2>&1)"; then
    for bits in 28 32; do
        personality="$(OXIL_MMAP_RND_BITS_FILE="$work/bits-$bits" setarch "$arch" "$runner" cat /proc/self/personality 2>&1)"
        randomisationOff "$personality"; check $? "at $bits bits the program runs with randomisation off, its personality: '$personality'"
        OXIL_MMAP_RND_BITS_FILE="$work/bits-$bits" "$runner" --check 2> "$work/said"
        check $? "at $bits bits sanitized programs can run here, it said: $(cat "$work/said")"
    done
else
    skip "the runner switching randomisation off: this machine refuses it ($refusal)"
fi
"$runner" sh -c 'exit "$0"' 7
status=$?
[ "$status" -eq 7 ]; check $? "the program's exit status (7) comes through, got $status"

if ! refusal="$("$asInContainer" true 2>&1)"; then
    skip "a machine that refuses it too: the stand-in container cannot start here ($refusal)"
    finish
fi

# Refused, with as many bits as the sanitizers allow for: nothing to say, the program runs as is.
output="$(OXIL_MMAP_RND_BITS_FILE="$work/bits-28" setarch "$arch" "$asInContainer" "$runner" sh -c 'cat /proc/self/personality; exit 5' 2>&1)"
status=$?
[ "$status" -eq 5 ] && [ "$output" = "00000000" ]
check $? "refused at 28 bits the program runs as is and silently (exit $status): '$output'"
OXIL_MMAP_RND_BITS_FILE="$work/bits-28" "$asInContainer" "$runner" --check 2> "$work/said"
check $? "refused at 28 bits sanitized programs can still run, it said: $(cat "$work/said")"

# Refused, with more: the check fails and says why and what to do; a program run anyway (plain
# ctest) is preceded by the same words.
expectExplained() {
    local said="$1" what="$2" line
    for line in "vm.mmap_rnd_bits = 32" "Operation not permitted" \
                "Fix, on the host: sudo sysctl vm.mmap_rnd_bits=28" "OXIL_TEST_SANITIZERS=off scripts/test.sh"; do
        [[ "$said" == *"$line"* ]]; check $? "$what says '$line', it said: $said"
    done
}
OXIL_MMAP_RND_BITS_FILE="$work/bits-32" "$asInContainer" "$runner" --check 2> "$work/said"
status=$?
[ "$status" -eq 1 ]; check $? "refused at 32 bits the check fails (exit $status)"
expectExplained "$(cat "$work/said")" "the check"
OXIL_MMAP_RND_BITS_FILE="$work/bits-32" "$asInContainer" "$runner" sh -c 'exit 3' 2> "$work/said"
status=$?
[ "$status" -eq 3 ]; check $? "refused at 32 bits the program still runs (exit 3), got $status"
expectExplained "$(cat "$work/said")" "the runner"

# The test script stops at once on such a machine: before it installs, configures or builds
# anything (stand-ins for those record any start and fail).
mkdir "$work/bin"
for tool in cmake ctest apt-get sudo; do
    printf '#!/bin/sh\necho "%s was started" >> "%s/started"\nexit 1\n' "$tool" "$work" > "$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
OXIL_MMAP_RND_BITS_FILE="$work/bits-32" PATH="$work/bin:$PATH" env -u OXIL_TEST_SANITIZERS \
    "$asInContainer" bash "$root/scripts/test.sh" > "$work/said" 2>&1
status=$?
said="$(cat "$work/said")"
[ "$status" -ne 0 ]; check $? "the test script fails on a machine that cannot run the sanitizers: $said"
[ ! -e "$work/started" ]; check $? "the test script stops before anything else: $(cat "$work/started" 2> /dev/null)"
expectExplained "$said" "the test script"

finish
