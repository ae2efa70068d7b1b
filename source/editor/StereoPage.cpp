/*
 * Draws the stereo visualiser page from a ScopePageData. The left 30 % holds a goniometer of the
 * newest 512 scope sample pairs, read from the engine's lock-free ring with relaxed loads. The
 * middle region shows a wow wave and two width arcs, and the right 28 % shows the output history,
 * a ceiling line and hiss dots. The small helpers compute each element's geometry or text from
 * settings and the motion time. meters must not be null, and outputHistory must hold 120 entries.
 */
#include "StereoPage.h"

#include "DisplayNumbers.h"
#include "Halo.h"
#include "Palette.h"

#include <cmath>

juce::Point<float> goniometerPoint (float left, float right, juce::Point<float> centre,
                                    float goniometerWidth, float height) noexcept
{
    // Left minus right moves the point sideways and left plus right moves it up; with left = right
    // = 1 and h 100, the point sits on the centre line about 63 units above centre.
    return { centre.x + (left - right) * 0.509112f * goniometerWidth * 0.62f,
             centre.y - (left + right) * 0.509112f * height * 0.62f };
}

float widthArcHalfAngle (float widthPercent) noexcept
{
    // Width 0 gives 0.175 rad, 75 % gives 0.3875, and 150 % or more clamps to 0.6.
    const auto s = clampedFinite (widthPercent / 150.0f, 0.0f, 1.0f);
    return (0.85f * s + 0.35f) * 0.5f;
}

float wowWaveAmplitude (const EngineParameters& settings) noexcept
{
    // With motion off, or an amount of 0.001 or less, the amplitude stays at 1.6; an amount of 50
    // gives 9.1.
    const auto depth = settings.motion && settings.motionAmount > 0.001f ? settings.motionAmount * 0.01f : 0.0f;
    return 15.0f * depth + 1.6f;
}

int hissDotCount (float noisePercent) noexcept
{
    // Noise 0 gives one dot, 50 gives 31, and 100 is capped at 60.
    return 1 + truncatedInt (0.6f * noisePercent, 0, 59);
}

juce::uint32 hissSeed (double motionTime) noexcept
{
    // Tenths of a second, rounded, then scrambled modulo 2^32 (a long session simply wraps).
    const auto tenths = std::isfinite (motionTime) ? std::llround (juce::jlimit (-1.0e15, 1.0e15, 10.0 * motionTime)) : 0LL;
    return ((juce::uint32) (unsigned long long) tenths * 0x9E3779B1u) ^ 0x9E3779B9u;
}

juce::String widthReadoutText (float widthPercent)
{
    return juce::String (roundedInt (widthPercent)) + "%";
}

juce::String ceilingReadoutText (float ceilingDb)
{
    return "CEIL " + oneDecimalText (ceilingDb);
}

PointList stereoOutputTrace (juce::Rectangle<float> area, const ScopePageData& data)
{
    // This must match ox and ow in drawStereoPage, which draws this trace's grid and labels.
    const auto ox = area.getX() + 0.72f * area.getWidth() + 8.0f, ow = 0.28f * area.getWidth() - 8.0f;
    return rippledHistoryTrace (data.outputHistory, { ox, area.getY(), ow, area.getHeight() }, -60.0f, 0.0f, false);
}

void drawStereoPage (juce::Graphics& g, juce::Rectangle<float> area, const ScopePageData& data, juce::Colour accent)
{
    const auto& settings = data.settings;
    // Dereferenced without a check.
    const auto& meters = *data.meters;
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto right = x + w, bottom = y + h;
    const auto gw = 0.3f * w;
    const auto tx = x + 0.3f * w + 12.0f, tw = 0.4f * w - 17.0f;
    const auto ox = x + 0.72f * w + 8.0f, ow = 0.28f * w - 8.0f;
    const juce::Point<float> centre (x + gw * 0.5f, y + h * 0.5f);
    const auto cy = centre.y;

    drawScopeGrid (g, { x, y, gw, h }, 3, 3);
    drawScopeGrid (g, { ox, y, ow, h }, 3, 3);

    drawPageText (g, "GONIO", { x + 3.0f, y + 1.0f, 42.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.75f), juce::Justification::centredLeft, 0.1f);

    // Goniometer: the older 256 pairs faint, the newest 256 brighter on top.
    const auto count = meters.scopeWriteCount.load (std::memory_order_relaxed);
    // trace(firstK) joins pairs firstK through firstK + 255 back from the newest, so trace(256)
    // covers pairs 256 to 511.
    auto trace = [&] (int firstK)
    {
        PointList points;
        points.reserve (256);
        for (int k = firstK; k < firstK + 256; ++k)
        {
            const auto index = scopeRingIndex (count, k);
            points.push_back (goniometerPoint (meters.scopeLeft[index].load (std::memory_order_relaxed),
                                               meters.scopeRight[index].load (std::memory_order_relaxed),
                                               centre, gw, h));
        }
        return polylineThrough (points);
    };
    // The older half is drawn first, so the newer half lies on top.
    strokeWithWidth (g, trace (256), accent.withAlpha (0.16f), 0.9f);
    strokeWithWidth (g, trace (0), accent.withAlpha (0.55f), 1.3f);

    drawPageText (g, "M", { centre.x - 8.0f, y + 1.0f, 16.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.6f), juce::Justification::centred, 0.0f);
    drawPageText (g, "S", { x + 3.0f, cy - 6.0f, 14.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.6f), juce::Justification::centredLeft, 0.0f);
    drawPageText (g, "TAPE", { tx + 3.0f, y + 1.0f, 40.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.75f), juce::Justification::centredLeft, 0.1f);
    drawPageText (g, "WIDTH", { tx + tw - 56.0f, y + 1.0f, 52.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.75f), juce::Justification::centredRight, 0.1f);

    g.setColour (paper.withAlpha (0.1f));
    g.drawHorizontalLine (pixelLine (cy), tx, tx + tw);

    // Wow and flutter: two periods across the tape region, travelling with the motion time.
    const auto amplitude = wowWaveAmplitude (settings);
    PointList wave;
    wave.reserve (65);
    for (int k = 0; k <= 64; ++k)
    {
        const auto u = (float) k / 64.0f;
        // As u runs from 0 to 1 the phase spans 4π, two periods, shifted by 1.9 rad per second of
        // motion time.
        const auto phase = 4.0 * juce::MathConstants<double>::pi * (double) u + 1.9 * data.motionTime;
        wave.push_back ({ tx + u * tw, cy + amplitude * (float) std::sin (phase) });
    }
    strokeHaloPath (g, polylineThrough (wave), accent);

    const auto halfAngle = widthArcHalfAngle (settings.width);
    const auto radius = 0.52f * h;
    // JUCE measures arc angles clockwise from twelve o'clock, so the two arcs face left and right
    // of their centre point.
    for (auto middle : { -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi })
    {
        juce::Path arc;
        arc.addCentredArc (tx + 10.0f, cy, radius, radius, 0.0f, middle - halfAngle, middle + halfAngle, true);
        strokeRounded (g, arc, accent.withAlpha (0.45f), 1.3f);
    }

    drawPageText (g, widthReadoutText (settings.width), { tx + tw * 0.5f - 40.0f, bottom - 15.0f, 80.0f, 12.0f }, 7.0f,
                  paper.withAlpha (0.55f), juce::Justification::centred, 0.0f);

    // Output level, ceiling and hiss.
    strokeHaloPath (g, polylineThrough (stereoOutputTrace (area, data)), accent);

    const auto yc = bottom - (clampedFinite (settings.ceiling, -60.0f, 0.0f) + 60.0f) / 60.0f * h;
    g.setColour (amber.withAlpha (0.5f));
    drawDashedLine (g, yc, ox, ox + ow, 4.0f, 8.0f);
    drawPageText (g, ceilingReadoutText (settings.ceiling), { right - 64.0f, yc + 1.0f, 60.0f, 12.0f }, 7.0f,
                  amber.withAlpha (0.85f), juce::Justification::centredRight, 0.06f);

    juce::Random random ((juce::int64) hissSeed (data.motionTime));
    const auto dots = hissDotCount (settings.noise);
    for (int m = 0; m < dots; ++m)
    {
        const auto fx = random.nextFloat();
        const auto fy = random.nextFloat();
        // Dots fall in the top 80 % of the region, and their alpha rises with m from 0.03 toward
        // about 0.11.
        fillDot (g, { ox + fx * ow, y + fy * 0.8f * h }, 1.6f, paper.withAlpha (0.03f + (float) m * 0.08f / 60.0f));
    }

    drawPageText (g, "OUTPUT", { ox + 3.0f, bottom - 13.0f, 50.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.75f), juce::Justification::centredLeft, 0.1f);
    drawPageText (g, "HISS", { right - 36.0f, bottom - 13.0f, 32.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.75f), juce::Justification::centredRight, 0.1f);
}
