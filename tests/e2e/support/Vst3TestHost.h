#pragma once

// What the end-to-end tests share: a temporary home folder, so the plug-in's settings
// file and presets never touch the real one, and the path of the built bundle.

#include <juce_core/juce_core.h>

class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

private:
    juce::File folder;
};

// The bundle folder from the build, or any path inside it (such as the module's own
// folder); OXIL_VST3_BUNDLE in the environment points elsewhere.
juce::File findBundle();
