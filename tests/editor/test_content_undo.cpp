// Undo and redo from the panel: the buttons follow the processor's history, and every mouse
// press inside the panel except on undo and redo closes the undo step before it.

#include "EditorFixture.h"

#include <gtest/gtest.h>

namespace
{
class ContentUndoTest : public EditorFixture
{
protected:
    // What time does while the window shows: the parameter tree's own timer records pending
    // edits into the history, and the editor's timer makes the buttons follow it.
    void tick()
    {
        processor().parameters.copyState();
        content().refresh();
    }
};
} // namespace

TEST_F (ContentUndoTest, FreshEditorHasNothingToUndoOrRedo)
{
    auto& p = content();
    EXPECT_FALSE (p.undoButton.isEnabled());
    EXPECT_FALSE (p.redoButton.isEnabled());
}

TEST_F (ContentUndoTest, PresetLoadCanBeUndoneAndRedone)
{
    auto& p = content();
    showOnDesktop();
    const float warmthBefore = rawValue ("warmth");

    processor().loadFactoryPreset (7);
    const float warmthOfPreset = rawValue ("warmth");
    ASSERT_NE (warmthOfPreset, warmthBefore);
    tick();
    EXPECT_TRUE (p.undoButton.isEnabled());
    EXPECT_FALSE (p.redoButton.isEnabled());

    clickOn (p.undoButton);
    EXPECT_FLOAT_EQ (rawValue ("warmth"), warmthBefore);
    EXPECT_FALSE (p.undoButton.isEnabled()); // the click refreshed the buttons itself
    EXPECT_TRUE (p.redoButton.isEnabled());

    clickOn (p.redoButton);
    EXPECT_FLOAT_EQ (rawValue ("warmth"), warmthOfPreset);
    EXPECT_TRUE (p.undoButton.isEnabled());
    EXPECT_FALSE (p.redoButton.isEnabled());
}

TEST_F (ContentUndoTest, PressElsewhereSeparatesTwoEdits)
{
    auto& p = content();
    showOnDesktop();

    editInGesture ("warmth", 50.0f);
    const float mixBeforePress = rawValue ("mix");
    clickOn (p.mixSlider); // a press on anything but undo and redo; this one also moves mix
    ASSERT_NE (rawValue ("mix"), mixBeforePress);
    editInGesture ("warmth", 60.0f);
    tick();

    // The press starts the step: its own change and the edit after it go back together.
    clickOn (p.undoButton);
    EXPECT_FLOAT_EQ (rawValue ("warmth"), 50.0f);
    EXPECT_FLOAT_EQ (rawValue ("mix"), mixBeforePress);
    tick();
    clickOn (p.undoButton);
    EXPECT_FLOAT_EQ (rawValue ("warmth"), 35.0f);
    EXPECT_FLOAT_EQ (rawValue ("mix"), mixBeforePress);
}

TEST_F (ContentUndoTest, EditsWithoutAPressInBetweenAreOneStep)
{
    auto& p = content();
    showOnDesktop();

    clickOn (p.mixSlider);
    editInGesture ("warmth", 50.0f);
    editInGesture ("tone", 3.0f);
    tick();

    clickOn (p.undoButton);
    EXPECT_FLOAT_EQ (rawValue ("warmth"), 35.0f);
    EXPECT_FLOAT_EQ (rawValue ("tone"), 0.0f);
}

TEST_F (ContentUndoTest, UndoAndRedoWalkThroughTheHistory)
{
    auto& p = content();
    showOnDesktop();

    // Three edits, each after a press of its own. The presses are apart, so that they do not
    // make a double-click (whose clicks are one gesture).
    const auto& mix = p.mixSlider;
    for (const float warmth : { 40.0f, 50.0f, 60.0f })
    {
        const float x = (float) mix.getWidth() * (warmth - 30.0f) / 40.0f;
        dragThrough (p.mixSlider, { { x, 0.5f * (float) mix.getHeight() } });
        editInGesture ("warmth", warmth);
    }

    tick();

    for (const float expected : { 50.0f, 40.0f, 35.0f })
    {
        clickOn (p.undoButton);
        EXPECT_FLOAT_EQ (rawValue ("warmth"), expected);
    }

    for (const float expected : { 40.0f, 50.0f, 60.0f })
    {
        clickOn (p.redoButton);
        EXPECT_FLOAT_EQ (rawValue ("warmth"), expected);
    }
}

TEST_F (ContentUndoTest, PressOnUndoOrRedoLeavesTheStepOpen)
{
    auto& p = content();
    auto& history = processor().undoManager;

    const auto pressOn = [&] (juce::Component& component)
    {
        const auto centre = component.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), centre,
                                      juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f,
                                      0.0f, 0.0f, &component, &component, now, centre, now, 1, false);
        p.mouseDown (press);
    };

    history.beginNewTransaction();
    editInGesture ("warmth", 55.0f);
    processor().parameters.copyState(); // the tree records the edit
    ASSERT_GT (history.getNumActionsInCurrentTransaction(), 0);

    pressOn (p.undoButton);
    pressOn (p.redoButton);
    EXPECT_GT (history.getNumActionsInCurrentTransaction(), 0);

    // Any other press, even on a control that changes nothing, closes it.
    pressOn (p.interfaceButton);
    EXPECT_EQ (history.getNumActionsInCurrentTransaction(), 0);
}
