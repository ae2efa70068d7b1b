// One mouse gesture on the panel is one undo step: the step starts before the pressed control
// changes anything, holds the whole gesture, and the edit made before the press stays in the
// step before it. Every gesture arrives as real mouse input through the editor's window.

#include "ChoiceControl.h"
#include "DetailControl.h"
#include "EditorFixture.h"
#include "ParameterTables.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>
#include <ostream>

namespace
{
enum class Gesture
{
    knobDrag,
    trackClick,
    trackPressThenMoves,
    cardAltClick,
    characterClick,
    choiceCardPick,
    toggleClick
};

struct GestureCase
{
    const char* name;
    Gesture gesture;
    const char* earlierID;   // the edit made before the press, as a host makes it
    float earlierValue;
    const char* gestureID;   // the parameter the gesture changes
};

std::ostream& operator<< (std::ostream& out, const GestureCase& c)
{
    return out << c.name;
}

using ParameterSnapshot = std::array<float, parameterCount>;

class ContentUndoGestureTest : public EditorFixture,
                               public ::testing::WithParamInterface<GestureCase>
{
protected:
    ParameterSnapshot snapshot()
    {
        ParameterSnapshot values {};
        for (int i = 0; i < parameterCount; ++i)
            values[(size_t) i] = rawValue (parameterIDs[i]);
        return values;
    }

    void expectState (const ParameterSnapshot& expected, const char* when)
    {
        const auto now = snapshot();
        for (int i = 0; i < parameterCount; ++i)
            EXPECT_FLOAT_EQ (now[(size_t) i], expected[(size_t) i]) << parameterIDs[i] << " " << when;
    }

    template <typename Card>
    static Card* findCard (std::vector<std::unique_ptr<Card>>& cards, const char* id)
    {
        for (auto& card : cards)
            if (card->getParameterID() == id)
                return card.get();
        return nullptr;
    }

    static size_t indexOf (const char* id)
    {
        for (int i = 0; i < parameterCount; ++i)
            if (juce::String (parameterIDs[i]) == id)
                return (size_t) i;
        return 0;
    }

    // A point of a component at fractions of its width and height.
    static juce::Point<float> at (juce::Component& c, float fx, float fy)
    {
        return { fx * (float) c.getWidth(), fy * (float) c.getHeight() };
    }

    void perform (Gesture gesture)
    {
        auto& p = content();

        switch (gesture)
        {
            case Gesture::knobDrag: // upward: the knob turns clockwise
            {
                auto& knob = p.warmthSlider;
                const auto centre = at (knob, 0.5f, 0.5f);
                dragThrough (knob, { centre, centre.translated (0.0f, -30.0f), centre.translated (0.0f, -70.0f) });
                break;
            }
            case Gesture::trackClick:
                dragThrough (p.mixSlider, { at (p.mixSlider, 0.3f, 0.5f) });
                break;
            case Gesture::trackPressThenMoves:
                dragThrough (p.mixSlider, { at (p.mixSlider, 0.3f, 0.5f), at (p.mixSlider, 0.5f, 0.5f),
                                            at (p.mixSlider, 0.7f, 0.5f) });
                break;
            case Gesture::cardAltClick: // back to the default, left of the value box
            {
                auto* card = findCard (p.detailControls, "drive");
                ASSERT_NE (card, nullptr);
                auto& slider = card->getSlider();
                dragThrough (slider, { at (slider, 0.25f, 0.5f) }, juce::ModifierKeys (juce::ModifierKeys::altModifier));
                break;
            }
            case Gesture::characterClick:
                clickOn (p.characterButtons[2]);
                break;
            case Gesture::choiceCardPick:
            {
                // The press opens the list; the pick arrives from it later, as the list sends it.
                auto* card = findCard (p.choiceControls, "lfoShape");
                ASSERT_NE (card, nullptr);
                auto& box = card->getComboBox();
                clickOn (box);
                runMessageLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; },
                                     2000);
                juce::PopupMenu::dismissAllActiveMenus();
                runMessageLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
                box.setSelectedItemIndex (4);
                runMessageLoopUntil ([this] { return rawValue ("lfoShape") == 4.0f; });
                break;
            }
            case Gesture::toggleClick:
                clickOn (p.motionButton);
                break;
        }
    }
};

const GestureCase gestureCases[] = {
    { "KnobDrag", Gesture::knobDrag, "tone", 3.0f, "warmth" },
    { "ClickOnASliderTrack", Gesture::trackClick, "warmth", 50.0f, "mix" },
    { "PressOnATrackThenMoves", Gesture::trackPressThenMoves, "warmth", 50.0f, "mix" },
    { "AltClickOnACardSliderAfterAnEditOfIt", Gesture::cardAltClick, "drive", 70.0f, "drive" },
    { "ClickOnACharacter", Gesture::characterClick, "warmth", 50.0f, "character" },
    { "PickOnAChoiceCard", Gesture::choiceCardPick, "lfoDepth", 20.0f, "lfoShape" },
    { "ClickOnAToggle", Gesture::toggleClick, "warmth", 50.0f, "motion" },
};
} // namespace

TEST_P (ContentUndoGestureTest, OneUndoTakesBackTheWholeGestureAndTheNextTheEarlierEdit)
{
    const auto& c = GetParam();
    auto& p = content();
    editor().setAdvancedView (c.gesture == Gesture::cardAltClick || c.gesture == Gesture::choiceCardPick);
    if (c.gesture == Gesture::choiceCardPick)
        editor().selectModuleGroup (5);
    showOnDesktop();

    const auto original = snapshot();
    editInGesture (c.earlierID, c.earlierValue);
    const auto afterEdit = snapshot();
    ASSERT_NE (afterEdit, original) << "the earlier edit changes nothing";

    perform (c.gesture);
    const auto afterGesture = snapshot();
    const auto index = indexOf (c.gestureID);
    ASSERT_NE (afterGesture[index], afterEdit[index]) << "the gesture changes nothing";

    p.refresh(); // as the editor's timer does: the undo button follows the history
    ASSERT_TRUE (p.undoButton.isShowing());
    clickOn (p.undoButton);
    expectState (afterEdit, "after one undo");

    p.refresh();
    clickOn (p.undoButton);
    expectState (original, "after two undos");
}

INSTANTIATE_TEST_SUITE_P (Gestures, ContentUndoGestureTest, ::testing::ValuesIn (gestureCases),
                          [] (const auto& info) { return std::string (info.param.name); });
