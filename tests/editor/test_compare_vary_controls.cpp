/*
 * Tests the A/B compare slots and the VARY button through clicks on the editor shown on the
 * desktop. values() takes a snapshot of every parameter's raw value in parameterIDs order, so two
 * sounds can be compared with ==. edit() makes a change the way a user would, so it lands in its
 * own undo step. The tests check which clicks change the sound, what the copy button reads, and
 * that each slot switch and each VARY is a single undoable step.
 */
#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class CompareVaryControlsTest : public EditorFixture
{
protected:
    // Every test here clicks, so the panel is put on the desktop right after the base setup.
    void SetUp() override
    {
        EditorFixture::SetUp();
        showOnDesktop();
    }

    // The snapshot follows parameterIDs order, so an index into it matches an index into
    // parameterIDs.
    std::vector<float> values()
    {
        std::vector<float> v;
        for (int i = 0; i < OxilAudioProcessor::parameterCount; ++i)
            v.push_back (rawValue (parameterIDs[i]));
        return v;
    }

    // An edit as the user makes it: a press opens a new undo step, then the change.
    void edit (const char* id, float value)
    {
        processor().undoManager.beginNewTransaction();
        setPlainValue (id, value);
        processor().parameters.copyState();
    }

    juce::String copyText() { return content().copySlotButton.getButtonText(); }
};

// The two texts the copy button is expected to show. aToB is checked while A is active and bToA
// while B is; both are built from UTF-8 bytes.
const juce::String aToB = juce::String (juce::CharPointer_UTF8 ("A\xe2\x86\x92" "B"));
const juce::String bToA = juce::String (juce::CharPointer_UTF8 ("B\xe2\x86\x92" "A"));

// IDs that VARY may move; the test requires at least one of them to differ from the starting
// snapshot.
const char* const alwaysVaried[] = { "warmth", "tone", "drive", "driveFocus", "lowGain", "midGain", "midFreq", "highGain",
                                     "threshold", "attack", "release", "ottTime", "ottUp", "resFocus", "airFreq", "width" };
} // namespace

TEST_F (CompareVaryControlsTest, TheActiveSlotDoesNothingAndTheOtherSwitches)
{
    auto& slotA = content().slotButtons[0];
    auto& slotB = content().slotButtons[1];
    const auto original = values();

    // Clicking the slot that is already active leaves the values alone and records no undo step.
    clickOn (slotA);
    EXPECT_EQ (processor().abActive, 0);
    EXPECT_EQ (values(), original);
    EXPECT_TRUE (slotA.getToggleState());
    EXPECT_FALSE (slotB.getToggleState());
    EXPECT_FALSE (processor().undoManager.canUndo());

    // The first switch keeps the sound: B starts as a copy of A.
    clickOn (slotB);
    EXPECT_EQ (processor().abActive, 1);
    EXPECT_EQ (values(), original);
    EXPECT_FALSE (slotA.getToggleState());
    EXPECT_TRUE (slotB.getToggleState());
    EXPECT_EQ (copyText(), bToA);

    edit ("warmth", 71.0f);
    const auto soundOfB = values();

    clickOn (slotB); // already active: nothing
    EXPECT_EQ (values(), soundOfB);
    EXPECT_EQ (processor().abActive, 1);

    // Switching back gives A's stored sound, without the warmth edit made in B, and the copy text
    // turns back to aToB.
    clickOn (slotA);
    EXPECT_EQ (processor().abActive, 0);
    EXPECT_EQ (values(), original);
    EXPECT_TRUE (slotA.getToggleState());
    EXPECT_EQ (copyText(), aToB);

    clickOn (slotB);
    EXPECT_EQ (values(), soundOfB);

    // Each switch is one undo step.
    EXPECT_EQ (processor().undoManager.getUndoDescription(), "A/B");
    // Undoing the last switch returns to A's values.
    ASSERT_TRUE (processor().undoManager.undo());
    EXPECT_EQ (values(), original);
}

TEST_F (CompareVaryControlsTest, CopyMakesBothSlotsHoldTheLiveSound)
{
    edit ("drive", 63.0f);
    const auto live = values();

    // A is active, so the copy goes from A into B and the text stays aToB.
    clickOn (content().copySlotButton);
    EXPECT_EQ (copyText(), aToB);

    clickOn (content().slotButtons[1]);
    EXPECT_EQ (processor().abActive, 1);
    EXPECT_EQ (values(), live);
    clickOn (content().slotButtons[0]);
    EXPECT_EQ (values(), live);
}

TEST_F (CompareVaryControlsTest, VaryIsOneUndoStepThatMovesAlwaysVariedParameters)
{
    auto& undo = processor().undoManager;
    const auto start = values();

    // Matches each ID against parameterIDs by string and compares exact floats; an ID that is not
    // in parameterIDs counts nothing.
    const auto movedAlwaysVaried = [&] (const std::vector<float>& now)
    {
        int moved = 0;
        for (const auto* id : alwaysVaried)
            for (int i = 0; i < OxilAudioProcessor::parameterCount; ++i)
                if (juce::String (parameterIDs[i]) == id && now[(size_t) i] != start[(size_t) i])
                    ++moved;
        return moved;
    };

    clickOn (content().varyButton);
    const auto first = values();
    EXPECT_GE (movedAlwaysVaried (first), 1);
    EXPECT_EQ (undo.getUndoDescription(), "Vary");

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (values(), start);
    // Once the undo is done nothing is left to undo, so VARY pushed exactly one step.
    EXPECT_FALSE (undo.canUndo());

    // A fresh seed on every click: the same start gives another variation.
    clickOn (content().varyButton);
    const auto second = values();
    EXPECT_GE (movedAlwaysVaried (second), 1);
    // This passes only if the second variation differs from the first in at least one parameter,
    // since both start from the same snapshot.
    EXPECT_NE (second, first);

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (values(), start);
}
