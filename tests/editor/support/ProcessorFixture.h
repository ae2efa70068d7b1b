#pragma once

#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>

// A processor whose settings, presets and trash live under a fresh temporary home folder.
class ProcessorFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    OxilAudioProcessor& processor() { return *ownedProcessor; }

    // Sets a parameter by its plain value through the host path (gesture-free, notifying).
    void setPlainValue (const char* id, float value);
    // The same inside a change gesture, as a host or a drag edits between presses.
    void editInGesture (const char* id, float value);
    float rawValue (const char* id);

    const juce::File& homeFolder() const noexcept { return home; }

private:
    juce::File home;
    juce::String previousHome;
    bool hadHome = false;
    juce::String previousConfigHome;
    bool hadConfigHome = false;
    std::unique_ptr<OxilAudioProcessor> ownedProcessor;
};
