// What the panel copies from the processor on each refresh, the smoothing of its readouts,
// and what the character and palette buttons do.

#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Builds a String from UTF-8 bytes, the form in which the table's copy-button texts are written.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// One row of the refresh table: a setup applied to the processor, then what each control must show
// after one refresh. A character of -1 means the expected button is whichever one the loaded
// preset's own character selects.
struct RefreshRow
{
    const char* label;
    std::function<void (OxilAudioProcessor&)> setUp;
    const char* safetyText;
    int character;
    int palette;
    int presetIndex;   // the factory preset whose name the preset button shows
    bool modified;     // " *" after the name
    bool canUndo, canRedo;
    int activeSlot;
    const char* copyText;
};

// GoogleTest finds this function by name to print a row in test output; printing only the label
// keeps that output short.
void PrintTo (const RefreshRow& row, std::ostream* out)
{
    *out << row.label;
}

// Converts a plain value to the parameter's 0 to 1 range, then sets it through
// setValueNotifyingHost so that listeners hear it as an edit.
void setPlain (OxilAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A palette change leaves the modified mark off, while safety and character edits set it. Loading
// preset 5 enables undo. Undoing the load brings character 0 back and enables redo, yet the button
// still names preset 5, now with the mark. Toggling to slot B swaps the order in which the copy
// button names the slots.
const RefreshRow refreshRows[] = {
    { "defaults", [] (OxilAudioProcessor&) {},
      "SAFETY ON", 0, 0, 0, false, false, false, 0, "A\xe2\x86\x92" "B" },
    { "safety off", [] (OxilAudioProcessor& p) { setPlain (p, "safety", 0.0f); },
      "SAFETY OFF", 0, 0, 0, true, false, false, 0, "A\xe2\x86\x92" "B" },
    { "Haze", [] (OxilAudioProcessor& p) { setPlain (p, "character", 2.0f); },
      "SAFETY ON", 2, 0, 0, true, false, false, 0, "A\xe2\x86\x92" "B" },
    { "Smoke palette", [] (OxilAudioProcessor& p) { setPlain (p, "palette", 2.0f); },
      "SAFETY ON", 0, 2, 0, false, false, false, 0, "A\xe2\x86\x92" "B" },
    { "preset 5 loaded", [] (OxilAudioProcessor& p) { p.loadFactoryPreset (5); },
      "SAFETY ON", -1, 0, 5, false, true, false, 0, "A\xe2\x86\x92" "B" },
    { "preset 5 then an edit", [] (OxilAudioProcessor& p) { p.loadFactoryPreset (5); setPlain (p, "drive", 99.0f); },
      "SAFETY ON", -1, 0, 5, true, true, false, 0, "A\xe2\x86\x92" "B" },
    { "preset 5 undone", [] (OxilAudioProcessor& p) { p.loadFactoryPreset (5); p.undoManager.undo(); },
      "SAFETY ON", 0, 0, 5, true, false, true, 0, "A\xe2\x86\x92" "B" },
    { "slot B active", [] (OxilAudioProcessor& p) { p.toggleCompareSlot(); },
      "SAFETY ON", 0, 0, 0, false, false, false, 1, "B\xe2\x86\x92" "A" },
};

class ContentRefreshTable : public EditorFixture, public ::testing::WithParamInterface<RefreshRow>
{
};

class ContentRefreshTest : public EditorFixture
{
};

// A see-through child of the panel far from every control: it is painted only when the panel
// (or this corner of it) is repainted.
struct PaintCounter : public juce::Component
{
    PaintCounter() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics&) override { ++paints; }
    int paints = 0;
};
} // namespace

TEST_P (ContentRefreshTable, ControlsShowTheProcessorState)
{
    const auto& row = GetParam();
    auto& p = content();
    // setUp changes only the processor; the controls catch up on refresh, which the test calls
    // directly instead of waiting for the timer.
    row.setUp (processor());
    p.refresh();

    // For preset rows the expected character is whatever the preset set, read back as a raw value.
    const int character = row.character >= 0 ? row.character : (int) rawValue ("character");
    // Rows that load nothing expect the name of factory preset 0, which the defaults row shows
    // without the mark.
    const auto name = OxilAudioProcessor::getFactoryPresetNames()[row.presetIndex];

    EXPECT_EQ (p.safetyButton.getButtonText(), juce::String (row.safetyText));

    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ (p.characterButtons[k].getToggleState(), k == character) << k;
        EXPECT_EQ (p.paletteButtons[k].getToggleState(), k == row.palette) << k;
    }

    EXPECT_EQ (p.look.selectedPalette, row.palette);
    EXPECT_EQ (p.presetButton.getButtonText(), row.modified ? name + " *" : name);
    EXPECT_EQ (p.undoButton.isEnabled(), row.canUndo);
    EXPECT_EQ (p.redoButton.isEnabled(), row.canRedo);
    EXPECT_EQ (p.slotButtons[0].getToggleState(), row.activeSlot == 0);
    EXPECT_EQ (p.slotButtons[1].getToggleState(), row.activeSlot == 1);
    EXPECT_EQ (p.copySlotButton.getButtonText(), utf8 (row.copyText));
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so a label such as
// preset 5 loaded becomes preset5loaded.
INSTANTIATE_TEST_SUITE_P (States, ContentRefreshTable, ::testing::ValuesIn (refreshRows),
                          [] (const auto& info)
                          {
                              return juce::String (info.param.label).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString();
                          });

TEST_F (ContentRefreshTest, ModifiedMarkComesAndGoesWithTheEdit)
{
    auto& p = content();
    processor().loadFactoryPreset (3);
    const auto name = OxilAudioProcessor::getFactoryPresetNames()[3];
    const float drive = rawValue ("drive");

    p.refresh();
    EXPECT_EQ (p.presetButton.getButtonText(), name);
    // Moves drive to whichever of 10 and 90 lies on the far side of 50 from the preset's value, so
    // the edit always changes it.
    setPlainValue ("drive", drive > 50.0f ? 10.0f : 90.0f);
    p.refresh();
    EXPECT_EQ (p.presetButton.getButtonText(), name + " *");
    // The mark clears as soon as drive matches the preset again, with no undo involved.
    setPlainValue ("drive", drive);
    p.refresh();
    EXPECT_EQ (p.presetButton.getButtonText(), name);
}

TEST_F (ContentRefreshTest, PeakHoldsJumpUpAndDecay)
{
    auto& p = content();
    const float levels[] = { 0.5f, 0.0f, 0.0f, 0.8f, 0.2f };
    // Each refresh the hold becomes the larger of the new peak and the old hold times 0.94: 0.5,
    // then 0.47 while the level is 0, then 0.4418, a jump to 0.8, and then 0.752 because 0.2 is
    // below it.
    const float holds[] = { 0.5f, 0.47f, 0.47f * 0.94f, 0.8f, 0.8f * 0.94f };

    for (size_t i = 0; i < std::size (levels); ++i)
    {
        processor().inputPeak.store (levels[i]);
        // The output peak is half the input peak, which checks that the second hold runs the same
        // rule on its own peak.
        processor().outputPeak.store (levels[i] * 0.5f);
        p.refresh();
        EXPECT_NEAR (p.inputPeakHold, holds[i], 1e-6f) << i;
        EXPECT_NEAR (p.outputPeakHold, holds[i] * 0.5f, 1e-6f) << i;
    }
}

TEST_F (ContentRefreshTest, ImpactMovesAQuarterOfTheWayEachRefresh)
{
    auto& p = content();
    EXPECT_FLOAT_EQ (p.smoothedImpact, 0.0f);
    processor().loudnessImpactDb.store (4.0f);

    // Each refresh adds a quarter of the gap to the target of 4: 0 → 1 → 1.75 → 2.3125.
    for (const float expected : { 1.0f, 1.75f, 2.3125f })
    {
        p.refresh();
        EXPECT_FLOAT_EQ (p.smoothedImpact, expected);
    }

    processor().loudnessImpactDb.store (-2.3125f);
    p.refresh();
    // Toward -2.3125 the gap is -4.625, so one refresh lands at 1.15625.
    EXPECT_FLOAT_EQ (p.smoothedImpact, 2.3125f - 4.625f * 0.25f);
}

TEST_F (ContentRefreshTest, CharacterAndPaletteButtonsSetTheirParameterInOneGesture)
{
    struct GestureLog : public juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { events.add ("value"); }
        void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }
        juce::StringArray events;
    };

    auto& p = content();

    for (const char* id : { "character", "palette" })
    {
        SCOPED_TRACE (id);
        auto* parameter = processor().parameters.getParameter (id);
        GestureLog log;
        parameter->addListener (&log);

        // Both button sets are arrays of three; the pointer selects the set that drives this
        // parameter.
        auto* buttons = juce::String (id) == "character" ? p.characterButtons : p.paletteButtons;
        // A click does not toggle the button, so only the parameter decides which button is lit.
        EXPECT_FALSE (buttons[2].getClickingTogglesState());
        // onClick is called directly, without a mouse press, so the only begin, value and end seen
        // are the handler's own.
        buttons[2].onClick();

        // Removed before the log goes out of scope, so the parameter keeps no pointer to it.
        parameter->removeListener (&log);
        EXPECT_EQ (log.events.joinIntoString (" "), juce::String ("begin value end"));
        EXPECT_EQ ((int) rawValue (id), 2);

        // The toggle states come from the refresh the click ran.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (buttons[k].getToggleState(), k == 2) << k;
    }

    EXPECT_EQ (p.look.selectedPalette, 2);
}

TEST_F (ContentRefreshTest, CharacterAndPaletteClicksRepaintThePanel)
{
    auto& p = content();
    PaintCounter counter;
    p.addAndMakeVisible (counter);
    // Placed low at the left edge, 8 by 8, so that only a repaint reaching that corner counts.
    counter.setBounds (20, 740, 8, 8);

    showOnDesktop();
    // Zeroed before the freeze, so the wait below sees a paint that came after it.
    counter.paints = 0;
    editor().freezeMotionTime (0.0); // the timer's own repaints stop
    // The repaint of the freeze reaches the window with every one asked for before it: from here
    // on the counter counts only what the clicks ask for.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return counter.paints > 0; }));

    // Each click picks a value different from the current one: character 1, palette 1, then
    // character 2.
    for (auto* button : { &p.characterButtons[1], &p.paletteButtons[1], &p.characterButtons[2] })
    {
        SCOPED_TRACE (button->getName().toStdString());
        counter.paints = 0;
        clickOn (*button);
        // The halo colour follows character and palette, so the whole panel is drawn again.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return counter.paints > 0; }));
    }

    // The panel does not own the counter, which is destroyed with this scope, so it is detached
    // first.
    p.removeChildComponent (&counter);
}
