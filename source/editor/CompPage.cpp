/*
 * Draws the compressor page. The left side shows a static transfer curve with the threshold and a
 * live level dot. The right side shows scrolling gain-reduction and input histories.
 * compressorLawFor turns the settings into a threshold, ratio and makeup, and outputFor places
 * both the curve and the dot. plotAndTraceOf splits the area the same way in drawCompPage and
 * compTracesFor, so the traces line up with the grid and labels drawn around them.
 */
#include "CompPage.h"

#include "DisplayNumbers.h"
#include "Halo.h"
#include "Palette.h"
#include "PanelReadouts.h"

#include <cmath>

float CompressorLaw::outputFor (float inputDb) const noexcept
{
    // Above the threshold, the excess is divided by the ratio. Threshold -20, ratio 4 and input -8
    // give -20 + 12/4 = -17.
    const auto compressed = inputDb <= threshold ? inputDb : threshold + (inputDb - threshold) / ratio;
    // Makeup is added, then the result is capped at 0 dB and floored at -60 dB so it stays on the
    // plot's axes.
    return clampedFinite (std::min (compressed + makeup, 0.0f), -60.0f, 0.0f);
}

CompressorLaw compressorLawFor (const EngineParameters& settings)
{
    CompressorLaw law;
    law.threshold = settings.threshold;
    // A ratio below 1, including 0, is raised to 1, so the curve never expands.
    law.ratio = std::max (settings.ratio, 1.0f);
    // Makeup scales with the compression amount in percent: 12 dB of makeup at 50% compression
    // adds 6 dB.
    law.makeup = settings.makeup * clampedFinite (settings.compression * 0.01f, 0.0f, 1.0f);
    return law;
}

juce::String gainReductionText (float reductionDb)
{
    return "GR " + reductionValueText (reductionDb);
}

CompTraces compTracesFor (juce::Rectangle<float> area, const ScopePageData& data)
{
    // The traces use only the right-hand part of the split, over the full height.
    const auto split = plotAndTraceOf (area);
    const juce::Rectangle<float> plot (split.traceX, area.getY(), split.traceWidth, area.getHeight());

    // Gain reduction grows down from the top edge (0..18 dB); the input level rises from the bottom.
    return { rippledHistoryTrace (data.gainReductionHistory, plot, 0.0f, 18.0f, true),
             rippledHistoryTrace (data.inputHistory, plot, -60.0f, 0.0f, false) };
}

void drawCompPage (juce::Graphics& g, juce::Rectangle<float> area, const ScopePageData& data, juce::Colour accent)
{
    const auto& meters = *data.meters;
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto right = x + w, bottom = y + h;
    const auto split = plotAndTraceOf (area);
    const auto lw = split.plotWidth, xr = split.traceX, wr = split.traceWidth;

    drawScopeGrid (g, { x, y, lw, h }, 4, 3);
    drawScopeGrid (g, { xr, y, wr, h }, 4, 6);

    // Static curve on -60..0 dB axes.
    const auto law = compressorLawFor (data.settings);
    // Both axes span -60..0 dB: an input of -30 dB lands at mid width, and output rises from the
    // bottom edge.
    auto inputX = [&] (float v) { return x + (v + 60.0f) / 60.0f * lw; };
    auto outputY = [&] (float u) { return bottom - (u + 60.0f) / 60.0f * h; };

    PointList curve;
    curve.reserve (49);
    for (int i = 0; i <= 48; ++i)
    {
        // This gives 49 inputs in 1.25 dB steps from -60 to 0.
        const auto v = (float) i * 60.0f / 48.0f - 60.0f;
        curve.push_back ({ inputX (v), outputY (law.outputFor (v)) });
    }
    strokeHaloPath (g, polylineThrough (curve), accent);

    // The threshold is held at -60 or above, so its line is never drawn left of the plot.
    const auto tx = inputX (clampedFinite (law.threshold, -60.0f, 1.0e4f));
    for (auto alpha : { 0.13f, 0.42f })
    {
        g.setColour (amber.withAlpha (alpha));
        g.drawVerticalLine (pixelLine (tx), y + 1.0f, bottom - 1.0f);
    }
    drawPageText (g, "THR", { tx - 30.0f, y + 2.0f, 62.0f, 12.0f }, 7.0f,
                  amber.withAlpha (0.85f), juce::Justification::centred, 0.08f);

    // The meter level is read once and placed with the same law as the curve, so the dot sits on
    // the curve whenever the level is within -60..0 dB.
    const auto level = clampedFinite (meters.compressorLevelDb.load (std::memory_order_relaxed), -60.0f, 1.0e4f);
    const juce::Point<float> live (inputX (level), outputY (law.outputFor (level)));
    // The glow pulses with a period of 2π/2.7 ≈ 2.33 in motionTime.
    const auto pulse = (float) std::sin (data.motionTime * 2.7) * 0.5f + 0.5f;
    fillDot (g, live, 11.0f, accent.withAlpha (pulse * 0.18f + 0.14f));
    fillDot (g, live, 4.2f, accent);

    drawPageText (g, "-60", { x + 12.0f, bottom - 14.0f, 34.0f, 12.0f }, 7.5f,
                  moss.withAlpha (0.7f), juce::Justification::centredLeft, 0.0f);
    drawPageText (g, "0", { x + lw - 20.0f, bottom - 14.0f, 16.0f, 12.0f }, 7.5f,
                  moss.withAlpha (0.7f), juce::Justification::centredRight, 0.0f);
    drawPageText (g, "0", { x + 3.0f, y + 1.0f, 16.0f, 12.0f }, 7.5f,
                  moss.withAlpha (0.7f), juce::Justification::centredLeft, 0.0f);

    const auto traces = compTracesFor (area, data);
    const auto& reduction = traces.reduction;
    fillUnderCurve (g, reduction, y, amber.withAlpha (0.12f));
    const auto reductionPath = polylineThrough (reduction);
    strokeRounded (g, reductionPath, amber.withAlpha (0.16f), 5.0f);
    strokeRounded (g, reductionPath, amber.withAlpha (0.75f), 1.2f);
    strokeWithWidth (g, polylineThrough (traces.input), paper.withAlpha (0.55f), 1.0f);

    for (int d : { 0, 6, 12, 18 })
    {
        // The labels follow the reduction trace's 0..18 dB scale from the top: 6 dB sits a third
        // of the way down.
        const auto ly = y + (float) d / 18.0f * h;
        drawPageText (g, juce::String (-d), { xr + 2.0f, ly - 7.0f, 24.0f, 12.0f }, 7.0f,
                      moss.withAlpha (0.6f), juce::Justification::centredLeft, 0.0f);
        g.setColour (paper.withAlpha (d == 0 ? 0.1f : 0.05f));
        g.drawHorizontalLine (pixelLine (ly), xr, right);
    }

    drawPageText (g, "dB", { xr + 2.0f, bottom - 14.0f, 24.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.6f), juce::Justification::centredLeft, 0.0f);

    const juce::Rectangle<float> box (right - 112.0f, bottom - 30.0f, 108.0f, 26.0f);
    g.setColour (juce::Colour (0xff0b130f).withAlpha (0.82f));
    g.fillRoundedRectangle (box, 8.0f);
    g.setColour (amber.withAlpha (0.25f));
    g.drawRoundedRectangle (box, 8.0f, 0.7f);
    // The reduction is read when the box is drawn and may differ from the newest point of the
    // trace.
    drawPageText (g, gainReductionText (meters.compressorReductionDb.load (std::memory_order_relaxed)), box, 11.0f,
                  paper.withAlpha (0.92f), juce::Justification::centred, 0.0f);

    drawPageText (g, "GAIN REDUCTION", { xr + 30.0f, y + 1.0f, 120.0f, 12.0f }, 7.0f,
                  amber.withAlpha (0.7f), juce::Justification::centredLeft, 0.1f);
    drawPageText (g, "TRANSFER", { x + 22.0f, y + 1.0f, 70.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.75f), juce::Justification::centredLeft, 0.1f);
}
