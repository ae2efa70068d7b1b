#pragma once

// Helpers for the preset, compare, Vary, undo and host-state tests.

#include "PluginProcessor.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

// A processor in a temporary home folder (settings, presets and trash live
// there), with a message manager for the parameter tree.
class PresetProcessorTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const char* id)
    {
        auto* p = processor.parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // Sets a plain value the way an editor control does, outside any named step.
    void set (const char* id, float plainValue)
    {
        auto& p = parameter (id);
        p.beginChangeGesture();
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
        p.endChangeGesture();
    }

    float get (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    std::array<float, 50> values()
    {
        std::array<float, 50> result {};
        for (int i = 0; i < 50; ++i)
            result[(size_t) i] = get (parameterIDs[i]);
        return result;
    }

    // A user edit as the editor makes it: a press starts a new transaction.
    void pressAndSet (const char* id, float plainValue)
    {
        processor.undoManager.beginNewTransaction();
        set (id, plainValue);
        processor.parameters.copyState(); // what the tree's timer would do
    }

    juce::File presetFolder() const { return OxilAudioProcessor::getUserPresetFolder(); }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    ScopedTestHome home;
    OxilAudioProcessor processor;
};

// Index of a parameter ID in host order.
inline int indexOf (const juce::String& id)
{
    for (int i = 0; i < 50; ++i)
        if (id == parameterIDs[i])
            return i;
    return -1;
}

// Expects two value sets equal within a small tolerance, naming the first differing parameter.
inline void expectSameValues (const std::array<float, 50>& actual, const std::array<float, 50>& expected,
                              const char* context, float tolerance = 1.0e-3f)
{
    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR (actual[(size_t) i], expected[(size_t) i], tolerance) << context << ": " << parameterIDs[i];
}
