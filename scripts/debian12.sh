#!/usr/bin/env bash
# Debian's mirrors as this machine's apt names them, and a private apt configuration for
# Debian 12 (bookworm) on any Debian release: the builds take JUCE 7.0.5 and the Windows
# build's libpng and libjpeg sources from Debian 12, so their inputs are the same whichever
# Debian builds them. Its lists and cache live in the build tree; apt checks Debian's
# signatures as usual. No root is needed and the system's apt configuration is left alone.
# Sourced by packages.sh (with $oxil_project set).
#
# OXIL_DEBIAN_MIRROR and OXIL_DEBIAN_SECURITY_MIRROR name other mirrors (for example one
# that still has Debian 12 once it has left the usual mirrors, or Debian's archive of old
# releases). No mirror is built in: with neither apt nor these, the scripts stop.

oxil_debian12_apt="$oxil_project/build/debian12-apt"
oxil_debian12_keyring=/usr/share/keyrings/debian-archive-keyring.gpg
oxil_debian12_options=()

# Suites of Debian's own archive: its releases' codenames and aliases, with their updates,
# security, backports and proposed updates (a vendor's repository names other suites).
oxil_debian_suites='^(bullseye|bookworm|trixie|forky|duke|sid|oldoldstable|oldstable|stable|testing|unstable|experimental)(-updates|-security|-backports|-backports-sloppy|-proposed-updates)?$'

# Sets oxil_debian_archive and oxil_debian_security to Debian's archive and security mirrors:
# OXIL_DEBIAN_MIRROR and OXIL_DEBIAN_SECURITY_MIRROR where set, else the first of each that
# this machine's apt uses (its own tools read the sources, so APT_CONFIG and Dir::Etc count).
# Where either stays unknown it says what to set, and fails.
oxil_debian_mirrors() {
    local release uri
    oxil_debian_archive="${OXIL_DEBIAN_MIRROR:-}"
    oxil_debian_security="${OXIL_DEBIAN_SECURITY_MIRROR:-}"
    # --no-release-info lists the sources' entries as written, before any apt-get update too.
    while read -r release uri; do
        [[ "$release" =~ $oxil_debian_suites ]] || continue
        if [[ "$release" == *-security ]]; then
            oxil_debian_security="${oxil_debian_security:-$uri}"
        else
            oxil_debian_archive="${oxil_debian_archive:-$uri}"
        fi
    done < <(apt-get indextargets --no-release-info --format '$(RELEASE) $(REPO_URI)' 2> /dev/null)
    oxil_debian_archive="${oxil_debian_archive%/}"
    oxil_debian_security="${oxil_debian_security%/}"
    [ -n "$oxil_debian_archive" ] && [ -n "$oxil_debian_security" ] && return 0
    cat >&2 <<'EOF'
No Debian mirror in this machine's apt configuration: its sources name no Debian archive
(suites such as bookworm or trixie-updates) or no Debian security archive (a suite ending
in -security). Set OXIL_DEBIAN_MIRROR and OXIL_DEBIAN_SECURITY_MIRROR to the URLs of a
Debian mirror's archive and security archive (the folders holding dists/), and run the
script again.
EOF
    return 1
}

# What the Debian 12 configuration fetches from, for messages.
oxil_debian12_mirrors() {
    oxil_debian_mirrors 2> /dev/null || true
    echo "${oxil_debian_archive:-a Debian mirror} (bookworm, bookworm-updates)" \
         "and ${oxil_debian_security:-its security archive} (bookworm-security)"
}

# Makes the configuration and fetches Debian 12's package and source indexes, once per run.
oxil_debian12_update() {
    [ ${#oxil_debian12_options[@]} -gt 0 ] && return 0
    local arch options line
    oxil_debian_mirrors || return 1
    arch="$(dpkg --print-architecture)"
    options="arch=$arch"
    [ -r "$oxil_debian12_keyring" ] && options="$options signed-by=$oxil_debian12_keyring"

    rm -rf "$oxil_debian12_apt"
    mkdir -p "$oxil_debian12_apt/lists/partial" "$oxil_debian12_apt/cache/archives/partial" \
             "$oxil_debian12_apt/sources.list.d" "$oxil_debian12_apt/preferences.d"
    for line in "$oxil_debian_archive bookworm" "$oxil_debian_archive bookworm-updates" \
                "$oxil_debian_security bookworm-security"; do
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
