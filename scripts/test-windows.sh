#!/usr/bin/env bash
# Cross-builds the engine tests, the end-to-end host tests and the core tests of the
# settings file, user presets and host state for 64-bit Windows with MinGW-w64, and runs
# them under Wine (on Xvfb) in a fresh Wine prefix inside the build tree. The core tests
# use that prefix's own profile and application-data folders, clearing them around each
# test. The other core tests and the editor tests run on Linux only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/packages.sh"
source "$root/scripts/windows-common.sh"
oxil_check_windows_mirrors || exit 1
trap 'echo "scripts/test-windows.sh stages: $(oxil_stage_summary)"' EXIT

oxil_stage "windows packages" oxil_install_packages "${OXIL_BUILD_PACKAGES[@]}" "${OXIL_TEST_PACKAGES[@]}" \
    "${OXIL_WINDOWS_PACKAGES[@]}" "${OXIL_WINDOWS_TEST_PACKAGES[@]}"
oxil_use_juce
oxil_stage "windows libraries" oxil_windows_libraries

build="$root/build/windows-test"
oxil_stage "windows configure" oxil_configure_windows "$build" -DOXIL_TESTS=ON

targets=()
for source in "$root"/tests/engine/test_*.cpp "$root"/tests/e2e/test_*.cpp; do
    subsystem=$(basename "$(dirname "$source")")
    targets+=("${subsystem}_$(basename "$source" .cpp)")
done

# The core programs that run here: the settings file, user presets and host state.
core_programs=(
    test_ui_settings
    test_user_presets
    test_host_state
    test_user_preset_active_file
    test_settings_file_repair
)
for program in "${core_programs[@]}"; do
    targets+=("core_$program")
done
oxil_stage "windows build" cmake --build "$build" --target "${targets[@]}" -j "$(oxil_jobs)"

# A fresh prefix each run; the home folder is private too, since Wine links some of
# the prefix's user folders and its trash to the Unix home.
export WINEPREFIX="$build/wine/prefix"
export HOME="$build/wine/home"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer prompts
export OXIL_WINDOWS_TEST_BUILD="$build" OXIL_WINDOWS_TEST_JOBS="$(oxil_jobs)"
# The core tests delete the profile's Oxil settings and presets; this prefix is theirs.
export OXIL_DISPOSABLE_PROFILE=1
export OXIL_WINDOWS_CORE_TESTS="^core\.($(IFS='|'; echo "${core_programs[*]}"))\$"
rm -rf "$build/wine"
mkdir -p "$HOME" "$WINEPREFIX"
trap 'wineserver -k 2> /dev/null; wineserver -w 2> /dev/null || true; echo "scripts/test-windows.sh stages: $(oxil_stage_summary)"' EXIT

# One Wine server for the whole run, so the test programs that start side by side find
# the prefix's services running. The prefix is made on the display the tests use, so
# Wine has registered that display's adapter (JUCE's windows need DXGI) before any test
# starts. The run has an X server of its own (an Xvfb that picks a free display itself);
# it runs no window manager: Wine need not wait for one to take or release windows.
oxil_stage "windows tests" "$root/tests/common/run-on-own-display.sh" bash -c '
    set -e
    wineserver -p
    if ! wine wineboot --init > "$WINEPREFIX.boot.log" 2>&1; then
        cat "$WINEPREFIX.boot.log" >&2
        exit 1
    fi
    wine reg add "HKCU\Software\Wine\X11 Driver" /v Managed /d N /f > /dev/null
    status=0
    ctest --test-dir "$OXIL_WINDOWS_TEST_BUILD" --output-on-failure -j "$OXIL_WINDOWS_TEST_JOBS" -R "^(engine|e2e)\." || status=1
    # The core programs one at a time, after the plug-in tests: they all use the one
    # profile, whose settings file the plug-in reads too.
    ctest --test-dir "$OXIL_WINDOWS_TEST_BUILD" --output-on-failure -j 1 -R "$OXIL_WINDOWS_CORE_TESTS" || status=1
    exit $status
'
