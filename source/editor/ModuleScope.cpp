/*
 * Paints the ADVANCED visualiser. paint sets the text scale, then drawScope draws the body, the
 * page title and the warmth readout, and hands the inner area to the page for the clamped page
 * index. The accent colour is worked out on every paint from the palette, bypass, warmth and
 * character parameters. The static history helpers shift or fill the fixed arrays that the panel
 * feeds.
 */
#include "ModuleScope.h"

#include "ChoiceCodes.h"
#include "DisplayNumbers.h"
#include "OxilLook.h"
#include "Palette.h"
#include "ParameterReaders.h"
#include "ScopeDrawing.h"
#include "TextScaling.h"

#include <algorithm>

ModuleScope::ModuleScope (OxilAudioProcessor& processorToShow)
    : processor (processorToShow)
{
}

ModuleScope::~ModuleScope() = default;

void ModuleScope::paint (juce::Graphics& g)
{
    // Frame and page texts follow the editor's text scale.
    const ScopedTextScale scale (textScaleOf (*this));
    drawScope (g);
}

void ModuleScope::pushHistory (float (&history)[historyLength], float value) noexcept
{
    // Shifts everything left by one: the oldest value drops out and the newest goes last. For
    // example, [a, b, c] pushed with d becomes [b, c, d].
    std::copy (history + 1, history + historyLength, history);
    history[historyLength - 1] = value;
}

void ModuleScope::fillHistory (float (&history)[historyLength], float value) noexcept
{
    // Sets every entry to the same value, so a history drawn from it is flat.
    std::fill (history, history + historyLength, value);
}

juce::Colour ModuleScope::accentColour() const
{
    const int palette = parameterChoice (processor, "palette", 0);
    const bool bypassed = parameterValue (processor, "bypass", 0.0f) > 0.5f;
    // Bypass forces an amount of 0. Otherwise the warmth percentage becomes 0..1; for example, 35
    // gives 0.35.
    const float amount = bypassed ? 0.0f
                                  : clampedFinite (parameterValue (processor, "warmth", 0.0f) * 0.01f, 0.0f, 1.0f);
    const int character = parameterChoice (processor, "character", 0);

    return warmedAccentColour (palette, amount, character);
}

juce::String ModuleScope::pageTitle (int pageIndex)
{
    static const char* const titles[moduleGroupCount] = {
        "SATURATION / TONE SHAPING",
        "COMPRESSOR",
        "3-BAND UPWARD + DOWNWARD",
        "DYNAMIC RESONANCE SUPPRESSION / AIR",
        "STEREO WIDTH / WOW & FLUTTER / HISS / CEILING",
        "LFO / ENVELOPE / DRIVE FOCUS"
    };

    // The index is clamped: page −1 shows the first title and 9 shows the last.
    return titles[juce::jlimit (0, moduleGroupCount - 1, pageIndex)];
}

void ModuleScope::drawScope (juce::Graphics& g)
{
    const float x = 0.5f;
    const float y = 0.5f;
    // Inset by half a pixel so the 0.8 px outline stays inside the component; jmax keeps a
    // zero-sized component from getting a negative body.
    const float w = juce::jmax (0.0f, (float) getWidth() - 1.0f);
    const float h = juce::jmax (0.0f, (float) getHeight() - 1.0f);
    const juce::Rectangle<float> body (x, y, w, h);
    constexpr float corner = 14.0f;

    g.setColour (paper.withAlpha (0.025f));
    // A faint paper wash first, then a translucent dark diagonal gradient over the same rounded
    // body.
    g.fillRoundedRectangle (body, corner);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0d1712).withAlpha (0.55f), x, y,
                                             juce::Colour (0xff08100c).withAlpha (0.85f), x + w, y + h, false));
    g.fillRoundedRectangle (body, corner);

    g.setColour (paper.withAlpha (0.06f));
    g.drawRoundedRectangle (body, corner, 0.8f);

    const auto accent = accentColour();
    // Clamping means any out-of-range page still draws a page: high values reach the default case.
    const int shownPage = juce::jlimit (0, moduleGroupCount - 1, page);
    // Between 16 px margins, the title takes 60 % of the width and the warmth readout the other 40
    // %.
    const float textWidth = w - 32.0f;

    drawScaledText (g, pageTitle (shownPage), { x + 16.0f, y + 5.0f, textWidth * 0.6f, 17.0f }, 8.5f,
                    moss, juce::Justification::centredLeft, 0.14f, juce::Font::plain);

    // The readout shows the rounded warmth even while bypassed, although the accent then ignores
    // it.
    const int warmth = roundedInt (parameterValue (processor, "warmth", 0.0f));
    drawScaledText (g, "WARMTH  " + juce::String (warmth) + "%",
                    { x + 16.0f + textWidth * 0.6f, y + 5.0f, textWidth * 0.4f, 17.0f }, 9.0f,
                    accent.withAlpha (0.85f), juce::Justification::centredRight, 0.1f, juce::Font::plain);

    // The pages draw below the 30 px title band, with 18 px sides and a 14 px bottom margin.
    const juce::Rectangle<float> inner (x + 18.0f, y + 30.0f, w - 36.0f, h - 44.0f);

    switch (shownPage)
    {
        case 0:  drawDrivePage (g, inner, accent); break;
        case 1:  drawCompPage (g, inner, accent); break;
        // The multiband page takes no accent; it uses palette colours only.
        case 2:  drawMultibandPage (g, inner); break;
        case 3:  drawClarityPage (g, inner, accent); break;
        case 4:  drawStereoPage (g, inner, accent); break;
        default: drawModPage (g, inner, accent); break;
    }
}

void ModuleScope::drawGridLines (juce::Graphics& g, juce::Rectangle<float> area, int rows, int columns)
{
    drawScopeGrid (g, area, rows, columns);
}
