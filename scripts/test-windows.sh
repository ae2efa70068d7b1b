#!/usr/bin/env bash
# Cross-builds the engine tests and the end-to-end host tests for 64-bit Windows with
# MinGW-w64 and runs them under Wine (on Xvfb), in a fresh Wine prefix inside the build
# tree. The core and editor tests run on Linux only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"
source "$root/scripts/windows-common.sh"

oxil_install_packages "${OXIL_BUILD_PACKAGES[@]}" "${OXIL_TEST_PACKAGES[@]}" \
                      "${OXIL_WINDOWS_PACKAGES[@]}" "${OXIL_WINDOWS_TEST_PACKAGES[@]}"
oxil_windows_libraries

build="$root/build/windows-test"
oxil_configure_windows "$build" -DOXIL_TESTS=ON

targets=()
for source in "$root"/tests/engine/test_*.cpp "$root"/tests/e2e/test_*.cpp; do
    subsystem=$(basename "$(dirname "$source")")
    targets+=("${subsystem}_$(basename "$source" .cpp)")
done
cmake --build "$build" --target "${targets[@]}" -j "$(oxil_jobs)"

# A fresh prefix each run; the home folder is private too, since Wine links some of
# the prefix's user folders and its trash to the Unix home.
export WINEPREFIX="$build/wine/prefix"
export HOME="$build/wine/home"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer prompts
export OXIL_WINDOWS_TEST_BUILD="$build" OXIL_WINDOWS_TEST_JOBS="$(oxil_jobs)"
rm -rf "$build/wine"
mkdir -p "$HOME" "$WINEPREFIX"
trap 'wineserver -k 2> /dev/null; wineserver -w 2> /dev/null || true' EXIT

# One Wine server for the whole run, so the test programs that start side by side find
# the prefix's services running. The prefix is made on the display the tests use, so
# Wine has registered that display's adapter (JUCE's windows need DXGI) before any test
# starts. Xvfb runs no window manager: Wine need not wait for one to take or release
# windows.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -e
    wineserver -p
    if ! wine wineboot --init > "$WINEPREFIX.boot.log" 2>&1; then
        cat "$WINEPREFIX.boot.log" >&2
        exit 1
    fi
    wine reg add "HKCU\Software\Wine\X11 Driver" /v Managed /d N /f > /dev/null
    ctest --test-dir "$OXIL_WINDOWS_TEST_BUILD" --output-on-failure -j "$OXIL_WINDOWS_TEST_JOBS" -R "^(engine|e2e)\."
'
