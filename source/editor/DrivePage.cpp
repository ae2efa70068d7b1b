/*
 * Draws the Drive page in two panes from plotAndTraceOf. The left pane shows the drive transfer
 * curve sampled from SoundEngine::driveTransfer, with the 64 newest scope samples as fading dots.
 * The right pane shows the tone curve on a log frequency axis with a marker at the mid frequency.
 * A drive-focus strip across the top right carries a dot sized by the focus and transient meters.
 * transferViewFor picks the input span and output scale, and one mapping lambda places both the
 * curve and the sample dots, so the dots sit on the curve.
 */
#include "DrivePage.h"

#include "DisplayNumbers.h"
#include "Halo.h"
#include "Palette.h"
#include "SoundEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
float logPosition (float frequency) noexcept
{
    // Maps 20 Hz to 0 and 20 kHz to 1 on a log axis. For example, 632 Hz, which is 20 times the
    // square root of 1000, lands at about 0.5.
    return std::log (frequency / 20.0f) / std::log (1000.0f);
}
} // namespace

TransferView transferViewFor (const EngineParameters& settings)
{
    auto transfer = [&settings] (float v) { return SoundEngine::driveTransfer (settings, v); };

    // The first input (0.01 to 1, in even log steps) that reaches 92 % of the full-scale output.
    const auto reference = std::abs (transfer (1.0f));
    // At i = 60 the input is 1, whose output is the reference itself, so the search ends there for
    // any finite reference.
    auto knee = 1.0f;

    for (int i = 0; i <= 60; ++i)
    {
        // Inputs run 0.01 times 100 to the power i/60: i = 0 gives 0.01, i = 30 gives 0.1 and i =
        // 60 gives 1.
        const auto o = std::pow (100.0f, (float) i / 60.0f) * 0.01f;

        if (std::abs (transfer (o)) >= 0.92f * reference)
        {
            knee = o;
            break;
        }
    }

    TransferView view;
    // A knee of 0.1 gives a span of 0.17. A knee of 1 gives 1.7, cut to 1. A knee of 0.01 gives
    // 0.017, raised to 0.06.
    view.span = clampedFinite (1.7f * knee, 0.06f, 1.0f);
    // The larger output magnitude at either end of the span fills the half height. The 0.001 floor
    // caps the scale at 1000 when the curve is flat near zero.
    view.outputScale = 1.0f / std::max ({ std::abs (transfer (-view.span)), std::abs (transfer (view.span)), 0.001f });
    return view;
}

juce::String spanReadoutText (float span)
{
    // For example, a span of 0.5 gives "IN -6 dB" and a span of 1 gives "IN 0 dB". A span of 0 or
    // NaN reads as -100.
    return "IN " + juce::String (roundedInt (decibelsWithFloor (span, -100.0f))) + " dB";
}

void drawDrivePage (juce::Graphics& g, juce::Rectangle<float> area, const ScopePageData& data, juce::Colour accent)
{
    const auto& settings = data.settings;
    const auto& meters = *data.meters;
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto right = x + w, bottom = y + h;
    const auto split = plotAndTraceOf (area);
    const auto lw = split.plotWidth, xr = split.traceX, wr = split.traceWidth;

    drawScopeGrid (g, { x, y, lw, h }, 4, 3);
    drawScopeGrid (g, { xr, y, wr, h }, 4, 4);

    g.setColour (paper.withAlpha (0.08f));
    // A faint diagonal from the bottom-left to the top-right of the left pane gives a reference
    // for the curve.
    g.drawLine (x, bottom, x + lw, y, 1.0f);

    // Transfer view.
    const auto view = transferViewFor (settings);
    const auto t = view.span;
    auto transfer = [&settings] (float v) { return SoundEngine::driveTransfer (settings, v); };
    auto at = [&] (float v)
    {
        // Inputs from -t to t span the pane from left to right. Scaled outputs from -1 to 1 span
        // it from bottom to top, so v = 0 lands at the pane's horizontal centre.
        return juce::Point<float> (x + (v / t + 1.0f) * 0.5f * lw,
                                   bottom - (transfer (v) * view.outputScale + 1.0f) * 0.5f * h);
    };

    PointList curve;
    curve.reserve (81);
    for (int j = 0; j <= 80; ++j)
        curve.push_back (at ((2.0f * (float) j / 80.0f - 1.0f) * t));
    strokeHaloPath (g, polylineThrough (curve), accent);

    const auto count = meters.scopeWriteCount.load (std::memory_order_relaxed);
    for (int k = 0; k < 64; ++k)
    {
        // k = 0 has age 1 and draws largest and most opaque (diameter 3.6, alpha 0.8); k = 63
        // shrinks to about 1.43 with alpha near 0.09. Each sample is clamped to the span, so its
        // dot stays on the drawn curve.
        const auto sample = meters.scopeLeft[scopeRingIndex (count, k)].load (std::memory_order_relaxed);
        const auto age = 1.0f - (float) k / 64.0f;
        fillDot (g, at (clampedFinite (sample, -t, t)), 2.0f * (age * 1.1f + 0.7f),
                 accent.withAlpha (age * 0.72f + 0.08f));
    }

    drawPageText (g, spanReadoutText (t), { x + lw - 74.0f, bottom - 14.0f, 70.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.7f), juce::Justification::centredRight, 0.0f);
    drawPageText (g, "TRANSFER", { x + 4.0f, y + 1.0f, 70.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.75f), juce::Justification::centredLeft, 0.1f);

    // Tone curve, 20 Hz to 20 kHz, +-12 dB over the height.
    const auto mid = y + 0.5f * h;
    g.setColour (paper.withAlpha (0.1f));
    g.drawHorizontalLine (pixelLine (mid), xr, right);

    auto toneY = [&] (float frequency)
    {
        // ±12 dB fills the pane height, so +12 dB sits on the top edge and anything beyond it is
        // pinned there.
        return mid - clampedFinite (SoundEngine::toneCurveDb (settings, frequency), -12.0f, 12.0f) / 24.0f * h;
    };

    PointList tone;
    tone.reserve (96);
    for (int k = 0; k <= 95; ++k)
    {
        // 96 points run from 20 Hz to 20 kHz in even log steps; k = 95 gives exactly 20000.
        const auto f = 20.0f * std::pow (1000.0f, (float) k / 95.0f);
        tone.push_back ({ xr + logPosition (f) * wr, toneY (f) });
    }
    fillUnderCurve (g, tone, mid, accent.withAlpha (0.08f));
    strokeHaloPath (g, polylineThrough (tone), accent);

    struct Mark { float frequency; const char* label; };
    static constexpr Mark marks[] = { { 50.0f, "50" }, { 100.0f, "100" }, { 500.0f, "500" },
                                      { 1000.0f, "1k" }, { 5000.0f, "5k" }, { 10000.0f, "10k" } };
    for (const auto& mark : marks)
    {
        const auto gx = xr + logPosition (mark.frequency) * wr;
        g.setColour (paper.withAlpha (0.035f));
        // The x position is rounded so each grid line lands on one pixel column.
        g.drawVerticalLine (roundedInt (gx), y + 22.0f, bottom - 14.0f);
        drawPageText (g, mark.label, { gx - 16.0f, bottom - 13.0f, 32.0f, 12.0f }, 7.0f,
                      moss.withAlpha (0.7f), juce::Justification::centred, 0.04f);
    }

    // Only the dot's x is clamped, which keeps the marker inside the 20 Hz to 20 kHz axis.
    const auto midFrequency = clampedFinite (settings.midFreq, 20.0f, 20000.0f);
    fillDot (g, { xr + logPosition (midFrequency) * wr, toneY (settings.midFreq) }, 5.0f, amber.withAlpha (0.55f));

    drawPageText (g, "TONE CURVE", { xr + 4.0f, y + 1.0f, 90.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.75f), juce::Justification::centredLeft, 0.1f);

    // Drive-focus strip: PUNCH at -100, TAIL at +100.
    g.setColour (paper.withAlpha (0.14f));
    // The strip runs 146 px, from right - 186 to right - 40, between the PUNCH and TAIL labels.
    g.fillRoundedRectangle (right - 186.0f, y + 8.0f, 146.0f, 2.0f, 1.0f);
    drawPageText (g, "PUNCH", { right - 226.0f, y + 1.0f, 38.0f, 16.0f }, 7.0f,
                  moss.withAlpha (0.8f), juce::Justification::centredRight, 0.06f);
    drawPageText (g, "TAIL", { right - 36.0f, y + 1.0f, 30.0f, 16.0f }, 7.0f,
                  moss.withAlpha (0.8f), juce::Justification::centredLeft, 0.06f);

    // (focus + 100) × 0.005 maps -100..100 to 0..1 along the strip. For example, -100 gives right
    // - 186, 0 gives right - 113 and +100 gives right - 40.
    const auto pos = right - 186.0f + (clampedFinite (settings.driveFocus, -100.0f, 100.0f) + 100.0f) * 0.005f * 146.0f;
    g.setColour (paper.withAlpha (0.65f));
    g.fillRect (pos - 0.5f, y + 3.0f, 1.0f, 12.0f);

    const auto focusGain = meters.focusGain.load (std::memory_order_relaxed);
    const auto transient = meters.transientAmount.load (std::memory_order_relaxed);
    // With both meters at 0 the halo radius is 1.4, a diameter of 2.8. Large meter values are held
    // to a radius of 40.
    const auto radius = clampedFinite (focusGain * 2.2f + 1.4f + transient * 0.9f, 0.0f, 40.0f);
    // breath swings between 0 and 1 with a period of 2π/3.1, about 2.03 units of motionTime.
    const auto breath = (float) std::sin (data.motionTime * 3.1) * 0.5f + 0.5f;
    fillDot (g, { pos, y + 9.0f }, 2.0f * radius, accent.withAlpha (breath * 0.55f * (focusGain * 0.65f + 0.35f) + 0.2f));
    // A small solid dot drawn last marks the exact focus position on top of the halo.
    fillDot (g, { pos, y + 9.0f }, 2.2f, accent);
}
