# What the launcher and script tests share: each check that fails is reported and counted, a
# check that needs what this machine refuses is skipped with its reason, and the test ends with
# the exit status ctest reads: the number of failures, or 77 (SKIP_RETURN_CODE) when nothing
# failed but something was skipped.
#
#   source checks.sh
#   [ "$got" = "$expected" ]; check $? "what was expected, and what came"
#   skip "what was left out, and why"
#   finish
#
# Script tests put stand-ins for programs in $work/bin, ahead of the real ones on PATH:
#   stub NAME 'shell commands'

failures=0
skipped=()

check() {
    if [ "$1" -ne 0 ]; then
        echo "FAILED: $2" >&2
        failures=$((failures + 1))
    fi
}

skip() {
    skipped+=("$1")
}

finish() {
    if [ "$failures" -ne 0 ]; then
        exit "$failures"
    fi
    if [ "${#skipped[@]}" -ne 0 ]; then
        printf 'SKIPPED: %s\n' "${skipped[@]}"
        exit 77
    fi
    exit 0
}

stub() {
    printf '#!/bin/sh\n%s\n' "$2" > "$work/bin/$1"
    chmod +x "$work/bin/$1"
}
