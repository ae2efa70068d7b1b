#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Shows a folder in the desktop's file browser. Replaceable, so that tests and
// other callers can watch or redirect the request; returns true when the
// browser was started.
using FolderOpener = std::function<bool (const juce::File& folder)>;

// The default opener. Starts the file browser directly with the folder as one
// argument, never through a shell, so no character of the path can run as a
// command. Each opener reaps the browser launchers it started once they exit.
FolderOpener makeFileBrowserOpener();
