/*
 * Tests loadNeighbourPreset, which moves the processor one step forward or back. With a factory
 * preset active it steps through the factory list; with a user preset active it steps through the
 * saved preset files. Both lists wrap at their ends. The fixture saves user presets told apart by
 * warmth and reads the name after each step. The cases cover an active name with no file, a folder
 * emptied under an active user preset, and a check that each step is one undo transaction.
 */
#include "PluginProcessor.h"
#include "PresetStepping.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class PresetSteppingTest : public ProcessorFixture
{
protected:
    juce::File presetFile (const juce::String& name) const
    {
        return OxilAudioProcessor::getUserPresetFolder().getChildFile (name + ".oxilpreset");
    }

    // Saves presets whose warmth tells them apart, then leaves the factory list active.
    void saveUserPresets (std::initializer_list<const char*> names)
    {
        // Warmth goes 10, 20, 30 in save order, so "Lead 2" (saved second) must load 20.
        float warmth = 10.0f;
        for (const auto* name : names)
        {
            setPlainValue ("warmth", warmth);
            warmth += 10.0f;
            ASSERT_TRUE (processor().saveUserPreset (name));
        }
    }

    juce::String stepped (int step)
    {
        loadNeighbourPreset (processor(), step);
        return processor().getCurrentPresetName();
    }
};
} // namespace

TEST_F (PresetSteppingTest, FactoryListWrapsBothWays)
{
    const auto names = OxilAudioProcessor::getFactoryPresetNames();

    // Stepping back from index 0 lands on 61, the last factory index, and forward from 61 wraps to
    // 0.
    EXPECT_EQ (stepped (1), names[1]);
    EXPECT_EQ (processor().currentFactoryPreset.load(), 1);
    EXPECT_EQ (stepped (-1), names[0]);
    EXPECT_EQ (stepped (-1), names[61]);
    EXPECT_EQ (processor().currentFactoryPreset.load(), 61);
    EXPECT_EQ (stepped (1), names[0]);
    EXPECT_FALSE (processor().isPresetModified());

    // An edited sound steps from the preset it came from.
    processor().loadFactoryPreset (30);
    // The edit marks the sound modified, yet stepping still counts from 30 and gives 31.
    setPlainValue ("warmth", 1.0f);
    EXPECT_EQ (stepped (1), names[31]);
}

TEST_F (PresetSteppingTest, UserListIsSteppedInItsOwnOrderBothWays)
{
    // The saved order differs from the expected list order, which puts "bass" first and "Lead 2"
    // before "Lead 10".
    saveUserPresets ({ "Lead 10", "Lead 2", "bass" });
    // The list: bass, Lead 2, Lead 10. "bass" is active (saved last).
    ASSERT_EQ (processor().getCurrentPresetName(), "bass");

    EXPECT_EQ (stepped (1), "Lead 2");
    EXPECT_FLOAT_EQ (rawValue ("warmth"), 20.0f);
    EXPECT_EQ (stepped (1), "Lead 10");
    EXPECT_EQ (stepped (1), "bass");
    EXPECT_EQ (stepped (-1), "Lead 10");
    EXPECT_EQ (stepped (-1), "Lead 2");
    EXPECT_TRUE (processor().userPresetActive);
    EXPECT_EQ (processor().currentFactoryPreset.load(), 0);
}

TEST_F (PresetSteppingTest, ActiveNameWithoutAFileCountsAsTheFirst)
{
    saveUserPresets ({ "A", "B", "C", "Moved" });
    // Renaming "Moved" to a non-preset extension leaves the active name with no file. Stepping
    // forward from the list A, B, C then gives B, as if A were current.
    ASSERT_TRUE (presetFile ("Moved").moveFileTo (presetFile ("Moved").getSiblingFile ("elsewhere.txt")));
    ASSERT_EQ (processor().getCurrentPresetName(), "Moved");

    EXPECT_EQ (stepped (1), "B");

    ASSERT_TRUE (processor().saveUserPreset ("Gone"));
    ASSERT_TRUE (presetFile ("Gone").deleteFile());
    // The same rule makes the missing "Gone" stand at A, so stepping back wraps to C.
    EXPECT_EQ (stepped (-1), "C");
}

TEST_F (PresetSteppingTest, EmptiedFolderFallsBackToTheFactoryList)
{
    processor().loadFactoryPreset (20);
    saveUserPresets ({ "Only" });
    ASSERT_TRUE (presetFile ("Only").deleteFile());
    ASSERT_TRUE (processor().userPresetActive);

    // The factory index is kept as 20 through the user save, so the fallback lands on 21.
    EXPECT_EQ (stepped (1), OxilAudioProcessor::getFactoryPresetNames()[21]);
    EXPECT_FALSE (processor().userPresetActive);
}

TEST_F (PresetSteppingTest, EachStepIsOneUndoStep)
{
    auto& undo = processor().undoManager;
    const auto values = [this]
    {
        std::vector<float> v;
        for (int i = 0; i < OxilAudioProcessor::parameterCount; ++i)
            v.push_back (rawValue (parameterIDs[i]));
        return v;
    };

    saveUserPresets ({ "One", "Two" });
    undo.clearUndoHistory();

    // The user's own edit just before stepping stays an undo step of its own.
    undo.beginNewTransaction();
    setPlainValue ("tone", 40.0f);
    processor().parameters.copyState();

    std::vector<std::vector<float>> states { values() };
    const auto record = [&] { states.push_back (values()); };

    loadNeighbourPreset (processor(), -1);   // "Two" -> "One"
    record();
    loadNeighbourPreset (processor(), 1);    // -> "Two"
    record();
    processor().loadFactoryPreset (5);
    record();
    loadNeighbourPreset (processor(), 1);    // factory 5 -> 6
    record();
    loadNeighbourPreset (processor(), -1);   // -> 5
    record();
    ASSERT_EQ (processor().currentFactoryPreset.load(), 5);

    // Undoing from the last record backwards must restore each earlier state, within 1e-4 per
    // parameter.
    for (size_t i = states.size() - 1; i > 0; --i)
    {
        SCOPED_TRACE (i);
        ASSERT_TRUE (undo.undo());
        const auto now = values();
        for (size_t p = 0; p < now.size(); ++p)
            EXPECT_NEAR (now[p], states[i - 1][p], 1.0e-4f) << parameterIDs[p];
    }

    // One undo more than the steps reverts the tone edit, which is left as its own step.
    ASSERT_TRUE (undo.undo()); // the edit itself
    EXPECT_NE (rawValue ("tone"), 40.0f);
}
