#!/usr/bin/env bash
# Every build takes JUCE 7.0.5 and no other: CMake refuses another version with a clear
# message, and where the system offers another JUCE and Debian 12's packages cannot be
# fetched, the scripts stop before building anything, saying what they tried and how to
# supply JUCE 7.0.5. Nothing is installed: the scripts run from a copy of their own folder,
# with stand-ins for dpkg-query, apt-cache, cmake and sudo, and a Debian mirror nobody answers.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$here/checks.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/oxil-juce-version-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# 1. CMake, pointed at a JUCE 8 package, stops at once and names what it saw.
fake="$work/juce8/lib/cmake/JUCE-8.0.6"
mkdir -p "$fake"
echo 'set(JUCE_FOUND TRUE)' > "$fake/JUCEConfig.cmake"
cat > "$fake/JUCEConfigVersion.cmake" <<'EOF'
set(PACKAGE_VERSION 8.0.6)
if(PACKAGE_FIND_VERSION VERSION_EQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
    set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
EOF
output="$(cmake -S "$root" -B "$work/configure" -DJUCE_DIR="$fake" 2>&1)"
status=$?
# CMake wraps its messages: compare with the lines joined.
joined="$(tr -s ' \n' '  ' <<< "$output")"
[ "$status" -ne 0 ]; check $? "CMake accepted JUCE 8.0.6: $output"
grep -q "Oxil builds against JUCE 7.0.5 only" <<< "$joined"; check $? "CMake says which JUCE it needs: $output"
grep -qF "JUCE found: $fake/JUCEConfig.cmake (version 8.0.6)" <<< "$joined"; check $? "CMake names the JUCE it refused: $output"
[ ! -e "$work/configure/Oxil_artefacts" ]; check $? "nothing was generated for the refused JUCE"

# 2. The scripts on a system whose archive has JUCE 8 only, with Debian 12's archive out
#    of reach: they stop before cmake, and install nothing.
project="$work/project"
mkdir -p "$project" "$work/bin" "$work/home"
cp -R "$root/scripts" "$project/"
# Every package is installed except any JUCE; the system's archive offers JUCE 8.0.6.
stub dpkg-query 'case "$1" in -W) echo "install ok installed" ;; *) exit 1 ;; esac'
stub apt-cache 'case "$*" in *madison*juce-modules-source*) echo "juce-modules-source | 8.0.6+ds-2 | http://debian.mirror.invalid/debian trixie/main amd64 Packages" ;; esac'
stub cmake 'echo "cmake $*" >> "$OXIL_TEST_LOG"'
stub sudo 'echo "sudo $*" >> "$OXIL_TEST_LOG"'

for script in setup.sh test.sh build-windows.sh; do
    log="$work/log-$script"
    : > "$log"
    output="$(env -u OXIL_JUCE_DIR PATH="$work/bin:$PATH" HOME="$work/home" OXIL_TEST_LOG="$log" \
                  OXIL_TEST_SANITIZERS=off OXIL_APT_UPDATED=1 \
                  OXIL_DEBIAN_MIRROR=http://127.0.0.1:9/debian OXIL_DEBIAN_SECURITY_MIRROR=http://127.0.0.1:9/debian-security \
                  bash "$project/scripts/$script" 2>&1)"
    status=$?
    [ "$status" -ne 0 ]; check $? "$script went on without JUCE 7.0.5: $output"
    grep -q "^Could not get JUCE 7.0.5: Debian 12's package lists could not be fetched" <<< "$output"
    check $? "$script says what failed: $output"
    grep -q "http://127.0.0.1:9/debian (bookworm, bookworm-updates)" <<< "$output"
    check $? "$script names the archive it tried: $output"
    grep -q "OXIL_JUCE_DIR=" <<< "$output"; check $? "$script says how to supply JUCE 7.0.5: $output"
    [ ! -s "$log" ]; check $? "$script started cmake or sudo: $(cat "$log")"
done
[ -z "$(ls -A "$work/home")" ]; check $? "something was installed: $(ls -R "$work/home")"
[ ! -e "$project/build/juce-7.0.5+ds-1/.complete" ]; check $? "a failed fetch left JUCE marked complete"

finish
