#!/usr/bin/env bash
# Debian packages the project needs, and a helper that installs only the missing ones.
# Sourced by every script; it brings the JUCE the builds use (juce.sh).

OXIL_BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    libfreetype-dev libfontconfig1-dev libasound2-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
    zlib1g-dev libpng-dev libjpeg-dev
    fonts-dejavu-core
)

# fonts-liberation makes Liberation Sans the default sans, which lacks some of the editor's
# symbols: the editor tests then show that those come from the embedded typeface.
OXIL_TEST_PACKAGES=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libtsan2
    xvfb procps
    fonts-liberation
)

# The Windows cross build (scripts/build-windows.sh) and its tests under Wine.
# dpkg-dev unpacks the Debian source packages of libpng and libjpeg.
OXIL_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    libz-mingw-w64-dev dpkg-dev
)
OXIL_WINDOWS_TEST_PACKAGES=(
    wine wine64
)

oxil_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    oxil_apt_update
    oxil_apt_get install -y -q --no-install-recommends "${missing[@]}"
}

# Updates apt's package lists, once per run.
oxil_apt_update() {
    [ -n "${OXIL_APT_UPDATED:-}" ] && return 0
    oxil_apt_get update -q
    export OXIL_APT_UPDATED=1
}

# apt-get, non-interactive, through sudo when not root. sudo starts its command with a
# reset environment: the setting goes through env, after it.
oxil_apt_get() {
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        apt=(sudo "${apt[@]}")
    fi
    "${apt[@]}" "$@"
}

# Parallel compile jobs: one per core, but no more than memory allows (a JUCE module
# compiled with the sanitizers takes about 2.5 GB). OXIL_JOBS overrides the figure.
oxil_jobs() {
    if [ -n "${OXIL_JOBS:-}" ]; then
        echo "$OXIL_JOBS"
        return 0
    fi
    local cores mem_kb by_memory
    cores=$(nproc 2>/dev/null || echo 2)
    mem_kb=$(awk '/MemAvailable/ { print $2 }' /proc/meminfo 2>/dev/null || echo 4194304)
    by_memory=$(( mem_kb / 2621440 ))
    [ "$by_memory" -lt 1 ] && by_memory=1
    [ "$by_memory" -lt "$cores" ] && cores=$by_memory
    echo "$cores"
}

# Configures a Linux build tree of the project with Ninja: oxil_configure TREE [cmake args...].
# Ninja compiles the files of every target side by side, where Make finishes each library
# before it starts the files that link it, which leaves cores idle. A tree that another
# generator made is made afresh: CMake cannot switch a tree's generator.
oxil_configure() {
    local tree="$1"
    shift
    if [ -f "$tree/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$tree/CMakeCache.txt"; then
        echo "Making $tree afresh for Ninja"
        rm -rf "$tree"
    fi
    cmake -S "$oxil_project" -B "$tree" -G Ninja "$@"
}

oxil_project="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$oxil_project/scripts/debian12.sh"
source "$oxil_project/scripts/juce.sh"

# The Windows part builds libpng and libjpeg from Debian 12's sources, once per build tree
# (windows-common.sh). Until it has, the scripts that run it need Debian's mirrors, and say
# so before anything is installed or built, not after the Linux builds.
oxil_windows_libs="$oxil_project/build/windows-libs"
oxil_check_windows_mirrors() {
    [ -f "$oxil_windows_libs/prefix/.complete" ] || oxil_debian_mirrors
}

# Runs a stage of a script and says how long it took; the times add up in oxil_stage_times
# for the script's summary. A slow run then shows where its time went.
oxil_stage_times=()
oxil_stage() {
    local name="$1" started=$SECONDS status=0
    shift
    echo "== $name"
    "$@" || status=$?
    local took="$name $((SECONDS - started)) s"
    [ "$status" -ne 0 ] && took="$took (failed)"
    oxil_stage_times+=("$took")
    echo "== $took"
    return "$status"
}

# The stage times so far, on one line.
oxil_stage_summary() {
    local IFS=,
    echo "${oxil_stage_times[*]}" | sed 's/,/, /g'
}
