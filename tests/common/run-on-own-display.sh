#!/usr/bin/env bash
# Runs one test program on an X server of its own: a fresh Xvfb, stopped when the program ends.
#
#   run-on-own-display.sh PROGRAM [ARGS...]
#
# Test programs that share a display take the input focus from each other (JUCE closes a menu
# whose window loses it), and one may query a window that another is closing at that moment,
# which makes Xlib end the program. A server for each program keeps every test to itself.
#
# Xvfb picks a free display number itself and writes it to the file descriptor given with
# -displayfd once it accepts connections, so parallel starts never race for a number and the
# program starts only when its server is ready. A server that cannot be started fails the test.
set -u

screen="1280x1024x24"
startTimeoutSeconds=30

if [ "$#" -eq 0 ]; then
    echo "usage: $0 PROGRAM [ARGS...]" >&2
    exit 2
fi

fail() {
    echo "run-on-own-display: cannot start an X server for the test: $*" >&2
    exit 1
}

command -v Xvfb > /dev/null 2>&1 || fail "Xvfb is not installed (Debian package xvfb)"

work="$(mktemp -d "${TMPDIR:-/tmp}/oxil-display.XXXXXX")" || fail "no temporary folder"
server=""
program=""

stop() {
    if [ -n "$program" ] && kill -0 "$program" 2> /dev/null; then
        kill -TERM "$program" 2> /dev/null
        wait "$program" 2> /dev/null
    fi
    if [ -n "$server" ] && kill -0 "$server" 2> /dev/null; then
        kill -TERM "$server" 2> /dev/null
        wait "$server" 2> /dev/null
    fi
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

mkfifo "$work/ready" || fail "no pipe for the display number"

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3> "$work/ready" > "$work/server.log" 2>&1 < /dev/null &
server=$!

# The read ends with the display number once the server is up, or empty when it exits first.
display=""
SECONDS=0
read -r -t "$startTimeoutSeconds" display < "$work/ready"

if ! [[ "$display" =~ ^[0-9]+$ ]]; then
    if [ "$SECONDS" -ge "$startTimeoutSeconds" ]; then
        why="Xvfb gave no display within ${startTimeoutSeconds} s"
    else
        why="Xvfb stopped before it gave a display"
    fi
    log="$(cat "$work/server.log" 2> /dev/null)"
    fail "$why${log:+; it said:
$log}"
fi

# The program runs in the background so that a signal to this script stops it and the server.
DISPLAY=":$display" "$@" &
program=$!
wait "$program"
status=$?
program=""
exit "$status"
