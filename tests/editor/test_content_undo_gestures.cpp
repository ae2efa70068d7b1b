// Each gesture of the user on the panel is one undo step: a press with its moves and release, a
// double-click with the click that began it, a run of wheel ticks or of key presses on one
// control, a typed entry. The step starts before the gesture changes anything, and edits made
// before it stay in the step before it. Every gesture arrives as real input through the editor's
// window (mouse and wheel events of its peer, key presses to the focused component).

#include "ChoiceControl.h"
#include "DetailControl.h"
#include "EditorFixture.h"
#include "ParameterTables.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

namespace
{
enum class Gesture
{
    hostEdit,            // not the user's: an edit inside a change gesture, as a host makes it
    knobDrag,
    trackClick,
    trackPressThenMoves,
    cardAltClick,
    doubleClick,
    characterClick,
    choiceCardPick,
    toggleClick,
    wheelTicks,
    wheelTicksFlushing,  // the parameter tree flushes its pending edits after every tick
    wheelTicksAfterPause,
    wheelTicksAfterLeaving, // the pointer went over another control and came back
    arrowKeys,           // to the focused control
    arrowKeysAfterLeaving, // the focus went to the next control and came back (Tab, Shift-Tab)
    returnKey,           // to the focused control
    typedEntry           // the amount typed into a card's value box, then Return
};

struct Step
{
    Gesture gesture;
    const char* id = nullptr; // the parameter whose control takes the gesture
    float amount = 0.0f;      // a value (host edit), a number of ticks or keys, a point (fraction of the width)
};

Step hostEdit (const char* id, float value) { return { Gesture::hostEdit, id, value }; }
Step on (Gesture gesture, const char* id, float amount = 0.0f) { return { gesture, id, amount }; }

struct GestureCase
{
    const char* name;
    int group;                // the ADVANCED page whose cards the steps use; -1 for MAIN
    std::vector<Step> steps;  // each is one undo step; the first is the edit before the gesture
};

std::ostream& operator<< (std::ostream& out, const GestureCase& c)
{
    return out << c.name;
}

using ParameterSnapshot = std::array<float, parameterCount>;

// Notes every value change the host is told of, and whether it came inside a change gesture.
class HostGestureRecorder : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        ++changes;
        if (open.count (index) == 0)
            outsideGesture.insert (index);
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { open.insert (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { open.erase (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int changes = 0;
    std::set<int> outsideGesture;

private:
    std::multiset<int> open;
};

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

    void expectState (const ParameterSnapshot& expected, const juce::String& when)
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

    // The slider of a main control or of a card.
    juce::Slider& sliderFor (const char* id)
    {
        auto& p = content();
        const std::map<juce::String, juce::Slider*> mainSliders {
            { "warmth", &p.warmthSlider }, { "tone", &p.toneSlider }, { "mix", &p.mixSlider }, { "output", &p.outputSlider }
        };

        if (const auto found = mainSliders.find (id); found != mainSliders.end())
            return *found->second;

        auto* card = findCard (p.detailControls, id);
        if (card == nullptr)
            throw std::runtime_error (std::string ("no slider for ") + id);
        return card->getSlider();
    }

    juce::ComboBox& comboBoxFor (const char* id)
    {
        auto* card = findCard (content().choiceControls, id);
        if (card == nullptr)
            throw std::runtime_error (std::string ("no choice card for ") + id);
        return card->getComboBox();
    }

    // A point of a component at fractions of its width and height.
    static juce::Point<float> at (juce::Component& c, float fx, float fy)
    {
        return { fx * (float) c.getWidth(), fy * (float) c.getHeight() };
    }

    // A point on a slider's track, left of a card's value box.
    static juce::Point<float> onTrack (juce::Slider& slider, float fx)
    {
        const auto track = slider.getLocalBounds().withTrimmedRight (slider.getTextBoxWidth()).toFloat();
        return { track.getX() + fx * track.getWidth(), track.getCentreY() };
    }

    static size_t indexOf (const char* id)
    {
        for (int i = 0; i < parameterCount; ++i)
            if (juce::String (parameterIDs[i]) == id)
                return (size_t) i;
        throw std::runtime_error (std::string ("no parameter ") + id);
    }

    // Clicks a card's value box, which opens it for typing, and types the text key by key.
    void typeIntoValueBox (const char* id, const juce::String& text)
    {
        auto& slider = sliderFor (id);
        juce::Label* valueBox = nullptr;
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                valueBox = label;
        ASSERT_NE (valueBox, nullptr);

        clickOn (*valueBox);
        ASSERT_NE (valueBox->getCurrentTextEditor(), nullptr) << "a click on the value box opens it for typing";

        // The box opens with its text selected: typing replaces it.
        EXPECT_TRUE (typeText (text));
    }

    void waitForValue (const char* id, float changedFrom)
    {
        EXPECT_TRUE (runMessageLoopUntil ([&] { return rawValue (id) != changedFrom; })) << id << " did not change";
    }

    static bool aListIsOpen() { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }

    void perform (const Step& step)
    {
        auto& p = content();
        const int count = (int) step.amount;

        switch (step.gesture)
        {
            case Gesture::hostEdit:
                editInGesture (step.id, step.amount);
                break;
            case Gesture::knobDrag: // upward: the knob turns clockwise
            {
                auto& knob = p.warmthSlider;
                const auto centre = at (knob, 0.5f, 0.5f);
                dragThrough (knob, { centre, centre.translated (0.0f, -30.0f), centre.translated (0.0f, -70.0f) });
                break;
            }
            case Gesture::trackClick:
                dragThrough (sliderFor (step.id), { onTrack (sliderFor (step.id), step.amount) });
                break;
            case Gesture::trackPressThenMoves:
            {
                auto& slider = sliderFor (step.id);
                dragThrough (slider, { onTrack (slider, 0.3f), onTrack (slider, 0.5f), onTrack (slider, 0.7f) });
                break;
            }
            case Gesture::cardAltClick: // back to the default
            {
                auto& slider = sliderFor (step.id);
                dragThrough (slider, { onTrack (slider, 0.25f) }, juce::ModifierKeys (juce::ModifierKeys::altModifier));
                break;
            }
            case Gesture::doubleClick:
            {
                auto& slider = sliderFor (step.id);
                doubleClickOn (slider, onTrack (slider, step.amount));
                break;
            }
            case Gesture::characterClick:
                clickOn (p.characterButtons[2]);
                break;
            case Gesture::choiceCardPick:
            {
                // The press opens the list (a moment later, from the message loop); the pick arrives
                // from it later still, as the list sends it.
                auto& box = comboBoxFor (step.id);
                clickOn (box);
                EXPECT_TRUE (runMessageLoopUntil (aListIsOpen)) << "the press opens the list";
                EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
                EXPECT_TRUE (runPostedMessages()) << "the list's closing reaches the box";
                EXPECT_FALSE (aListIsOpen());
                const float before = rawValue (step.id);
                box.setSelectedItemIndex (4);
                waitForValue (step.id, before);
                break;
            }
            case Gesture::toggleClick:
                clickOn (p.motionButton);
                break;
            case Gesture::wheelTicksAfterPause:
                // A pause longer than a run waits for its next tick, with the editor's and the tree's
                // timers running; the time is the gesture's own, and a slow machine only lengthens it.
                runMessageLoop ((int) UndoStepBoundary::runPauseMs + 300);
                [[fallthrough]];
            case Gesture::wheelTicks:
            case Gesture::wheelTicksFlushing:
            case Gesture::wheelTicksAfterLeaving:
            {
                if (step.gesture == Gesture::wheelTicksAfterLeaving)
                    wheelOver (p.mixSlider, onTrack (p.mixSlider, 0.5f), 0);

                auto& slider = sliderFor (step.id);
                const bool flushing = step.gesture == Gesture::wheelTicksFlushing;
                wheelOver (slider, onTrack (slider, 0.5f), count, [&]
                {
                    if (flushing)
                        processor().parameters.copyState();
                });
                break;
            }
            case Gesture::arrowKeysAfterLeaving:
            {
                auto* focused = juce::Component::getCurrentlyFocusedComponent();
                EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::tabKey)));
                EXPECT_NE (juce::Component::getCurrentlyFocusedComponent(), focused);
                EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0)));
                EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), focused);
            }
                [[fallthrough]];
            case Gesture::arrowKeys:
            {
                auto& control = juce::String (step.id) == "lfoShape" ? static_cast<juce::Component&> (comboBoxFor (step.id))
                                                                     : sliderFor (step.id);
                ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), &control)
                    << "the click before gives the control the keyboard focus";
                const float before = rawValue (step.id);
                for (int i = 0; i < count; ++i)
                    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::rightKey)));
                waitForValue (step.id, before); // a combo box tells of its change a moment later
                break;
            }
            case Gesture::typedEntry:
            {
                const float before = rawValue (step.id);
                typeIntoValueBox (step.id, juce::String (step.amount));
                EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
                waitForValue (step.id, before); // the box takes its Return from the message loop
                EXPECT_FLOAT_EQ (rawValue (step.id), step.amount);
                break;
            }
            case Gesture::returnKey:
            {
                auto* focused = juce::Component::getCurrentlyFocusedComponent();
                ASSERT_NE (focused, nullptr);
                const float before = rawValue (step.id);
                EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
                waitForValue (step.id, before);
                break;
            }
        }
    }
};

const GestureCase gestureCases[] = {
    { "KnobDrag", -1, { hostEdit ("tone", 3.0f), on (Gesture::knobDrag, "warmth") } },
    { "ClickOnASliderTrack", -1, { hostEdit ("warmth", 50.0f), on (Gesture::trackClick, "mix", 0.3f) } },
    { "PressOnATrackThenMoves", -1, { hostEdit ("warmth", 50.0f), on (Gesture::trackPressThenMoves, "mix") } },
    { "AltClickOnACardSliderAfterAnEditOfIt", 0, { hostEdit ("drive", 70.0f), on (Gesture::cardAltClick, "drive") } },
    { "ClickOnACharacter", -1, { hostEdit ("warmth", 50.0f), on (Gesture::characterClick, "character") } },
    { "PickOnAChoiceCard", 5, { hostEdit ("lfoDepth", 20.0f), on (Gesture::choiceCardPick, "lfoShape") } },
    { "ClickOnAToggle", -1, { hostEdit ("warmth", 50.0f), on (Gesture::toggleClick, "motion") } },

    // A double-click resets; its first click, which moved the value to the pointer, goes with it.
    { "DoubleClickOnAMainSlider", -1, { hostEdit ("mix", 25.5f), on (Gesture::doubleClick, "mix", 0.5f) } },
    { "DoubleClickOnACardSlider", 0, { hostEdit ("drive", 70.0f), on (Gesture::doubleClick, "drive", 0.3f) } },

    // Wheel ticks in a row on one control are one step, whenever the tree records them.
    { "WheelTicksAfterADragElsewhere", -1, { on (Gesture::knobDrag, "warmth"), on (Gesture::wheelTicks, "tone", 5) } },
    { "TenWheelTicksWhileTheTreeFlushes", -1,
      { on (Gesture::knobDrag, "warmth"), on (Gesture::wheelTicksFlushing, "tone", 10) } },
    { "WheelTicksOnACardSlider", 0, { hostEdit ("warmth", 50.0f), on (Gesture::wheelTicksFlushing, "drive", 4) } },
    { "WheelRunPauseWheelRun", -1,
      { hostEdit ("warmth", 50.0f), on (Gesture::wheelTicks, "tone", 5), on (Gesture::wheelTicksAfterPause, "tone", 5) } },
    { "WheelRunLeaveAndComeBackWheelRun", -1,
      { hostEdit ("warmth", 50.0f), on (Gesture::wheelTicks, "tone", 3), on (Gesture::wheelTicksAfterLeaving, "tone", 3) } },
    { "WheelRunsOnTwoControls", -1,
      { hostEdit ("warmth", 50.0f), on (Gesture::wheelTicks, "tone", 3), on (Gesture::wheelTicks, "mix", -3) } },

    // Key presses in a row on the focused control are one step, apart from the click that focused it.
    { "ArrowKeysAfterTheClickThatFocusedTheSlider", -1,
      { on (Gesture::trackClick, "output", 0.8f), on (Gesture::arrowKeys, "output", 5) } },
    { "ArrowKeysFocusAwayAndBackArrowKeys", -1,
      { on (Gesture::trackClick, "output", 0.8f), on (Gesture::arrowKeys, "output", 2),
        on (Gesture::arrowKeysAfterLeaving, "output", 2) } },
    { "ArrowKeysOnAFocusedCardSlider", 0,
      { on (Gesture::trackClick, "drive", 0.2f), on (Gesture::arrowKeys, "drive", 3) } },
    { "ReturnOnAFocusedToggle", -1, { on (Gesture::toggleClick, "motion"), on (Gesture::returnKey, "motion") } },
    { "ArrowKeyOnAFocusedChoiceCard", 5,
      { on (Gesture::choiceCardPick, "lfoShape"), on (Gesture::arrowKeys, "lfoShape", 1) } },

    { "TypedEntryInACardsValueBox", 0, { hostEdit ("warmth", 50.0f), on (Gesture::typedEntry, "drive", 42.0f) } },
};
} // namespace

TEST_P (ContentUndoGestureTest, EachUndoTakesBackExactlyOneStep)
{
    const auto& c = GetParam();
    auto& p = content();
    editor().setAdvancedView (c.group >= 0);
    if (c.group >= 0)
        editor().selectModuleGroup (c.group);
    showOnDesktop();

    std::vector<ParameterSnapshot> states { snapshot() };

    for (size_t i = 0; i < c.steps.size(); ++i)
    {
        const auto& step = c.steps[i];
        const bool byUser = step.gesture != Gesture::hostEdit;

        HostGestureRecorder host;
        processor().addListener (&host);
        perform (step);
        processor().removeListener (&host);

        states.push_back (snapshot());
        ASSERT_NE (states.back(), states[states.size() - 2]) << "step " << i << " changes nothing";

        if (byUser)
        {
            EXPECT_GT (host.changes, 0) << "step " << i << ": the host hears of no change";
            EXPECT_TRUE (host.outsideGesture.empty()) << "step " << i << ": a change reached the host outside a change gesture";
        }
    }

    for (size_t undone = 1; undone < states.size(); ++undone)
    {
        p.refresh(); // as the editor's timer does: the undo button follows the history
        ASSERT_TRUE (p.undoButton.isShowing());
        clickOn (p.undoButton);
        expectState (states[states.size() - 1 - undone], "after " + juce::String ((int) undone) + " undo(s)");
    }
}

INSTANTIATE_TEST_SUITE_P (Gestures, ContentUndoGestureTest, ::testing::ValuesIn (gestureCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// A typed entry left open is committed by a click elsewhere, before the click's own step begins:
// the two are two steps.
TEST_F (ContentUndoGestureTest, AClickElsewhereCommitsATypedEntryAsAStepOfItsOwn)
{
    auto& p = content();
    editor().setAdvancedView (true);
    editor().selectModuleGroup (0);
    showOnDesktop();

    const auto original = snapshot();
    editInGesture ("warmth", 50.0f);
    const auto afterEdit = snapshot();

    typeIntoValueBox ("drive", "42");
    ASSERT_EQ (snapshot(), afterEdit) << "the entry is still open";

    clickOn (p.mixSlider);
    EXPECT_FLOAT_EQ (rawValue ("drive"), 42.0f);
    const auto afterClick = snapshot();
    ASSERT_NE (afterClick[indexOf ("mix")], afterEdit[indexOf ("mix")]);

    auto afterEntry = afterClick;
    afterEntry[indexOf ("mix")] = afterEdit[indexOf ("mix")];

    const ParameterSnapshot* const expectations[] = { &afterEntry, &afterEdit, &original };
    for (const auto* expected : expectations)
    {
        p.refresh();
        clickOn (p.undoButton);
        expectState (*expected, "after an undo");
    }
}

// Space stays with the host, whose transport it drives: a focused toggle does not take it, and
// the step of the click that focused the toggle stays whole.
TEST_F (ContentUndoGestureTest, SpaceOnAFocusedToggleIsLeftToTheHost)
{
    auto& p = content();
    showOnDesktop();

    const auto original = snapshot();
    clickOn (p.motionButton);
    const auto afterClick = snapshot();
    ASSERT_NE (afterClick, original);
    ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), &p.motionButton);

    HostGestureRecorder host;
    processor().addListener (&host);
    EXPECT_FALSE (pressKey (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (runPostedMessages()); // whatever the key set off (a button clicks a moment later)
    processor().removeListener (&host);
    EXPECT_EQ (host.changes, 0);
    expectState (afterClick, "after Space");

    // The tree records the click's change into the history on its own timer; then the undo
    // button follows the history, as the editor's timer makes it.
    EXPECT_TRUE (runMessageLoopUntil ([this] { return processor().undoManager.canUndo(); }))
        << "the click's change never reached the history";
    p.refresh();
    clickOn (p.undoButton);
    expectState (original, "after one undo");
}
