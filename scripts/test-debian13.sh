#!/usr/bin/env bash
# Runs a command of this project in a fresh Debian 13 (trixie) root, as a new user of a
# Debian 13 machine would: debootstrap makes a minimal root from Debian's packages, apt's
# sources are those a Debian 13 install has, a clean clone of this repository's HEAD goes
# to /root/oxil, and the command runs there as root. The root is removed afterwards.
#
#   scripts/test-debian13.sh                         runs scripts/test.sh
#   scripts/test-debian13.sh scripts/setup.sh        any command, run from the clone
#
# The root lives in build/debian13/root.PID; with its builds it takes 10 to 30 GB. Downloaded
# packages are kept outside it, in OXIL_DEBIAN13_CACHE (default ~/.cache/oxil/debian13),
# so a second run fetches less. The root comes from this machine's Debian mirrors, and its apt
# uses them too; OXIL_DEBIAN_MIRROR and OXIL_DEBIAN_SECURITY_MIRROR name others.
#
# The mounts the root needs (/dev, /dev/pts, /sys and /dev/shm bound from this machine, a
# /proc of its own, the package cache) live in a mount namespace of their own: they never
# appear in this machine's mount table, and vanish with the namespace on any exit. The
# command runs in a PID namespace of its own as well, so nothing it started outlives it.
set -euo pipefail
project="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$project/scripts/packages.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "scripts/test-debian13.sh makes a root with debootstrap and chroot: run it as root." >&2
    exit 2
fi
command=("$@")
[ ${#command[@]} -eq 0 ] && command=(scripts/test.sh)
# Before anything is installed or made: the mirrors the root comes from.
oxil_debian_mirrors || exit 1

oxil_install_packages debootstrap debian-archive-keyring git mount util-linux

work="$project/build/debian13"
target="$work/root.$$"
cache="${OXIL_DEBIAN13_CACHE:-$HOME/.cache/oxil/debian13}"

# Removes a root, but never across a mount: refuses if anything is still mounted below
# it in this machine's namespace, and rm stays on the root's own file system regardless.
remove_root() {
    local dir="$1"
    [ -e "$dir" ] || return 0
    if awk -v t="$dir" '$5 == t || index($5, t "/") == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
        echo "Not removing $dir: something is still mounted below it:" >&2
        awk -v t="$dir" '$5 == t || index($5, t "/") == 1 { print "  " $5 }' /proc/self/mountinfo >&2
        return 1
    fi
    rm -rf --one-file-system "$dir"
}

trap 'status=$?; trap - EXIT INT TERM; remove_root "$target" || status=1; exit $status' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Each run has a root of its own (root.PID); one left by a run that was killed goes now.
mkdir -p "$work" "$cache/debootstrap" "$cache/archives/partial"
for old in "$work"/root.*; do
    [ -e "$old" ] || continue
    kill -0 "${old##*.}" 2> /dev/null && continue
    remove_root "$old"
done

# The package cache serves one run at a time (apt locks it); a run beside another goes without.
exec 9> "$cache/.lock"
use_cache=yes
flock -n 9 || use_cache=no
cache_options=()
[ "$use_cache" = yes ] && cache_options=(--cache-dir="$cache/debootstrap")

echo "Making a Debian 13 root in $target"
started=$SECONDS
log="$work/debootstrap.$$.log"
debootstrap --variant=minbase "${cache_options[@]}" \
    --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
    trixie "$target" "$oxil_debian_archive" > "$log" 2>&1 \
    || { tail -n 30 "$log" >&2; exit 1; }
rm -f "$log"

# apt's sources as a Debian 13 install writes them.
rm -f "$target/etc/apt/sources.list"
cat > "$target/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $oxil_debian_archive
Suites: trixie trixie-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $oxil_debian_security
Suites: trixie-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
cp /etc/resolv.conf "$target/etc/resolv.conf"
echo "debian13" > "$target/etc/hostname"
# Keep what apt downloads: the cache is bound in from outside the root.
echo 'Binary::apt::APT::Keep-Downloaded-Packages "true";' > "$target/etc/apt/apt.conf.d/90keep-packages"

# A clean clone of what is committed, as a new user would have it; a tree without git's
# data is copied instead, without its builds.
if git -C "$project" rev-parse --git-dir > /dev/null 2>&1; then
    git clone -q "$project" "$target/root/oxil"
else
    mkdir -p "$target/root/oxil"
    tar -C "$project" --exclude=./build -cf - . | tar -C "$target/root/oxil" -xf -
fi
echo "Root made in $((SECONDS - started)) s; running ${command[*]} in it"

# Inside the namespaces: mount what the root needs, run the command in it, and unmount
# in reverse order on the way out (the namespace would drop them anyway).
inside='
set -u
target="$1" cache="$2" use_cache="$3"
shift 3
mounted=()
undo() {
    local i
    for (( i = ${#mounted[@]} - 1; i >= 0; i-- )); do
        umount -l "${mounted[$i]}" 2> /dev/null || true
    done
}
trap undo EXIT
bind() {
    mount --rbind "$1" "$target$1" && mount --make-rslave "$target$1" && mounted+=("$target$1")
}
mount -t proc proc "$target/proc" && mounted+=("$target/proc") || exit 1
bind /sys || exit 1
bind /dev || exit 1
mountpoint -q "$target/dev/pts" || { mount --bind /dev/pts "$target/dev/pts" && mounted+=("$target/dev/pts"); } || exit 1
if [ "$use_cache" = yes ]; then
    mount --bind "$cache/archives" "$target/var/cache/apt/archives" && mounted+=("$target/var/cache/apt/archives") || exit 1
fi
# ccache stays off: its cache would be removed with the root, so filling it only costs time.
chroot "$target" /usr/bin/env -i HOME=/root USER=root LOGNAME=root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin CCACHE_DISABLE=1 \
    /bin/bash -c "cd /root/oxil && exec \"\$@\"" command "$@"
'
status=0
unshare --mount --propagation private --pid --fork --kill-child \
    bash -c "$inside" inside "$target" "$cache" "$use_cache" "${command[@]}" || status=$?
echo "${command[*]} in Debian 13 exited with $status after $((SECONDS - started)) s"
exit $status
