#!/usr/bin/env bash
# Shared by build-windows.sh and test-windows.sh (sourced after packages.sh, with $root
# set): the libraries Debian has no MinGW-w64 build of, and configuring a Windows tree.
#
# Debian's JUCE is built against the system's zlib, libpng and libjpeg instead of the
# copies JUCE bundles, and Debian ships MinGW-w64 builds of zlib only. libpng and
# libjpeg are therefore built here from Debian's own source packages, into a prefix
# inside the build tree ($oxil_windows_libs, set by packages.sh). The sources are always
# Debian 12's, whatever Debian builds, so the bundle's inputs are the same on every
# release; they are fetched through the private apt configuration of debian12.sh, from
# this machine's Debian mirrors (no root, no change to the system's apt configuration).

oxil_windows_prefix="$oxil_windows_libs/prefix"
oxil_windows_toolchain="$root/cmake/mingw-w64-x86_64.cmake"

# Downloads and unpacks one Debian source package into FOLDER/PACKAGE: the newest
# version whose files the mirror serves (a mirror may lag behind its own index).
oxil_fetch_debian_source() {
    local folder="$1" package="$2" version
    local versions
    versions=$(apt-cache "${oxil_debian12_options[@]}" madison "$package" \
                   | awk -F'|' '$3 ~ /Sources/ { gsub (/ /, "", $2); if (! seen[$2]++) print $2 }')
    for version in $versions; do
        rm -rf "${folder:?}/$package"
        mkdir -p "$folder/$package"
        if (cd "$folder/$package" && apt-get "${oxil_debian12_options[@]}" -q source --download-only "$package=$version"); then
            local dsc
            dsc=$(echo "$folder/$package"/*.dsc)
            dpkg-source -x "$dsc" "$folder/$package/source" > "$folder/$package/unpack.log" 2>&1 \
                || { cat "$folder/$package/unpack.log" >&2; return 1; }
            return 0
        fi
        echo "Trying an older version of $package" >&2
    done
    echo "Could not fetch the Debian source package $package" >&2
    return 1
}

# Builds one unpacked CMake source tree with the Windows toolchain and installs it.
oxil_build_windows_library() {
    local name="$1" source="$2"
    shift 2
    local tree="$oxil_windows_libs/build/$name"
    mkdir -p "$tree"
    cmake -S "$source" -B "$tree" \
        -DCMAKE_TOOLCHAIN_FILE="$oxil_windows_toolchain" \
        -DOXIL_WINDOWS_PREFIX="$oxil_windows_prefix" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$oxil_windows_prefix" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache \
        "$@" > "$tree.configure.log"
    cmake --build "$tree" --target install -j "$(oxil_jobs)" > "$tree.build.log"
}

# libpng and libjpeg for Windows in $oxil_windows_prefix, built once per build tree.
oxil_windows_libraries() {
    local stamp="$oxil_windows_prefix/.complete"
    [ -f "$stamp" ] && return 0
    oxil_debian_mirrors || return 1

    echo "Building libpng and libjpeg for Windows from Debian's source packages"
    rm -rf "$oxil_windows_libs/src" "$oxil_windows_libs/build" "$oxil_windows_prefix"
    mkdir -p "$oxil_windows_libs/src" "$oxil_windows_libs/build"
    oxil_debian12_update || { echo "Could not fetch Debian 12's source lists from $(oxil_debian12_mirrors)" >&2; return 1; }
    oxil_fetch_debian_source "$oxil_windows_libs/src" libpng1.6
    oxil_fetch_debian_source "$oxil_windows_libs/src" libjpeg-turbo

    oxil_build_windows_library libpng "$oxil_windows_libs/src/libpng1.6/source" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    oxil_build_windows_library libjpeg "$oxil_windows_libs/src/libjpeg-turbo/source" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
    # Debian's libjpeg62-turbo-dev installs this private header too, and JUCE's JPEG
    # loader includes it.
    install -m 644 "$oxil_windows_libs/src/libjpeg-turbo/source/jpegint.h" "$oxil_windows_prefix/include/"

    (cd "$oxil_windows_libs/src" && ls ./*/*.dsc) > "$stamp"
}

# Configures a Windows build tree: oxil_configure_windows FOLDER [cmake arguments...]
oxil_configure_windows() {
    local tree="$1"
    shift
    cmake -S "$root" -B "$tree" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$oxil_windows_toolchain" \
        -DOXIL_WINDOWS_PREFIX="$oxil_windows_prefix" \
        -DCMAKE_BUILD_TYPE=Release \
        "${OXIL_JUCE_CMAKE_ARGS[@]}" \
        "$@"
}
