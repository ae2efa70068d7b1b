// What the panel holds: every control by name with its role, text, tooltip and parameter,
// the cards of each module group, the fixed grain texture and the default values.

#include "ChoiceCodes.h"
#include "ChoiceControl.h"
#include "DetailControl.h"
#include "EditorFixture.h"
#include "OxilLook.h"

#include <gtest/gtest.h>

namespace
{
// Reads the bytes as UTF-8, so a multi-byte sequence in the table becomes one character and not
// several.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// Looks only at direct children of parent and returns the first child with that name, or nullptr;
// a duplicate name would hide the later component.
juce::Component* findByName (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;

    return nullptr;
}

// One expected control. The name finds the component, the role is compared with
// buttonRoleProperty, the text is checked only on text buttons, and the parameter drives the
// binding test.
struct ControlRow
{
    const char* name;
    const char* role;      // "" for the sliders
    const char* text;      // UTF-8; nullptr where refresh sets it
    const char* tooltip;   // "" for none
    const char* parameter; // "" for none
};

// Rows with an empty parameter are skipped by the binding test. Rows whose text is nullptr have
// that text checked separately, at the processor's defaults.
const ControlRow controlRows[] = {
    { "Warmth", "", "", "Warmth: scale the active colour, dynamics and texture modules together. Drag up or down. Double-click: 35%.", "warmth" },
    { "Tone", "", "", "Tone: gently shift the colour from darker to brighter. Double-click: neutral.", "tone" },
    { "Mix", "", "", "Dry / wet balance. Double-click: 100% wet.", "mix" },
    { "Output", "", "", "Output level, in dB. Double-click: unity gain.", "output" },
    { "VELVET character", "character", "VELVET", "Velvet: rounded, soft-focus harmonics.", "" },
    { "AMBER character", "character", "AMBER", "Amber: gently forward, golden midrange.", "" },
    { "HAZE character", "character", "HAZE", "Haze: a darker tape veil with a little more drift.", "" },
    { "Sage palette", "palette", "", "Sage: the original soft green palette.", "" },
    { "Olive palette", "palette", "", "Olive: warm, muted olive tones.", "" },
    { "Smoke palette", "palette", "", "Smoke: a cinematic desaturated charcoal palette.", "" },
    { "Bypass", "power", "", "Bypass OXIL. The light dims when the effect is bypassed.", "bypass" },
    { "Tape motion", "motion", "", "Enable very subtle tape wow and flutter. The visual movement follows this switch.", "motion" },
    { "Previous preset", "arrow", "\xe2\x80\xb9", "", "" },
    { "Next preset", "arrow", "\xe2\x80\xba", "", "" },
    { "Choose preset", "preset", nullptr, "", "" },
    { "Safety", "safety", nullptr, "Sample-peak safety. Ceiling is applied after Output. This is not a true-peak limiter.", "safety" },
    { "Interface settings", "gear", "", "Interface: window size, text size and the reverse size/text link.", "" },
    { "Gain match", "pill", "GAIN MATCH", "Keeps output loudness equal to the input (ITU-R BS.1770 K-weighted), so you judge OXIL by its sound, not by level.", "gainMatch" },
    { "Delta listen", "pill", "DELTA", "hear only what OXIL adds/removes", "delta" },
    { "Undo", "undo", "", "Undo the last change.", "" },
    { "Redo", "redo", "", "Redo.", "" },
    { "Compare slot A", "ab", "A", "A/B compare: two independent settings slots. Click the other slot to switch; both are saved with the session.", "" },
    { "Compare slot B", "ab", "B", "A/B compare: two independent settings slots. Click the other slot to switch; both are saved with the session.", "" },
    { "Copy compare slot", "pill", nullptr, "Copy the active slot into the other one.", "" },
    { "Vary", "pill", "VARY", "VARY: a musical variation of the current sound. Modules that are off stay off. Undo to step back.", "" },
    { "Show MAIN", "tab", "MAIN", "", "" },
    { "Show ADVANCED", "tab", "ADVANCED", "", "" },
    { "Drive settings", "group", "DRIVE", "", "" },
    { "Comp settings", "group", "COMP", "", "" },
    { "Multiband settings", "group", "MULTIBAND", "", "" },
    { "Clarity settings", "group", "CLARITY", "", "" },
    { "Stereo settings", "group", "STEREO", "", "" },
    { "Mod settings", "group", "MOD", "", "" },
};

class ContentInventoryTest : public EditorFixture
{
};
} // namespace

TEST_F (ContentInventoryTest, EveryControlHasItsNameRoleTextAndTooltip)
{
    auto& panel = content();

    for (const auto& row : controlRows)
    {
        SCOPED_TRACE (row.name);
        auto* component = findByName (panel, row.name);
        // An ASSERT failure returns from the whole test, so the rows after it go unchecked; the
        // trace names the row that failed.
        ASSERT_NE (component, nullptr);

        // Every listed control has to be a SettableTooltipClient; an empty tooltip in the table
        // means the control must report an empty tooltip.
        auto* tooltipClient = dynamic_cast<juce::SettableTooltipClient*> (component);
        ASSERT_NE (tooltipClient, nullptr);
        EXPECT_EQ (tooltipClient->getTooltip(), juce::String (row.tooltip));
        // A missing property gives a void var, which converts to an empty string and so matches
        // the empty role of the sliders.
        EXPECT_EQ (component->getProperties()[buttonRoleProperty].toString(), juce::String (row.role));

        if (auto* button = dynamic_cast<juce::TextButton*> (component))
        {
            if (row.text != nullptr)
            {
                EXPECT_EQ (button->getButtonText(), utf8 (row.text));
            }
        }
        else
        {
            // Any control that is not a TextButton has to be a Slider.
            EXPECT_NE (dynamic_cast<juce::Slider*> (component), nullptr);
        }
    }

    // Each palette button carries its own index, 0 to 2, as a property.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ ((int) panel.paletteButtons[k].getProperties()[paletteIndexProperty], k);

    // Texts that refresh fills in, at the processor's defaults.
    EXPECT_EQ (panel.safetyButton.getButtonText(), juce::String ("SAFETY ON"));
    EXPECT_EQ (panel.copySlotButton.getButtonText(), utf8 ("A\xe2\x86\x92" "B"));
    // The preset button's text follows the processor's current preset name.
    EXPECT_EQ (panel.presetButton.getButtonText(), processor().getCurrentPresetName());
}

TEST_F (ContentInventoryTest, SwitchesAndMainSlidersAreBoundToTheirParameters)
{
    auto& panel = content();

    for (const auto& row : controlRows)
    {
        // An empty parameter string starts with its terminating zero; those rows are skipped.
        if (*row.parameter == 0)
            continue;

        SCOPED_TRACE (row.name);
        auto* component = findByName (panel, row.name);
        ASSERT_NE (component, nullptr);
        auto* parameter = processor().parameters.getParameter (row.parameter);
        ASSERT_NE (parameter, nullptr);

        if (auto* button = dynamic_cast<juce::Button*> (component))
        {
            // A bound button toggles itself on click, so a click flips it.
            EXPECT_TRUE (button->getClickingTogglesState());

            // Going true, false, true checks that the button follows the parameter in both
            // directions, starting each time from the opposite state.
            for (const bool on : { true, false, true })
            {
                parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
                EXPECT_EQ (button->getToggleState(), on);
            }

            // And the other way: a click (delivered from the message loop) writes the parameter.
            parameter->setValueNotifyingHost (0.0f);
            ASSERT_FALSE (button->getToggleState());
            button->triggerClick();
            // The wait ends once the raw value passes 0.5, the midpoint between off and on.
            EXPECT_TRUE (runMessageLoopUntil ([&] { return rawValue (row.parameter) > 0.5f; }));
        }
        else if (auto* slider = dynamic_cast<juce::Slider*> (component))
        {
            // The tolerance is 0.1% of the parameter's span; for a range of 0 to 100 that is 0.1.
            const auto range = processor().parameters.getParameterRange (row.parameter);
            const float value = range.convertFrom0to1 (0.3f);
            // The parameter is set to normalised 0.3, and the slider has to show the matching
            // plain value: on a linear range of 0 to 100, that is 30.
            parameter->setValueNotifyingHost (0.3f);
            EXPECT_NEAR (slider->getValue(), value, 1e-3 * (range.end - range.start));

            // The notification is synchronous, so the parameter is written before the next line
            // reads it back.
            slider->setValue (range.convertFrom0to1 (0.7f), juce::sendNotificationSync);
            EXPECT_NEAR (rawValue (row.parameter), range.convertFrom0to1 (0.7f), 1e-3 * (range.end - range.start));
        }
    }
}

TEST_F (ContentInventoryTest, SlidersHaveTheirStylesAndDoubleClickValues)
{
    auto& panel = content();

    struct Row { juce::Slider* slider; juce::Slider::SliderStyle style; double doubleClick; };
    const Row rows[] = {
        { &panel.warmthSlider, juce::Slider::RotaryVerticalDrag, 35.0 },
        { &panel.toneSlider, juce::Slider::LinearHorizontal, 0.0 },
        { &panel.mixSlider, juce::Slider::LinearHorizontal, 100.0 },
        { &panel.outputSlider, juce::Slider::LinearHorizontal, 0.0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.slider->getName());
        EXPECT_EQ (row.slider->getSliderStyle(), row.style);
        EXPECT_EQ (row.slider->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_TRUE (row.slider->isDoubleClickReturnEnabled());
        EXPECT_DOUBLE_EQ (row.slider->getDoubleClickReturnValue(), row.doubleClick);
        EXPECT_TRUE (row.slider->isScrollWheelEnabled());
    }

    const auto rotary = panel.warmthSlider.getRotaryParameters();
    // The start and end angles are equal and opposite, and stopAtEnd means a drag past either end
    // does not wrap round.
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, -2.3561945f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, 2.3561945f);
    EXPECT_TRUE (rotary.stopAtEnd);
}

TEST_F (ContentInventoryTest, CardsOfEveryGroupExistAndAreAttached)
{
    auto& panel = content();
    // The expected card counts per group, in group order. They add up to 39, which equals the 35
    // detail cards plus the 4 choice cards counted below.
    const size_t expectedCounts[moduleGroupCount] = { 6, 6, 6, 8, 4, 9 };

    for (int g = 0; g < moduleGroupCount; ++g)
        EXPECT_EQ (panel.groupCards[g].size(), expectedCounts[g]) << moduleGroupNames[g];

    EXPECT_EQ (panel.detailControls.size(), 35u);
    EXPECT_EQ (panel.choiceControls.size(), 4u);

    // Every card is a child of the panel and shows its parameter's value, shown or not.
    for (auto& card : panel.detailControls)
    {
        SCOPED_TRACE (card->getParameterID());
        EXPECT_EQ (card->getParentComponent(), &panel);
        auto* parameter = processor().parameters.getParameter (card->getParameterID());
        ASSERT_NE (parameter, nullptr);
        parameter->setValueNotifyingHost (0.25f);
        // valueToProportionOfLength uses the slider's own mapping, so normalised 0.25 should read
        // as a quarter of the way along whatever the skew, within 0.01.
        EXPECT_NEAR (card->getSlider().valueToProportionOfLength (card->getSlider().getValue()), 0.25, 0.01);
    }

    for (auto& card : panel.choiceControls)
    {
        SCOPED_TRACE (card->getParameterID());
        EXPECT_EQ (card->getParentComponent(), &panel);
        auto* parameter = processor().parameters.getParameter (card->getParameterID());
        ASSERT_NE (parameter, nullptr);
        // The plain value 2 is converted through the parameter itself, so this holds for any
        // number of choices; a zero-based item index of 2 means the third choice.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (2.0f));
        EXPECT_EQ (card->getComboBox().getSelectedItemIndex(), 2);
    }
}

TEST_F (ContentInventoryTest, GrainIsTheSameInEveryInstance)
{
    const auto first = content().grain;
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getWidth(), 2080);
    EXPECT_EQ (first.getHeight(), 1520);

    // The first two pixels, stored the way the image stores them (premultiplied).
    juce::Random random (0x4F58494C);
    juce::Image expected (juce::Image::ARGB, 2, 1, true);
    for (int x = 0; x < 2; ++x)
    {
        const auto grey = (juce::uint8) (111 + random.nextInt (33));
        // Writing through a 2 x 1 ARGB image puts the expected pixels through the same storage as
        // the grain.
        expected.setPixelAt (x, 0, juce::Colour (grey, grey, grey, (juce::uint8) 28));
    }

    for (int x = 0; x < 2; ++x)
        EXPECT_EQ (first.getPixelAt (x, 0), expected.getPixelAt (x, 0));

    // A second editor on the same processor has to build an identical grain. The sampled points
    // are two corners, a point on the right edge and one point inside.
    OxilAudioProcessorEditor other (processor());
    const auto& second = other.getContent().grain;

    for (const auto& point : { juce::Point<int> (0, 0), juce::Point<int> (2079, 0), juce::Point<int> (1000, 777),
                               juce::Point<int> (2079, 1519) })
        EXPECT_EQ (first.getPixelAt (point.x, point.y), second.getPixelAt (point.x, point.y));
}

TEST_F (ContentInventoryTest, PanelStartsInMainWithDriveAndEveryPressReachesIt)
{
    auto& panel = content();
    EXPECT_FALSE (panel.advancedView);
    EXPECT_EQ (panel.selectedGroup, 0);
    EXPECT_EQ (panel.scope->page, 0);
    EXPECT_EQ (panel.scope->motionTime, 0.0);
    EXPECT_TRUE (panel.isOpaque());
    EXPECT_TRUE (panel.logo.isValid());
    EXPECT_EQ (&panel.getLookAndFeel(), &panel.look);
    EXPECT_EQ (&panel.groupCards[3].front()->getLookAndFeel(), &panel.look);

    // A click on a card's slider, deep inside the panel, closes the undo step before it.
    editor().setAdvancedView (true);
    editor().selectModuleGroup (1);
    showOnDesktop();

    // The front card of group 1 has to be a DetailControl for its slider to be clicked.
    auto* card = dynamic_cast<DetailControl*> (panel.groupCards[1].front());
    ASSERT_NE (card, nullptr);

    // This edit opens no transaction. The card click then starts a new step, so a single undo
    // takes warmth from 70 back to 60.
    setPlainValue ("warmth", 60.0f);
    clickOn (card->getSlider());
    setPlainValue ("warmth", 70.0f);
    panel.refresh(); // as the timer does: the undo button becomes enabled
    clickOn (panel.undoButton);
    EXPECT_NEAR (rawValue ("warmth"), 60.0f, 0.01f);
}
