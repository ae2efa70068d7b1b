/*
 * Builds one parameter card: a horizontal slider with a typed value box, tied to a processor
 * parameter, plus the card frame and title painted behind it. Both constructors fill the const
 * fields from a spec row and then call setup, which styles the slider, attaches it and only then
 * swaps in formatValue and parseValue as its text conversions. setTextScale resizes the value box
 * to the editor's text scale. paint applies the OxilLook text scale when that look is in use. The
 * driveFocus card also draws a hint in its title row, but only when hintFits says it clears the
 * title.
 */
#include "DetailControl.h"

#include "OxilLook.h"
#include "Palette.h"
#include "ParameterCards.h"
#include "ParameterTables.h"
#include "PluginProcessor.h"
#include "TextScaling.h"
#include "TypedNumber.h"
#include "UserPresetFiles.h"

#include <cmath>
#include <limits>

namespace
{
// Hint size and kerning are shared by hintFits, which measures the hint, and drawCard, which draws
// it, so the fit test matches what is painted.
constexpr float hintHeight = 8.0f;
constexpr float hintKerning = 0.08f;
} // namespace

// Rows of this kind never get a plus sign or the drive-focus hint.
DetailControl::DetailControl (OxilAudioProcessor& processor, const ParameterSpec& row)
    : paramID (row.id),
      label (row.name),
      unit (row.unit),
      defaultValue (row.defaultValue),
      showsPlusSign (false),
      isDriveFocus (false)
{
    setup (processor);
}

// A plus sign is shown only for percent units whose range goes below zero. For example, a value of
// 25 on a -100..100 % range reads "+25%".
DetailControl::DetailControl (OxilAudioProcessor& processor, const ModulationParameterSpec& row)
    : paramID (row.id),
      label (row.name),
      unit (row.unit),
      defaultValue (row.defaultValue),
      showsPlusSign (unit == "%" && row.minValue < 0.0f),
      isDriveFocus (paramID == "driveFocus")
{
    setup (processor);
}

DetailControl::~DetailControl() = default;

void DetailControl::setup (OxilAudioProcessor& processor)
{
    setName (paramID + " detail card");
    slider.setName (paramID + " detail");
    slider.setComponentID (paramID);

    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, defaultValueBoxWidth, valueBoxHeight);
    slider.setTextBoxIsEditable (true);

    slider.setColour (juce::Slider::textBoxTextColourId, paper);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, paper.withAlpha (0.035f));
    slider.setColour (juce::Slider::textBoxOutlineColourId, paper.withAlpha (0.075f));
    slider.setColour (juce::Slider::textBoxHighlightColourId, sage.withAlpha (0.25f));

    slider.setMouseDragSensitivity (350);

    // Plain drags follow the mouse; Shift switches to a slow velocity drag for fine control.
    slider.setVelocityModeParameters (0.45, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
    // Velocity mode starts off. The last argument above lets Shift swap into it for the length of
    // a drag.
    slider.setVelocityBasedMode (false);

    // Besides double-clicking, a single click with Alt held also returns the slider to the row's
    // default value.
    slider.setDoubleClickReturnValue (true, (double) defaultValue, juce::ModifierKeys::altModifier);
    slider.setWantsKeyboardFocus (true);

    // attachToParameter returns null for an ID the tree lacks, and the slider then stays
    // unattached.
    attachment = attachToParameter (processor.parameters, paramID, slider);

    // The attachment installs the parameter's own text conversions; ours replace them.
    slider.textFromValueFunction = [this] (double value) { return formatValue (value); };
    slider.valueFromTextFunction = [this] (const juce::String& text) { return parseValue (text); };

    slider.setTooltip (label + ": click the value to type. Hold Shift while dragging for fine control. "
                               "Double-click resets this control.");

    // Re-renders the box with formatValue now. Otherwise it would keep the attachment's text until
    // the value next moves.
    slider.updateText();
    addAndMakeVisible (slider);
}

void DetailControl::paint (juce::Graphics& g)
{
    // With an OxilLook, its textScale holds only for the duration of drawCard. The early return
    // keeps the card from being drawn twice.
    if (auto* look = dynamic_cast<OxilLook*> (&getLookAndFeel()))
    {
        const ScopedTextScale scope (look->textScale);
        drawCard (g);
        return;
    }

    drawCard (g);
}

void DetailControl::resized()
{
    slider.setBounds (cardControlBounds (getWidth()));
}

int DetailControl::valueBoxWidthFor (float textScale) noexcept
{
    // The default width of 80 scales with the text scale, then clamps: 1.25 gives 100, 0.5 gives
    // 40 and is raised to 56, and 2.0 gives 160 and is cut to 150.
    return juce::jlimit (56, 150, (int) (textScale * (float) defaultValueBoxWidth));
}

void DetailControl::setTextScale (float scale)
{
    const int width = valueBoxWidthFor (scale);

    // Changing the style rebuilds the value box, so only do it when the width really changes.
    if (width != slider.getTextBoxWidth())
    {
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, width, valueBoxHeight);
        slider.updateText();
    }

    // Layout and repaint run on every call, even when the box width stays the same, so the title
    // redraws at the new scale.
    slider.setBounds (cardControlBounds (getWidth()));
    repaint();
}

juce::String DetailControl::formatValue (double value) const
{
    // Frequencies of 1000 and above switch to kHz and return before the zero snapping below. For
    // example, 1500 gives "1.50 kHz" and 12000 gives "12.0 kHz".
    if (unit == "Hz" && value >= 1000.0)
        return juce::String (value / 1000.0, value < 10000.0 ? 2 : 1) + " kHz";

    // dB, ratios and milliseconds under 10 get one decimal place, and everything else gets none.
    // For example, 4.56 ms reads "4.6 ms" and 120 ms reads "120 ms".
    const bool onePlace = unit == "dB" || unit == ":1" || (unit == "ms" && value < 10.0);
    const int places = onePlace ? 1 : 0;

    // No "-0.0 dB" and no tiny negative percentages.
    if (std::abs (value) < 0.05)
        value = 0.0;

    // The plus sign is tested after snapping, so 0.03 shows as "0%" with no sign.
    const juce::String sign = showsPlusSign && value > 0.05 ? "+" : "";
    // Percent and ratio units attach directly to the number ("50%", "4.0:1"); other units get a
    // space ("-3.0 dB").
    const juce::String separator = unit == "%" || unit == ":1" ? "" : " ";

    return sign + juce::String (value, places) + separator + unit;
}

double DetailControl::parseValue (const juce::String& text) const
{
    const auto trimmed = text.trim();

    // The number the text starts with, whatever follows it ("-12-3" is -12), read by the checked
    // reader, not JUCE's: its exponent arithmetic overflows on text such as "1e99999999999".
    // Text without a number reads as 0; a number no slider can hold keeps the current value.
    auto value = parseStoredNumber (leadingNumber (trimmed)).value_or (0.0);

    // Text such as "1e39" reads as a number beyond float range, so the box snaps back to the
    // slider's current value.
    if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
        return slider.getValue();

    // A k or K anywhere in a Hz entry multiplies it: "1.5k" becomes 1500 and "2 kHz" becomes 2000.
    if (unit == "Hz" && trimmed.containsAnyOf ("kK"))
        value *= 1000.0;

    return value;
}

juce::String DetailControl::driveFocusHint()
{
    // The two marks between the words are given as UTF-8 byte sequences, so the text does not
    // depend on how the source file is encoded.
    return juce::String ("PUNCH ") + juce::String (juce::CharPointer_UTF8 ("\xe2\x97\x82")) + " "
         + juce::String (juce::CharPointer_UTF8 ("\xe2\x96\xb8")) + " TAIL";
}

bool DetailControl::hintFits() const
{
    const float scale = currentTextScale;
    const float titleWidth = measureTextWidth (makeFont (cardTitleHeight * scale, juce::Font::plain, 0.0f), label);
    const float hintWidth = measureTextWidth (makeFont (hintHeight * scale, juce::Font::plain, hintKerning),
                                              driveFocusHint());

    // The 28 px is the 14 px inset on each side, the same as the hint rectangle in drawCard. The
    // hint fits only if the title and hint widths together fit inside it.
    return (float) getWidth() - 28.0f >= titleWidth + hintWidth;
}

void DetailControl::drawCard (juce::Graphics& g)
{
    drawCardFrame (g, getLocalBounds(), label);

    // When it does not fit, the hint is left out entirely rather than clipped against the title.
    if (isDriveFocus && hintFits())
        drawScaledText (g, driveFocusHint(), { 14.0f, 7.0f, (float) getWidth() - 28.0f, 18.0f }, hintHeight,
                        paper.withAlpha (0.45f), juce::Justification::centredRight, hintKerning, juce::Font::plain);
}
