/*
 * Builds the plugin's main panel and wires every control to the processor. The constructor sets
 * the panel's own look, loads the logo, makes the grain texture, and configures each slider and
 * button. Most controls get a parameter attachment or a click handler that calls one of the
 * panel's action methods. It then creates the module cards and the scope, and finishes with
 * refresh and updateVisibility so the first paint shows the current state. setupSlider and
 * setupButton hold the setup steps the controls share. makeCards fills groupCards, which the
 * layout and visibility code later walk.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "ChoiceCodes.h"
#include "ChoiceControl.h"
#include "DetailControl.h"
#include "ParameterCards.h"

using Content = OxilAudioProcessorEditor::Content;

namespace
{
// Milliseconds the pointer must rest on a control before the tooltip window shows its tip.
constexpr int tooltipDelayMs = 600;
// The value is in radians (three quarters of pi), so the knob's arc covers 270 degrees in total.
constexpr float warmthArcHalfSweep = 2.3561945f; // 135 degrees either side of twelve o'clock
// Pixels of vertical drag that move the warmth knob across its whole range.
constexpr int warmthDragPixels = 260;

// A const char* given straight to juce::String is not read as UTF-8, so multi-byte glyphs must go
// through CharPointer_UTF8.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// One tip per character button, in the order the loop below uses as index k, from 0 to 2.
const char* const characterTips[3] = {
    "Velvet: rounded, soft-focus harmonics.",
    "Amber: gently forward, golden midrange.",
    "Haze: a darker tape veil with a little more drift."
};

// One tip per palette button, indexed by the same k as paletteNames.
const char* const paletteTips[3] = {
    "Sage: the original soft green palette.",
    "Olive: warm, muted olive tones.",
    "Smoke: a cinematic desaturated charcoal palette."
};
} // namespace

// UndoStepBoundary is a base, so it is built first, from the same parameter tree and undo manager
// the controls edit.
Content::Content (OxilAudioProcessor& processorToShow)
    : UndoStepBoundary (processorToShow.parameters, processorToShow.undoManager),
      processor (processorToShow),
      tooltipWindow (this, tooltipDelayMs)
{
    // Set before any child is added, so every child control inherits this look.
    setLookAndFeel (&look);
    setOpaque (true);

    logo = juce::ImageCache::getFromMemory (BinaryData::vornhalelogo_png, BinaryData::vornhalelogo_pngSize);
    makeGrain();

    setupSlider (warmthSlider, "Warmth", true, "warmth");
    warmthSlider.setRotaryParameters (-warmthArcHalfSweep, warmthArcHalfSweep, true);
    warmthSlider.setMouseDragSensitivity (warmthDragPixels);
    // A double-click puts the knob back to 35 in the parameter's units, which the tooltip shows as
    // 35%.
    warmthSlider.setDoubleClickReturnValue (true, 35.0);
    warmthSlider.setTooltip ("Warmth: scale the active colour, dynamics and texture modules together. "
                             "Drag up or down. Double-click: 35%.");

    setupSlider (toneSlider, "Tone", false, "tone");
    toneSlider.setDoubleClickReturnValue (true, 0.0);
    toneSlider.setTooltip ("Tone: gently shift the colour from darker to brighter. Double-click: neutral.");

    setupSlider (mixSlider, "Mix", false, "mix");
    mixSlider.setDoubleClickReturnValue (true, 100.0);
    mixSlider.setTooltip ("Dry / wet balance. Double-click: 100% wet.");

    setupSlider (outputSlider, "Output", false, "output");
    outputSlider.setDoubleClickReturnValue (true, 0.0);
    outputSlider.setTooltip ("Output level, in dB. Double-click: unity gain.");

    // These buttons do not toggle themselves. selectCharacter writes the parameter, and refresh
    // lights the button whose index matches it. The lit button therefore follows the parameter
    // even when a preset or the host changes it.
    for (int k = 0; k < 3; ++k)
    {
        auto& button = characterButtons[k];
        const auto text = juce::String (characterNames[k]).toUpperCase();
        button.setButtonText (text);
        button.setName (text + " character");
        // These buttons skip setupButton, so the role property and addAndMakeVisible are done here
        // by hand.
        button.getProperties().set (buttonRoleProperty, "character");
        button.setTooltip (characterTips[k]);
        button.setClickingTogglesState (false);
        button.onClick = [this, k] { selectCharacter (k); };
        addAndMakeVisible (button);
    }

    // With clicking toggling the state, the attachment carries each toggle to the "bypass"
    // parameter and back.
    setupButton (bypassButton, "Bypass", "power");
    bypassButton.setClickingTogglesState (true);
    bypassButton.setTooltip ("Bypass OXIL. The light dims when the effect is bypassed.");
    bypassAttachment = attachToParameter (processor.parameters, "bypass", bypassButton);

    setupButton (motionButton, "Tape motion", "motion");
    motionButton.setClickingTogglesState (true);
    motionButton.setTooltip ("Enable very subtle tape wow and flutter. The visual movement follows this switch.");
    motionAttachment = attachToParameter (processor.parameters, "motion", motionButton);

    // The two arrow buttons differ only in their glyph and the step passed to stepPreset, which is
    // -1 or +1.
    setupButton (previousPresetButton, "Previous preset", "arrow");
    previousPresetButton.setButtonText (utf8 ("\xe2\x80\xb9"));
    previousPresetButton.onClick = [this] { stepPreset (-1); };

    setupButton (nextPresetButton, "Next preset", "arrow");
    nextPresetButton.setButtonText (utf8 ("\xe2\x80\xba"));
    nextPresetButton.onClick = [this] { stepPreset (1); };

    setupButton (presetButton, "Choose preset", "preset");
    presetButton.onClick = [this] { showPresets(); };

    for (int k = 0; k < 3; ++k)
    {
        auto& button = paletteButtons[k];
        setupButton (button, juce::String (paletteNames[k]) + " palette", "palette");
        // The palette index is stored on the button itself, beside its role, for code that paints
        // it by index.
        button.getProperties().set (paletteIndexProperty, k);
        button.setTooltip (paletteTips[k]);
        button.onClick = [this, k] { selectPalette (k); };
    }

    // Tab 0 is MAIN and tab 1 is ADVANCED. showView treats only index 1 as the advanced view.
    for (int i = 0; i < 2; ++i)
    {
        const juce::String view = i == 0 ? "MAIN" : "ADVANCED";
        setupButton (viewTabs[i], "Show " + view, "tab");
        viewTabs[i].setButtonText (view);
        viewTabs[i].onClick = [this, i] { showView (i); };
    }

    // There is one tab per module group. selectGroup clamps the index before using it.
    for (int i = 0; i < moduleGroupCount; ++i)
    {
        const juce::String group (moduleGroupNames[i]);
        setupButton (groupTabs[i], group + " settings", "group");
        groupTabs[i].setButtonText (group.toUpperCase());
        groupTabs[i].onClick = [this, i] { selectGroup (i); };
    }

    // The cards must exist before refresh and updateVisibility at the end, which read groupCards.
    makeCards();

    // refresh and selectGroup dereference scope without a check, so it is created here, before
    // refresh runs.
    scope = std::make_unique<ModuleScope> (processor);
    addAndMakeVisible (*scope);

    // updateVisibility shows this button only in the advanced view with the Stereo group selected.
    setupButton (safetyButton, "Safety", "safety");
    safetyButton.setClickingTogglesState (true);
    safetyButton.setTooltip ("Sample-peak safety. Ceiling is applied after Output. This is not a true-peak limiter.");
    safetyAttachment = attachToParameter (processor.parameters, "safety", safetyButton);

    setupButton (interfaceButton, "Interface settings", "gear");
    interfaceButton.setTooltip ("Interface: window size, text size and the reverse size/text link.");
    interfaceButton.onClick = [this] { showInterfaceMenu(); };

    setupButton (gainMatchButton, "Gain match", "pill");
    gainMatchButton.setButtonText ("GAIN MATCH");
    gainMatchButton.setClickingTogglesState (true);
    gainMatchButton.setTooltip ("Keeps output loudness equal to the input (ITU-R BS.1770 K-weighted), "
                                "so you judge OXIL by its sound, not by level.");
    gainMatchAttachment = attachToParameter (processor.parameters, "gainMatch", gainMatchButton);

    setupButton (deltaButton, "Delta listen", "pill");
    deltaButton.setButtonText ("DELTA");
    deltaButton.setClickingTogglesState (true);
    deltaButton.setTooltip ("hear only what OXIL adds/removes");
    deltaAttachment = attachToParameter (processor.parameters, "delta", deltaButton);

    setupButton (undoButton, "Undo", "undo");
    undoButton.setTooltip ("Undo the last change.");
    undoButton.onClick = [this] { undoLastChange(); };

    setupButton (redoButton, "Redo", "redo");
    redoButton.setTooltip ("Redo.");
    redoButton.onClick = [this] { redoLastChange(); };

    // Slot j is the processor's abActive index. selectCompareSlot toggles only when j is not
    // already active.
    for (int j = 0; j < 2; ++j)
    {
        const juce::String slot = j == 0 ? "A" : "B";
        setupButton (slotButtons[j], "Compare slot " + slot, "ab");
        slotButtons[j].setButtonText (slot);
        slotButtons[j].setTooltip ("A/B compare: two independent settings slots. Click the other slot to switch; "
                                   "both are saved with the session.");
        slotButtons[j].onClick = [this, j] { selectCompareSlot (j); };
    }

    // The button's text is left for refresh, which writes it to match the active slot.
    setupButton (copySlotButton, "Copy compare slot", "pill");
    copySlotButton.setTooltip ("Copy the active slot into the other one.");
    copySlotButton.onClick = [this] { copyCompareSlot(); };

    setupButton (varyButton, "Vary", "pill");
    varyButton.setButtonText ("VARY");
    varyButton.setTooltip ("VARY: a musical variation of the current sound. Modules that are off stay off. "
                           "Undo to step back.");
    varyButton.onClick = [this] { varySound(); };

    // Every press inside the panel, on any child, closes the undo step before it; the sliders
    // report their gestures earlier themselves (UndoStepBoundary).
    addMouseListener (this, true);

    // The toggles, preset name and undo states are filled from the processor before the first
    // paint.
    refresh();
    updateVisibility();
}

// The destructor detaches the look from the panel.
Content::~Content()
{
    // The look is a member: nothing may still use it when it goes.
    setLookAndFeel (nullptr);
}

// The panel paints from the slider values, so every change triggers a repaint. The attachment is
// kept in sliderAttachments for as long as the panel lives.
void Content::setupSlider (juce::Slider& slider, const juce::String& name, bool rotary, const juce::String& parameterID)
{
    slider.setName (name);
    slider.setSliderStyle (rotary ? juce::Slider::RotaryVerticalDrag : juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setScrollWheelEnabled (true);
    slider.setWantsKeyboardFocus (true);
    slider.onValueChange = [this] { repaint(); };
    addAndMakeVisible (slider);
    sliderAttachments.push_back (attachToParameter (processor.parameters, parameterID, slider));
}

// This only names, tags and shows the button. Each caller adds its own click handler or parameter
// attachment.
void Content::setupButton (juce::TextButton& button, const juce::String& name, const juce::String& role)
{
    button.setName (name);
    button.getProperties().set (buttonRoleProperty, role);
    button.setWantsKeyboardFocus (true);
    addAndMakeVisible (button);
}

// Fills a 2080 by 1520 ARGB image with grey noise. Each pixel's level is random within a narrow
// band, at a low fixed alpha of 28 out of 255.
void Content::makeGrain()
{
    constexpr int width = 2 * 1040;
    constexpr int height = 2 * 760;
    constexpr juce::uint8 grainAlpha = 28;

    grain = juce::Image (juce::Image::ARGB, width, height, true);

    // A fixed seed: the texture is the same in every instance and on every run.
    juce::Random random (0x4F58494C);
    // Every pixel is written and none is read, so write-only access is enough.
    juce::Image::BitmapData pixels (grain, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // nextInt (33) returns 0 to 32, so the grey level v runs from 111 to 143.
            const auto v = (juce::uint8) (111 + random.nextInt (33));
            pixels.setPixelColour (x, y, juce::Colour (v, v, v, grainAlpha));
        }
}

// For each group, asks createCard for every control entry. A null card is skipped. A card of
// neither known type stays in its unique_ptr and is destroyed at the end of the iteration, without
// entering groupCards.
void Content::makeCards()
{
    for (int g = 0; g < moduleGroupCount; ++g)
    {
        for (const auto& entry : controlsForGroup (g))
        {
            auto card = createCard (processor, entry);

            if (card == nullptr)
                continue;

            juce::Component* added = nullptr;

            if (auto* detail = dynamic_cast<DetailControl*> (card.get()))
            {
                // The pointer is released from the unique_ptr and then stored in detailControls,
                // so the card is not destroyed when card goes out of scope.
                card.release();
                detailControls.emplace_back (detail);
                addAndMakeVisible (detail);
                // The card made its value box before it had a parent; rebuild it with our look.
                detail->sendLookAndFeelChange();
                added = detail;
            }
            else if (auto* choice = dynamic_cast<ChoiceControl*> (card.get()))
            {
                card.release();
                choiceControls.emplace_back (choice);
                addAndMakeVisible (choice);
                added = choice;
            }

            // Cards are appended in creation order, and that order is what resized turns into grid
            // positions.
            if (added != nullptr)
                groupCards[g].push_back (added);
        }
    }
}
