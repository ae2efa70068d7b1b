#!/usr/bin/env bash
# The launcher that gives each test program an X server of its own: the program sees a display
# of its own, its exit status comes through, the server is gone afterwards, and a server that
# cannot start fails the test with a message instead of skipping it.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/checks.sh"
launcher="$here/run-on-own-display.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/oxil-display-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Two programs started together get two servers, each on a display of its own, and each
# program's exit status comes back.
"$launcher" sh -c 'echo "$DISPLAY" > "$0"; pgrep -P "$PPID" -x Xvfb > "$0.server"; exit 7' "$work/a" &
first=$!
"$launcher" sh -c 'echo "$DISPLAY" > "$0"; exit 0' "$work/b" &
second=$!
wait "$first"; firstStatus=$?
wait "$second"; secondStatus=$?
[ "$firstStatus" -eq 7 ]; check $? "the program's exit status (7) comes through, got $firstStatus"
[ "$secondStatus" -eq 0 ]; check $? "the second program succeeds, got $secondStatus"
displayA="$(cat "$work/a" 2> /dev/null)"
displayB="$(cat "$work/b" 2> /dev/null)"
[[ "$displayA" =~ ^:[0-9]+$ ]]; check $? "the program sees a display, got '$displayA'"
[ -n "$displayB" ] && [ "$displayA" != "$displayB" ]; check $? "two programs get two displays, got '$displayA' and '$displayB'"

# The server (the launcher's other child) stops with the program.
server="$(cat "$work/a.server" 2> /dev/null)"
[[ "$server" =~ ^[0-9]+$ ]] && ! kill -0 "$server" 2> /dev/null
check $? "the server of ${displayA} (process '$server') is gone after its program"

# A server that cannot start: the test fails and says why.
mkdir "$work/bin"
printf '#!/bin/sh\necho "no screens found" >&2\nexit 1\n' > "$work/bin/Xvfb"
chmod +x "$work/bin/Xvfb"
output="$(PATH="$work/bin:$PATH" "$launcher" true 2>&1)"
status=$?
[ "$status" -ne 0 ]; check $? "a server that cannot start fails the test"
[[ "$output" == *"cannot start an X server"*"no screens found"* ]]; check $? "the failure says why: '$output'"

finish
