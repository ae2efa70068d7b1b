#!/usr/bin/env bash
# A private apt configuration for Debian 12 (bookworm), on any Debian release: the builds
# take JUCE 7.0.5 and the Windows build's libpng and libjpeg sources from Debian 12, so
# their inputs are the same whichever Debian builds them. Its lists and cache live in the
# build tree; apt checks Debian's signatures as usual. No root is needed and the system's
# apt configuration is left alone. Sourced by packages.sh (with $oxil_project set).
#
# The mirrors are this machine's own Debian mirrors, or deb.debian.org where apt knows
# none; OXIL_DEBIAN_MIRROR and OXIL_DEBIAN_SECURITY_MIRROR name others (for example
# http://archive.debian.org/debian once Debian 12 has left the mirrors).

oxil_debian12_apt="$oxil_project/build/debian12-apt"
oxil_debian12_keyring=/usr/share/keyrings/debian-archive-keyring.gpg
oxil_debian12_options=()

# The Debian mirrors apt uses here: "archive" or "security".
oxil_debian_mirror() {
    local which="$1" uri release found=""
    while read -r uri release; do
        local kind=archive
        [[ "$release" == *-security ]] && kind=security
        if [ "$kind" = "$which" ]; then
            found="${uri%/}"
            break
        fi
    done < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Origin: Debian' 'Identifier: Packages' 2> /dev/null | sort -u)
    if [ -z "$found" ]; then
        [ "$which" = archive ] && found=http://deb.debian.org/debian || found=http://deb.debian.org/debian-security
    fi
    echo "$found"
}

oxil_debian12_mirrors() {
    echo "${OXIL_DEBIAN_MIRROR:-$(oxil_debian_mirror archive)} (bookworm, bookworm-updates)" \
         "and ${OXIL_DEBIAN_SECURITY_MIRROR:-$(oxil_debian_mirror security)} (bookworm-security)"
}

# Makes the configuration and fetches Debian 12's package and source indexes, once per run.
oxil_debian12_update() {
    [ ${#oxil_debian12_options[@]} -gt 0 ] && return 0
    local archive security arch options line
    archive="${OXIL_DEBIAN_MIRROR:-$(oxil_debian_mirror archive)}"
    security="${OXIL_DEBIAN_SECURITY_MIRROR:-$(oxil_debian_mirror security)}"
    arch="$(dpkg --print-architecture)"
    options="arch=$arch"
    [ -r "$oxil_debian12_keyring" ] && options="$options signed-by=$oxil_debian12_keyring"

    rm -rf "$oxil_debian12_apt"
    mkdir -p "$oxil_debian12_apt/lists/partial" "$oxil_debian12_apt/cache/archives/partial" \
             "$oxil_debian12_apt/sources.list.d" "$oxil_debian12_apt/preferences.d"
    for line in "$archive bookworm" "$archive bookworm-updates" "$security bookworm-security"; do
        echo "deb [$options] $line main"
        echo "deb-src [$options] $line main"
    done > "$oxil_debian12_apt/sources.list"
    local options_list=(
        -o "Dir::Etc::SourceList=$oxil_debian12_apt/sources.list"
        -o "Dir::Etc::SourceParts=$oxil_debian12_apt/sources.list.d"
        -o "Dir::Etc::PreferencesParts=$oxil_debian12_apt/preferences.d"
        -o "Dir::State::Lists=$oxil_debian12_apt/lists"
        -o "Dir::Cache=$oxil_debian12_apt/cache"
        -o "Debug::NoLocking=1"
    )
    # As root, apt would hand its downloads to the _apt user, which cannot write here.
    [ "$(id -u)" -eq 0 ] && options_list+=(-o "APT::Sandbox::User=root")
    if ! apt-get "${options_list[@]}" -q update > "$oxil_debian12_apt/update.log" 2>&1 \
        || grep -q '^\(W\|E\): Failed to fetch' "$oxil_debian12_apt/update.log"; then
        cat "$oxil_debian12_apt/update.log" >&2
        return 1
    fi
    oxil_debian12_options=("${options_list[@]}")
}
