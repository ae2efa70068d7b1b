#!/usr/bin/env bash
# Installs what the build needs, builds the Release plug-in and installs the bundle into ~/.vst3.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"

oxil_install_packages "${OXIL_BUILD_PACKAGES[@]}"
oxil_use_juce

build="$root/build/release"
oxil_configure "$build" -DCMAKE_BUILD_TYPE=Release "${OXIL_JUCE_CMAKE_ARGS[@]}"
cmake --build "$build" --target Oxil_VST3 -j "$(oxil_jobs)"

bundle="$build/Oxil_artefacts/Release/VST3/Vornhale Oxil.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Vornhale Oxil.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Vornhale Oxil.vst3"
