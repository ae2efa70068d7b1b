/*
 * Computes and draws the Clarity response: the air shelf's boost minus the de-resonator notch
 * cuts, on a log frequency axis from 500 Hz to 16 kHz. drawClarityPage takes one snapshot of the
 * meter atomics per paint, so the curve and the notch dots share the same readings.
 * clarityCurvePoints adds the two shares at 65 points and maps them through ClarityAxes.
 * drawClarityPage then adds the grid, the focus line, the sensitivity level and pulsing dots for
 * notches that cut more than 0.5 dB.
 */
#include "ClarityPage.h"

#include "DisplayNumbers.h"
#include "Halo.h"
#include "Palette.h"

#include <cmath>

namespace
{
struct ClarityAxes
{
    juce::Rectangle<float> area;

    float xOf (float frequency) const
    {
        // On this log axis, 500 Hz maps to the left edge and 16 kHz (500 × 32) to the right. 4
        // kHz, three of the five octaves up, lands at 60% of the width.
        return area.getX() + std::log (frequency / 500.0f) / std::log (32.0f) * area.getWidth();
    }

    float yOf (float db) const
    {
        // +12 dB is at the top, -12 dB at the bottom and 0 dB on the centre line. Larger values
        // are held at the edges.
        return area.getCentreY() - clampedFinite (db, -12.0f, 12.0f) / 24.0f * area.getHeight();
    }
};
} // namespace

NotchReadings notchReadingsOf (const MeterScopeData& meters)
{
    NotchReadings readings;

    for (size_t k = 0; k < readings.cutDb.size(); ++k)
    {
        // These are relaxed loads, each read on its own, so a pair may come from different meter
        // updates.
        readings.cutDb[k] = meters.notchCutDb[k].load (std::memory_order_relaxed);
        readings.frequency[k] = meters.notchFrequency[k].load (std::memory_order_relaxed);
    }

    return readings;
}

float clarityAirDb (const EngineParameters& settings, float frequency)
{
    // The negated comparison makes a NaN frequency give 0, as a frequency below airFreq does.
    if (! (frequency >= settings.airFreq))
        return 0.0f;

    const auto a = clampedFinite (settings.warmth * 0.01f, 0.0f, 1.0f);
    // Warmth 0..100 becomes a in 0..1 and is eased out as 1-(1-a)². Warmth 50 gives 0.75 of air ×
    // 0.09.
    const auto gain = (1.0f - (1.0f - a) * (1.0f - a)) * settings.air * 0.09f;
    const auto t = std::min (0.5f * std::log2 (frequency / settings.airFreq), 1.0f);
    // t reaches 1 two octaves above airFreq. The smoothstep 3t²-2t³ rises from 0 to 1, so one
    // octave up, t = 0.5 gives half the gain.
    return t * t * (3.0f - 2.0f * t) * gain;
}

float clarityNotchCutDb (const NotchReadings& notches, float frequency)
{
    auto sum = 0.0f;

    for (size_t k = 0; k < notches.cutDb.size(); ++k)
    {
        const auto nf = notches.frequency[k];

        // Notches below 100 Hz, including slots left at 0, add nothing.
        if (nf >= 100.0f)
        {
            const auto octaves = std::log2 (frequency / nf);
            // The bell is Gaussian in octaves: one octave from the notch, the weight is
            // exp(-1/0.32) ≈ 0.044 of its cut.
            sum += std::exp (-(octaves * octaves) / 0.32f) * notches.cutDb[k];
        }
    }

    return sum;
}

PointList clarityCurvePoints (const EngineParameters& settings, const NotchReadings& notches,
                              juce::Rectangle<float> area)
{
    const ClarityAxes axes { area };
    PointList points;
    points.reserve (65);

    for (int i = 0; i <= 64; ++i)
    {
        // Stepping i from 0 to 64 spaces the points evenly in octaves; i = 32 gives 500·√32 ≈ 2.83
        // kHz.
        const auto f = 500.0f * std::pow (32.0f, (float) i / 64.0f);
        points.push_back ({ axes.xOf (f), axes.yOf (clarityAirDb (settings, f) - clarityNotchCutDb (notches, f)) });
    }

    return points;
}

void drawClarityPage (juce::Graphics& g, juce::Rectangle<float> area, const ScopePageData& data, juce::Colour accent)
{
    const auto& settings = data.settings;
    const auto x = area.getX(), y = area.getY();
    const auto right = area.getRight(), bottom = area.getBottom();
    const auto mid = area.getCentreY();
    const ClarityAxes axes { area };
    const auto notches = notchReadingsOf (*data.meters);

    drawScopeGrid (g, area, 3, 7);
    g.setColour (paper.withAlpha (0.1f));
    g.drawHorizontalLine (pixelLine (mid), x, right);

    const auto curve = clarityCurvePoints (settings, notches, area);
    fillUnderCurve (g, curve, mid, accent.withAlpha (0.08f));
    strokeHaloPath (g, polylineThrough (curve), accent);

    // The focus is held inside the axis range so its line stays within the area.
    const auto focusX = axes.xOf (clampedFinite (settings.resFocus, 500.0f, 16000.0f));
    for (auto alpha : { 0.14f, 0.42f })
    {
        g.setColour (amber.withAlpha (alpha));
        g.drawVerticalLine (pixelLine (focusX), y + 1.0f, bottom - 1.0f);
    }
    drawPageText (g, "FOCUS", { focusX - 26.0f, y + 1.0f, 52.0f, 12.0f }, 7.0f,
                  amber.withAlpha (0.85f), juce::Justification::centred, 0.08f);

    // The sensitivity level is resSensitivity percent of the maximum cut, drawn as a cut. A
    // maximum cut of 10 at sensitivity 50 gives -5 dB, and the result stays within -12..0 dB.
    const auto sensitivityDb = clampedFinite (-settings.resMaxCut * settings.resSensitivity * 0.01f, -12.0f, 0.0f);
    const auto sy = axes.yOf (sensitivityDb);
    g.setColour (sage.withAlpha (0.38f));
    drawDashedLine (g, sy, x, right, 6.0f, 12.0f);
    drawPageText (g, "SENS", { x + 3.0f, sy - 12.0f, 36.0f, 12.0f }, 7.0f,
                  sage.withAlpha (0.8f), juce::Justification::centredLeft, 0.08f);

    for (size_t k = 0; k < notches.cutDb.size(); ++k)
    {
        const auto cut = notches.cutDb[k];

        if (! (cut > 0.5f))
            continue;

        const auto nf = clampedFinite (notches.frequency[k], 500.0f, 16000.0f);
        // A dot sits at the air share minus this notch's own cut, leaving out the other notches'
        // overlap.
        const juce::Point<float> centre (axes.xOf (nf), axes.yOf (clarityAirDb (settings, nf) - cut));
        // Each notch pulses at its own rate, 2.3 plus 0.33 per index, so the dots do not move in
        // step. The sine is mapped to 0..1.
        const auto pulse = (float) std::sin ((0.33 * (double) k + 2.3) * data.motionTime) * 0.5f + 0.5f;
        const auto radius = 1.7f * pulse + 1.1f;
        fillDot (g, centre, 2.0f * radius + 2.0f, accent.withAlpha (0.3f * pulse + 0.12f));
        fillDot (g, centre, 2.0f, accent.withAlpha (0.9f));
    }

    drawPageText (g, "500", { x + 3.0f, bottom - 14.0f, 34.0f, 12.0f }, 7.5f,
                  moss.withAlpha (0.7f), juce::Justification::centredLeft, 0.0f);
    drawPageText (g, "16k", { right - 42.0f, bottom - 14.0f, 38.0f, 12.0f }, 7.5f,
                  moss.withAlpha (0.7f), juce::Justification::centredRight, 0.0f);
}
