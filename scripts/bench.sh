#!/usr/bin/env bash
# Builds the engine benchmark in Release and runs it. Pass --quick for one short pass.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"

oxil_install_packages "${OXIL_BUILD_PACKAGES[@]}"

build="$root/build/bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DOXIL_BENCH=ON
cmake --build "$build" --target oxil_bench -j "$(oxil_jobs)"
"$build/bench/oxil_bench" "$@"
