#!/usr/bin/env bash
# Every build uses one JUCE: 7.0.5, as Debian 12 packages it (juce-modules-source and
# juce-modules-source-data 7.0.5+ds-1). JUCE 8 refuses MinGW, so the Windows bundle needs
# 7, and one JUCE everywhere means one behaviour and one state format whatever built it.
# Sourced by packages.sh (with $oxil_project set, after debian12.sh).
#
#   oxil_use_juce      finds or fetches JUCE 7.0.5 and sets OXIL_JUCE_CMAKE_ARGS
#
# In order:
#   OXIL_JUCE_DIR      a JUCE 7.0.5 of the user's own: the folder holding its JUCEConfig.cmake;
#   the system's       juce-modules-source 7.0.5, installed with apt where the system's
#                      archive has that version (Debian 12);
#   Debian 12's        two packages, fetched with apt from Debian 12's archive (debian12.sh)
#                      and unpacked once into build/juce-7.0.5+ds-1 (any other release).
# A system JUCE of another version is never used (CMakeLists.txt checks the version too).

oxil_juce_version=7.0.5
oxil_juce_debian_version=7.0.5+ds-1
oxil_juce_unpacked="$oxil_project/build/juce-$oxil_juce_debian_version"
OXIL_JUCE_CMAKE_ARGS=()

oxil_juce_fail() {
    cat >&2 <<EOF
Could not get JUCE $oxil_juce_version: $1
Every build of this project uses JUCE $oxil_juce_version as Debian 12 packages it
(juce-modules-source and juce-modules-source-data $oxil_juce_debian_version); this system's
archive has another version, so the scripts fetch Debian 12's packages from
$(oxil_debian12_mirrors).
Nothing was built. Supply JUCE $oxil_juce_version in one of these ways and run the script again:
  - OXIL_DEBIAN_MIRROR=URL and OXIL_DEBIAN_SECURITY_MIRROR=URL: a Debian mirror that still
    has Debian 12 (bookworm), or Debian's archive of old releases once it has left the mirrors;
  - the two .deb files (from any Debian mirror, or Debian's snapshot archive) unpacked with
    dpkg-deb -x into one folder, then OXIL_JUCE_DIR=FOLDER/usr/lib/$(oxil_multiarch)/cmake/JUCE-$oxil_juce_version,
    after changing the absolute /usr paths in that folder's JUCEConfig.cmake to FOLDER/usr;
  - OXIL_JUCE_DIR=the folder holding the JUCEConfig.cmake of a JUCE $oxil_juce_version of your own.
EOF
    return 1
}

oxil_multiarch() {
    dpkg-architecture -qDEB_HOST_MULTIARCH 2> /dev/null || echo "$(uname -m)-linux-gnu"
}

# The folder of the CMake package an installed juce-modules-source brings.
oxil_installed_juce_dir() {
    local config
    config=$(dpkg-query -L juce-modules-source 2> /dev/null \
                 | grep -m 1 "/cmake/JUCE-$oxil_juce_version/JUCEConfig.cmake\$" || true)
    [ -n "$config" ] && dirname "$config"
    return 0
}

# Whether the system's apt offers juce-modules-source at Debian 12's version.
oxil_system_offers_juce() {
    apt-cache madison juce-modules-source 2> /dev/null \
        | awk -F'|' -v v="$oxil_juce_debian_version" '{ gsub(/ /, "", $2) } $2 == v { found = 1 } END { exit !found }'
}

# Fetches Debian 12's two packages and unpacks them into $oxil_juce_unpacked, once.
oxil_fetch_debian12_juce() {
    local stamp="$oxil_juce_unpacked/.complete"
    [ -f "$stamp" ] && return 0
    oxil_debian_mirrors || return 1
    echo "Fetching JUCE $oxil_juce_version from Debian 12 (juce-modules-source $oxil_juce_debian_version)"
    oxil_debian12_update || oxil_juce_fail "Debian 12's package lists could not be fetched (above)." || return 1

    local debs="$oxil_juce_unpacked.debs"
    rm -rf "$oxil_juce_unpacked" "$debs"
    mkdir -p "$debs"
    if ! (cd "$debs" && apt-get "${oxil_debian12_options[@]}" -q download \
              "juce-modules-source=$oxil_juce_debian_version" \
              "juce-modules-source-data=$oxil_juce_debian_version") > "$debs/download.log" 2>&1; then
        cat "$debs/download.log" >&2
        oxil_juce_fail "apt could not download Debian 12's two packages (above)."
        return 1
    fi
    local deb
    for deb in "$debs"/*.deb; do
        dpkg-deb -x "$deb" "$oxil_juce_unpacked" || { oxil_juce_fail "could not unpack $deb"; return 1; }
    done

    # The package's CMake files name its files by absolute /usr paths: point them here.
    local dir="$oxil_juce_unpacked/usr/lib/$(oxil_multiarch)/cmake/JUCE-$oxil_juce_version"
    [ -f "$dir/JUCEConfig.cmake" ] || { oxil_juce_fail "the packages hold no $dir/JUCEConfig.cmake"; return 1; }
    sed -i "s|\"/usr/|\"$oxil_juce_unpacked/usr/|g; s|\"/usr\"|\"$oxil_juce_unpacked/usr\"|g" "$dir"/*.cmake
    if grep -q '"/usr[/"]' "$dir"/*.cmake; then
        oxil_juce_fail "$dir still names /usr paths"
        return 1
    fi
    rm -rf "$debs"
    echo "$dir" > "$stamp"
}

oxil_use_juce() {
    local dir
    if [ -n "${OXIL_JUCE_DIR:-}" ]; then
        dir="$OXIL_JUCE_DIR"
        [ -f "$dir/JUCEConfig.cmake" ] || { oxil_juce_fail "OXIL_JUCE_DIR ($dir) holds no JUCEConfig.cmake"; return 1; }
    else
        dir="$(oxil_installed_juce_dir)"
        # A machine whose lists were never fetched knows no version at all yet.
        if [ -z "$dir" ] && [ -z "$(apt-cache madison juce-modules-source 2> /dev/null)" ]; then
            oxil_apt_update
        fi
        if [ -z "$dir" ] && oxil_system_offers_juce; then
            oxil_install_packages "juce-modules-source=$oxil_juce_debian_version" \
                                  "juce-modules-source-data=$oxil_juce_debian_version"
            dir="$(oxil_installed_juce_dir)"
        fi
        if [ -z "$dir" ]; then
            oxil_fetch_debian12_juce || return 1
            dir="$(cat "$oxil_juce_unpacked/.complete")"
        fi
    fi
    echo "Building against JUCE $oxil_juce_version in $dir"
    OXIL_JUCE_CMAKE_ARGS=(-DJUCE_DIR="$dir")
}
