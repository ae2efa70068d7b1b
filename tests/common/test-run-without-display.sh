#!/usr/bin/env bash
# The runner that leaves a test program no X server: JUCE finds no screen under it and no client
# reaches a server, neither the one at the display the program was given nor one on ":0", which
# JUCE opens when DISPLAY is unset. The program's arguments and exit status come through.
#
#   test-run-without-display.sh DISPLAY_PROBE
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/checks.sh"
ownDisplay="$here/run-on-own-display.sh"
noDisplay="$here/run-without-display.sh"
probe="$1"
# On a server of its own the probe finds the screen; under the runner it finds none, though the
# server is still listening where DISPLAY pointed.
output="$("$ownDisplay" "$probe" 2>&1)"
[ "$output" = "screens: 1" ]; check $? "the probe finds the screen of its own server, it said: '$output'"
output="$("$ownDisplay" "$noDisplay" "$probe" 2>&1)"
[ "$output" = "screens: 0" ]; check $? "no screen under the runner with a server at hand, it said: '$output'"

# A server on ":0" that logs every client, in namespaces of the test's own (a private socket
# folder, a private network for the abstract socket, no lock file), so that no other server on
# ":0" is touched. Without DISPLAY the probe lands on it; under the runner nothing connects.
# Where the machine refuses such namespaces (a container; unprivileged user namespaces
# restricted or user.max_user_namespaces = 0) this check is skipped, with the reason, and never
# moved onto the machine's real ":0"; the other checks still run.
work="$(mktemp -d "${TMPDIR:-/tmp}/oxil-no-display-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
if ! refusal="$(unshare --user --map-root-user --mount --net --fork sh -c 'mount -t tmpfs tmpfs "$0"' "$work" 2>&1)"; then
    skip "the check that nothing reaches \":0\" needs namespaces of its own, which this machine refuses (unshare --user --map-root-user --mount --net: ${refusal:-failed})"
else
    fallback="$(unshare --user --map-root-user --mount --net --fork bash -c '
        probe="$1"; noDisplay="$2"; work="$3"
        mkdir -p /tmp/.X11-unix && mount -t tmpfs tmpfs /tmp/.X11-unix || exit 1
        mkfifo "$work/ready" || exit 1
        Xvfb :0 -displayfd 3 -nolock -nolisten tcp -audit 2 3> "$work/ready" > "$work/server.log" 2>&1 < /dev/null &
        server=$!
        read -r -t 30 display < "$work/ready"
        if [ "$display" != "0" ]; then
            echo "no server on :0: $(cat "$work/server.log")"
            exit 1
        fi
        clients() { grep -c "client [0-9]* connected" "$work/server.log"; }
        echo "without DISPLAY: $(env -u DISPLAY "$probe" 2>&1), clients: $(clients)"
        echo "under the runner: $(env -u DISPLAY "$noDisplay" "$probe" 2>&1), clients: $(clients)"
        kill "$server"
        wait "$server"
        exit 0
    ' fallback "$probe" "$noDisplay" "$work" 2>&1)"
    status=$?
    [ "$status" -eq 0 ]; check $? "a private server on :0 for the test (unshare exited $status): $fallback"
    [[ "$fallback" == *"without DISPLAY: screens: 1, clients: 1"* ]]
    check $? "without DISPLAY the probe reaches :0, as JUCE falls back to it: $fallback"
    [[ "$fallback" == *"under the runner: screens: 0, clients: 1"* ]]
    check $? "under the runner nothing connects to :0: $fallback"
fi

# Arguments and the exit status come through.
"$noDisplay" sh -c 'exit "$0"' 7
status=$?
[ "$status" -eq 7 ]; check $? "the program's exit status (7) comes through, got $status"

finish
