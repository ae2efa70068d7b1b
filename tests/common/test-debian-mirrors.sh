#!/usr/bin/env bash
# The scripts take Debian's mirrors from this machine's apt configuration and from nowhere
# else: apt's sources give the archive and the security archive (one-line and deb822 files,
# read before any apt-get update), OXIL_DEBIAN_MIRROR takes the place of apt's archive, and
# where apt names no Debian mirror the scripts stop with one message before they install,
# build or make anything. The apt configuration is a stand-in (APT_CONFIG) whose mirrors
# nobody answers; the scripts run from a copy of their own folder, with stand-ins for every
# program that would install, build or make a root.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$here/checks.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/oxil-debian-mirrors-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
project="$work/project"
mkdir -p "$project" "$work/bin" "$work/home"
cp -R "$root/scripts" "$project/"

# An apt configuration of its own in $work/apt-NAME, its lists never fetched: apt_config NAME
# FILE, with FILE sources.list or sources.list.d/*.sources (deb822) and its text on stdin.
apt_config() {
    local dir="$work/apt-$1" file="$2"
    mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache"
    cat > "$dir/$file"
    cat > "$dir/apt.conf" <<EOF
Dir::Etc::SourceList "$dir/sources.list";
Dir::Etc::SourceParts "$dir/sources.list.d";
Dir::State::Lists "$dir/lists";
Dir::Cache "$dir/cache";
EOF
    echo "$dir/apt.conf"
}
vendor='deb https://vendor.invalid/repo nodistro main'

deb822="$(apt_config deb822 sources.list.d/debian.sources <<'EOF'
Types: deb
URIs: https://vendor.invalid/repo
Suites: nodistro
Components: main

Types: deb deb-src
URIs: http://127.0.0.1:9/debian/
Suites: bookworm bookworm-updates
Components: main

Types: deb
URIs: http://127.0.0.1:9/debian-security
Suites: bookworm-security
Components: main
EOF
)"
oneline="$(apt_config oneline sources.list <<EOF
$vendor
deb http://127.0.0.1:9/mirror trixie main
deb http://127.0.0.1:9/mirror trixie-updates main
deb http://127.0.0.1:9/mirror-security trixie-security main
EOF
)"
archive_only="$(apt_config archive-only sources.list <<EOF
deb http://127.0.0.1:9/debian stable main
EOF
)"
none="$(apt_config none sources.list <<< "$vendor")"

# The mirrors as the scripts see them: "ARCHIVE SECURITY", or the message.
mirrors() {
    env -u OXIL_DEBIAN_MIRROR -u OXIL_DEBIAN_SECURITY_MIRROR "$@" \
        bash -c 'source "$1/scripts/packages.sh" && oxil_debian_mirrors && echo "$oxil_debian_archive $oxil_debian_security"' \
        mirrors "$project" 2>&1
}

got="$(mirrors APT_CONFIG="$deb822")"
[ "$got" = "http://127.0.0.1:9/debian http://127.0.0.1:9/debian-security" ]
check $? "deb822 sources give apt's archive and security mirror, not the vendor's: $got"
got="$(mirrors APT_CONFIG="$oneline")"
[ "$got" = "http://127.0.0.1:9/mirror http://127.0.0.1:9/mirror-security" ]
check $? "one-line sources give apt's archive and security mirror, not the vendor's: $got"
got="$(mirrors APT_CONFIG="$deb822" OXIL_DEBIAN_MIRROR=http://mirror.invalid/debian)"
[ "$got" = "http://mirror.invalid/debian http://127.0.0.1:9/debian-security" ]
check $? "OXIL_DEBIAN_MIRROR takes the place of apt's archive: $got"
got="$(mirrors APT_CONFIG="$archive_only")"
grep -q "^No Debian mirror in this machine's apt configuration" <<< "$got"
check $? "an archive without a security mirror is not enough: $got"

# Stand-ins: every package is installed, the system's archive offers no JUCE, and whatever
# would install, build, fetch or make a root only says it was called. apt-get answers for
# itself only what reads the configuration.
stub dpkg-query 'case "$1" in -W) echo "install ok installed" ;; *) exit 1 ;; esac'
stub apt-cache 'exit 0'
stub apt-get '[ "$1" = indextargets ] && exec "$OXIL_TEST_APT_GET" "$@"; echo "apt-get $*" >> "$OXIL_TEST_LOG"; exit 1'
for program in cmake sudo git mount; do
    stub "$program" "echo \"$program \$*\" >> \"\$OXIL_TEST_LOG\"; exit 1"
done
# debootstrap makes an empty root; what runs in it shows the apt sources it was given.
stub debootstrap 'echo "debootstrap $*" >> "$OXIL_TEST_LOG"
for arg; do target="$previous"; previous="$arg"; done
mkdir -p "$target/etc/apt/sources.list.d" "$target/etc/apt/apt.conf.d" "$target/root"'
stub unshare 'echo "unshare $*" >> "$OXIL_TEST_LOG"; cat "$OXIL_TEST_PROJECT"/build/debian13/root.*/etc/apt/sources.list.d/debian.sources'

# Runs a script of the copy: run LOG SCRIPT [VAR=VALUE...]
run() {
    local log="$1" script="$2"
    shift 2
    : > "$log"
    env -u OXIL_JUCE_DIR -u OXIL_DEBIAN_MIRROR -u OXIL_DEBIAN_SECURITY_MIRROR \
        PATH="$work/bin:$PATH" HOME="$work/home" OXIL_TEST_LOG="$log" OXIL_TEST_PROJECT="$project" \
        OXIL_TEST_APT_GET="$(command -v apt-get)" \
        OXIL_TEST_SANITIZERS=off OXIL_APT_UPDATED=1 "$@" bash "$project/scripts/$script" 2>&1
}

# Where apt names no Debian mirror, each script that needs one stops with the message alone,
# before anything is installed, built or made.
scripts=(setup.sh test.sh build-windows.sh)
if [ "$(id -u)" -eq 0 ]; then
    scripts+=(test-debian13.sh)
else
    skip "the checks of test-debian13.sh: it runs as root only, and this test does not"
fi
for script in "${scripts[@]}"; do
    log="$work/log-$script"
    output="$(run "$log" "$script" APT_CONFIG="$none")"
    status=$?
    [ "$status" -ne 0 ]; check $? "$script went on without a Debian mirror: $output"
    [ "$(grep -c "^No Debian mirror in this machine's apt configuration" <<< "$output")" -eq 1 ] \
        && grep -q "Set OXIL_DEBIAN_MIRROR and OXIL_DEBIAN_SECURITY_MIRROR" <<< "$output" \
        && ! grep -q "Could not get JUCE" <<< "$output"
    check $? "$script says once, and only, that there is no mirror and what to set: $output"
    [ ! -s "$log" ]; check $? "$script installed, built or made something without a mirror: $(cat "$log")"
    [ ! -e "$project/build" ]; check $? "$script left something in build/: $(ls -R "$project/build" 2> /dev/null)"
    rm -rf "$project/build"
done
[ -z "$(ls -A "$work/home")" ]; check $? "something was made in the home folder: $(ls -AR "$work/home")"

# test-debian13.sh makes its root from apt's archive and gives the root's apt both mirrors;
# OXIL_DEBIAN_MIRROR and OXIL_DEBIAN_SECURITY_MIRROR take their places.
#   debian13 ARCHIVE SECURITY [VAR=VALUE...]
debian13() {
    local archive="$1" security="$2" log="$work/log-debian13" output expected
    shift 2
    output="$(run "$log" test-debian13.sh APT_CONFIG="$deb822" "$@")"
    grep -q "^debootstrap .* trixie $project/build/debian13/root\.[0-9]* $archive\$" "$log"
    check $? "the Debian 13 root is made from $archive: $(cat "$log")"
    expected="$(printf '%s\n' "URIs: $archive" "Suites: trixie trixie-updates" "URIs: $security" "Suites: trixie-security")"
    [ "$(grep -E '^(URIs|Suites):' <<< "$output")" = "$expected" ]
    check $? "the root's apt uses $archive and $security: $output"
    ! ls "$project/build/debian13" | grep -q '^root\.'; check $? "the root was left behind"
}
if [ "$(id -u)" -eq 0 ]; then
    debian13 http://127.0.0.1:9/debian http://127.0.0.1:9/debian-security
    debian13 http://mirror.invalid/debian http://security.mirror.invalid/debian-security \
             OXIL_DEBIAN_MIRROR=http://mirror.invalid/debian OXIL_DEBIAN_SECURITY_MIRROR=http://security.mirror.invalid/debian-security
fi

finish
