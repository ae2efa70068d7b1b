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

oxil_install_packages "${OXIL_BUILD_PACKAGES[@]}"

build="$root/build/bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DOXIL_BENCH=ON
cmake --build "$build" --target oxil_bench oxil_editor_bench -j "$(oxil_jobs)"

case "$which" in
    engine) "$build/bench/oxil_bench" "$@" ;;
    editor) "$build/bench/oxil_editor_bench" "$@" ;;
    all)
        "$build/bench/oxil_bench" "$@"
        "$build/bench/oxil_editor_bench" "$@"
        ;;
esac
