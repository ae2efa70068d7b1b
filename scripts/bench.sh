#!/usr/bin/env bash
# Builds the benchmarks in Release and runs one of them:
#   scripts/bench.sh [engine] [options]   the engine benchmark (the default)
#   scripts/bench.sh editor [options]     the editor paint benchmark
#   scripts/bench.sh all [--quick]        both, one after the other
# Pass --quick for one short pass.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"

which="engine"
case "${1:-}" in
    engine|editor|all) which="$1"; shift ;;
esac

# The editor benchmark paints into images, but JUCE still opens an X display: it gets an X
# server of its own (tests/common/run-on-own-display.sh), not the desktop or ":0.0".
onOwnDisplay="$root/tests/common/run-on-own-display.sh"
if [ "$which" = "engine" ]; then
    oxil_install_packages "${OXIL_BUILD_PACKAGES[@]}"
else
    oxil_install_packages "${OXIL_BUILD_PACKAGES[@]}" xvfb
fi

oxil_use_juce

build="$root/build/bench"
oxil_configure "$build" -DCMAKE_BUILD_TYPE=Release -DOXIL_BENCH=ON "${OXIL_JUCE_CMAKE_ARGS[@]}"
cmake --build "$build" --target oxil_bench oxil_editor_bench -j "$(oxil_jobs)"

case "$which" in
    engine) "$build/bench/oxil_bench" "$@" ;;
    editor) "$onOwnDisplay" "$build/bench/oxil_editor_bench" "$@" ;;
    all)
        "$build/bench/oxil_bench" "$@"
        "$onOwnDisplay" "$build/bench/oxil_editor_bench" "$@"
        ;;
esac
