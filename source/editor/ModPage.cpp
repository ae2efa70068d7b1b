/*
 * Formats the Mod page's texts and draws the page. The left half strokes one LFO cycle from
 * SoundEngine::lfoShapeValue, with a play head and a dot at the live phase and value. The right
 * half draws the envelope follower's history with a dashed sensitivity line. lfoScaleFor is shared
 * by the curve and the live dot, so both use the same amplitude and flip. Each half glows in the
 * accent when its depth is active, and is otherwise dimmed and labelled "OFF".
 */
#include "ModPage.h"

#include "DisplayNumbers.h"
#include "Halo.h"
#include "Palette.h"
#include "SoundEngine.h"

#include <cmath>

namespace
{
juce::String nameAt (const juce::StringArray& names, int code)
{
    // Out-of-range codes read the nearest end of the list; for example, shape code 9 with seven
    // names reads "RANDOM", and −3 reads the first name.
    return names[juce::jlimit (0, names.size() - 1, code)].toUpperCase();
}

// Amplitude and sign of the LFO drawing for a depth in percent.
struct LfoScale
{
    float amplitude;
    float sign;
};

LfoScale lfoScaleFor (float depthPercent, float height) noexcept
{
    // Maps a percentage to −1..1. For example, −50 % in a region 100 high gives an amplitude of
    // 0.5 × 100 × 0.36 = 18 and a sign of −1, so the curve is mirrored about the middle line.
    const auto d = clampedFinite (depthPercent * 0.01f, -1.0f, 1.0f);
    return { std::abs (d) * height * 0.36f, d < 0.0f ? -1.0f : 1.0f };
}
} // namespace

const juce::StringArray& modulationTargetNames()
{
    static const juce::StringArray names { "Oxil", "Drive", "Tone", "Comp", "Multiband",
                                           "De-Resonate", "Air", "Width", "Mix", "Volume" };
    return names;
}

juce::String lfoRateName (int rateCode)
{
    static const juce::StringArray lfoRateNames { "1/32", "1/16", "1/8", "1/4", "1/2", "1 Bar", "2 Bars", "4 Bars" };
    return nameAt (lfoRateNames, rateCode);
}

juce::String lfoShapeName (int shapeCode)
{
    static const juce::StringArray lfoShapeNames { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "Pump", "Random" };
    return nameAt (lfoShapeNames, shapeCode);
}

juce::String modulationTargetName (int targetCode)
{
    return nameAt (modulationTargetNames(), targetCode);
}

juce::String depthText (float depthPercent)
{
    // The negated test also sends NaN to "0"; any size under 1 % reads "0", for example 0.7.
    if (! (std::abs (depthPercent) >= 1.0f))
        return "0";

    // Only positive depths get a "+"; negative ones carry their own minus sign from the number.
    return (depthPercent > 0.0f ? "+" : "") + juce::String (roundedInt (depthPercent));
}

juce::String targetReadoutText (int targetCode, float depthPercent)
{
    return juce::String (juce::CharPointer_UTF8 ("\xe2\x86\x92 ")) + modulationTargetName (targetCode) + " "
         + depthText (depthPercent) + "%";
}

juce::String timingReadoutText (float attackMs, float releaseMs)
{
    return "ATK " + juce::String (roundedInt (attackMs)) + "ms   REL " + juce::String (roundedInt (releaseMs)) + "ms";
}

bool modulationIsActive (float depthPercent) noexcept
{
    // The test is strict, so a depth of exactly 0.01 counts as inactive.
    return std::abs (depthPercent) > 0.01f;
}

PointList lfoShapePoints (int shapeCode, float depthPercent, juce::Rectangle<float> region)
{
    const auto scale = lfoScaleFor (depthPercent, region.getHeight());
    const auto mid = region.getCentreY();
    PointList points;
    // k runs from 0 to 64 inclusive, so both ends of the cycle are included: 65 points.
    points.reserve (65);

    for (int k = 0; k <= 64; ++k)
    {
        const auto phase = (float) k / 64.0f;
        const auto value = SoundEngine::lfoShapeValue (shapeCode, phase);
        // A value of 0.5 sits on the middle line. With amplitude 18 and sign +1, a value of 1 sits
        // 9 above the middle. At depth 0 the amplitude is 0, so every point sits on the middle
        // line.
        points.push_back ({ region.getX() + phase * region.getWidth(), mid - (value - 0.5f) * scale.sign * scale.amplitude });
    }

    return points;
}

void drawModPage (juce::Graphics& g, juce::Rectangle<float> area, const ScopePageData& data, juce::Colour accent)
{
    const auto& settings = data.settings;
    const auto& meters = *data.meters;
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto bottom = y + h;
    const auto half = w * 0.5f;
    // Each half is half the width less 10, which leaves a 20 px gap; x2 is where the envelope half
    // starts.
    const auto pw = half - 10.0f;
    const auto x2 = x + half + 10.0f;
    const auto mid = y + h * 0.5f;
    const juce::Rectangle<float> lfoRegion (x, y, pw, h), envelopeRegion (x2, y, pw, h);
    const auto lfoActive = modulationIsActive (settings.lfoDepth);
    const auto envelopeActive = modulationIsActive (settings.envDepth);
    const auto dimmed = paper.withAlpha (0.18f);

    drawScopeGrid (g, lfoRegion, 3, 3);
    drawScopeGrid (g, envelopeRegion, 2, 3);

    // LFO: one cycle at the set depth, the play head at the live phase and a dot at the live value.
    const auto shape = polylineThrough (lfoShapePoints (settings.lfoShape, settings.lfoDepth, lfoRegion));
    if (lfoActive)
        strokeHaloPath (g, shape, accent);
    else
        strokeWithWidth (g, shape, dimmed, 1.0f);

    // Uses the same height as lfoRegion, so the live dot lands on the drawn curve.
    const auto scale = lfoScaleFor (settings.lfoDepth, h);
    // Each meter atomic is read on its own, so the phase and the value may come from different
    // updates. The phase is clamped to 0..1 to keep the head inside the half.
    const auto hx = x + pw * clampedFinite (meters.lfoPhase.load (std::memory_order_relaxed), 0.0f, 1.0f);
    g.setColour (accent.withAlpha (0.5f));
    g.drawVerticalLine (pixelLine (hx), y + 1.0f, bottom - 18.0f);

    const auto value = clampedFinite (meters.lfoValue.load (std::memory_order_relaxed), 0.0f, 1.0f);
    const juce::Point<float> dot (hx, mid - (value - 0.5f) * scale.sign * scale.amplitude);
    // pulse swings between 0 and 1 with the motion time, so the outer dot's alpha breathes between
    // 0.15 and 0.4.
    const auto pulse = (float) std::sin (2.9 * data.motionTime) * 0.5f + 0.5f;
    fillDot (g, dot, 11.0f, accent.withAlpha (pulse * 0.25f + 0.15f));
    fillDot (g, dot, 4.0f, accent);

    drawPageText (g, lfoShapeName (settings.lfoShape), { x + 3.0f, bottom - 31.0f, 90.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.85f), juce::Justification::centredLeft, 0.08f);
    drawPageText (g, lfoRateName (settings.lfoRate), { x + 80.0f, bottom - 31.0f, 70.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.85f), juce::Justification::centredLeft, 0.08f);
    drawPageText (g, targetReadoutText (settings.lfoTarget, settings.lfoDepth), { x + pw - 220.0f, bottom - 31.0f, 216.0f, 12.0f },
                  7.0f, paper.withAlpha (lfoActive ? 0.8f : 0.4f), juce::Justification::centredRight, 0.06f);
    drawPageText (g, "LFO", { x + 3.0f, y + 1.0f, 26.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.75f), juce::Justification::centredLeft, 0.12f);

    // Centres "OFF" in a half, given that half's left edge.
    auto drawOff = [&] (float regionX)
    {
        drawPageText (g, "OFF", { regionX + pw * 0.5f - 20.0f, mid - 8.0f, 40.0f, 16.0f }, 7.0f,
                      moss.withAlpha (0.85f), juce::Justification::centred, 0.12f);
    };

    if (! lfoActive)
        drawOff (x);

    // Envelope follower: the last five seconds, with the sensitivity level dashed across.
    PointList history;
    history.reserve (scopeHistoryLength);
    // Entry 0, the oldest, is at the left. Dividing by 119 puts the last of 120 entries (the
    // length asserted in ModuleScopePages) exactly at the right edge. A value of 0..1 maps from
    // the bottom to the top.
    for (int j = 0; j < scopeHistoryLength; ++j)
        history.push_back ({ x2 + (float) j / 119.0f * pw,
                             bottom - h * clampedFinite (data.envelopeHistory[j], 0.0f, 1.0f) });

    // The fill is drawn before the stroke so that the line stays on top of it.
    fillUnderCurve (g, history, bottom, accent.withAlpha (envelopeActive ? 0.13f : 0.05f));
    const auto historyPath = polylineThrough (history);
    if (envelopeActive)
        strokeHaloPath (g, historyPath, accent);
    else
        strokeWithWidth (g, historyPath, dimmed, 1.0f);

    // The sensitivity percentage becomes a height; for example, 40 % sits 0.4 h above the bottom.
    const auto sy = bottom - h * clampedFinite (settings.envSensitivity * 0.01f, 0.0f, 1.0f);
    g.setColour (sage.withAlpha (0.38f));
    drawDashedLine (g, sy, x2, x2 + pw, 6.0f, 12.0f);

    drawPageText (g, targetReadoutText (settings.envTarget, settings.envDepth), { x2 + 44.0f, y + 1.0f, pw - 48.0f, 12.0f },
                  7.0f, paper.withAlpha (envelopeActive ? 0.8f : 0.4f), juce::Justification::centredRight, 0.06f);
    drawPageText (g, "ENV", { x2 + 3.0f, y + 1.0f, 28.0f, 12.0f }, 7.0f,
                  moss.withAlpha (0.75f), juce::Justification::centredLeft, 0.12f);
    drawPageText (g, timingReadoutText (settings.envAttack, settings.envRelease), { x2 + 3.0f, bottom - 28.0f, pw - 60.0f, 12.0f },
                  7.0f, moss.withAlpha (0.85f), juce::Justification::centredLeft, 0.08f);

    if (! envelopeActive)
        drawOff (x2);
}
