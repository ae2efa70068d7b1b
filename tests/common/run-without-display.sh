#!/usr/bin/env bash
# Runs one test program with no X server it can reach.
#
#   run-without-display.sh PROGRAM [ARGS...]
#
# Unsetting DISPLAY is not enough: JUCE opens ":0.0" when DISPLAY is unset or empty, which in a
# parallel test run is usually another test's private Xvfb (and on a desktop the user's own
# screen); when that server goes, Xlib ends the program. A display name with no colon is one
# Xlib cannot parse, so XOpenDisplay fails at once without opening a socket, and JUCE goes on
# without a screen, as it does on a machine with no X server at all.
set -u

if [ "$#" -eq 0 ]; then
    echo "usage: $0 PROGRAM [ARGS...]" >&2
    exit 2
fi

export DISPLAY="no-x-server-for-this-test"
exec "$@"
