#!/usr/bin/env bash
# Cross-builds the 64-bit Windows VST3 bundle with MinGW-w64 (Release) and prints its path.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"
source "$root/scripts/windows-common.sh"
oxil_check_windows_mirrors || exit 1

oxil_install_packages "${OXIL_BUILD_PACKAGES[@]}" "${OXIL_WINDOWS_PACKAGES[@]}"
oxil_use_juce
oxil_windows_libraries

build="$root/build/windows"
oxil_configure_windows "$build"
cmake --build "$build" --target Oxil_VST3 -j "$(oxil_jobs)"

echo "Built $build/Oxil_artefacts/Release/VST3/Vornhale Oxil.vst3"
