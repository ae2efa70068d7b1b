#!/usr/bin/env bash
# The package installer of the project's scripts, as root and as a user with sudo: apt-get runs
# non-interactively either way (sudo resets the environment of what it starts), updates its
# lists once, and is asked only for the packages that are missing. Stand-ins for dpkg-query, id,
# sudo and apt-get record what they are asked; nothing is installed.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$here/checks.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/oxil-packages-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# "present" is installed, anything else is not.
stub dpkg-query 'for arg; do last="$arg"; done; [ "$last" = present ] && echo "install ok installed"; exit 0'
stub id '[ "$1" = -u ] && echo "$OXIL_TEST_UID"'
stub sudo 'echo "sudo $*" >> "$OXIL_TEST_LOG"; exec env -i PATH="$PATH" OXIL_TEST_LOG="$OXIL_TEST_LOG" "$@"'
stub apt-get 'echo "apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-unset})" >> "$OXIL_TEST_LOG"'

install() {
    local uid="$1"
    : > "$work/log-$uid"
    env -u DEBIAN_FRONTEND -u OXIL_APT_UPDATED PATH="$work/bin:$PATH" OXIL_TEST_UID="$uid" OXIL_TEST_LOG="$work/log-$uid" \
        bash -c 'source "$1/scripts/packages.sh"
                 oxil_install_packages present first second
                 oxil_install_packages present
                 oxil_install_packages third' install "$root" > /dev/null
}

for uid in 0 1000; do
    install "$uid"
    log="$(cat "$work/log-$uid")"
    updates="$(grep -c "^apt-get update" "$work/log-$uid")"
    [ "$updates" -eq 1 ]; check $? "as uid $uid the lists are updated once, got $updates: $log"
    grep -q "^apt-get install -y -q --no-install-recommends first second (DEBIAN_FRONTEND=noninteractive" "$work/log-$uid"
    check $? "as uid $uid only the missing packages are installed, non-interactively: $log"
    grep -q "^apt-get install -y -q --no-install-recommends third (DEBIAN_FRONTEND=noninteractive" "$work/log-$uid"
    check $? "as uid $uid a later call installs its own missing package, non-interactively: $log"
    ! grep -q "DEBIAN_FRONTEND=unset" "$work/log-$uid"; check $? "as uid $uid apt-get always runs non-interactively: $log"
done
! grep -q "^sudo" "$work/log-0"; check $? "root needs no sudo: $(cat "$work/log-0")"
[ "$(grep -c "^sudo" "$work/log-1000")" -eq 3 ]; check $? "a user goes through sudo: $(cat "$work/log-1000")"

finish
