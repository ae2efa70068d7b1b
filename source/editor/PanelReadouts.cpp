/*
 * Turns raw parameter values, knob values and meter atomics into the small values and strings the
 * panel draws. panelToneFor derives the palette and character codes, bypass and warmth, then the
 * accent and halo colours the painter uses throughout. Each of the other functions formats one
 * readout from its arguments; reductionReadoutFor also reads atomics.
 */
#include "PanelReadouts.h"

#include "DisplayNumbers.h"
#include "Palette.h"

#include <algorithm>

int paletteCodeOf (float rawPalette) noexcept
{
    return truncatedInt (rawPalette, -1, paletteCount);
}

int characterCodeOf (float rawCharacter) noexcept
{
    return truncatedInt (rawCharacter, -1, characterCount);
}

PanelTone panelToneFor (float rawPalette, float rawCharacter, float rawBypass, double warmthKnobValue)
{
    PanelTone tone;
    tone.palette = paletteCodeOf (rawPalette);
    tone.character = characterCodeOf (rawCharacter);
    // Only values strictly above 0.5 count as bypassed.
    tone.bypassed = rawBypass > 0.5f;
    // A knob value of 35 gives a warmth of 0.35.
    tone.warmth = (float) warmthKnobValue * 0.01f;
    // Bypass forces h to 0, which removes every h-scaled alpha and motion term. For example, the
    // halo slide 22·h becomes 0.
    tone.haloAmount = tone.bypassed ? 0.0f : tone.warmth;
    tone.accent = paletteAccentColour (tone.palette);
    tone.halo = warmedAccentColour (tone.palette, tone.haloAmount, tone.character);
    return tone;
}

BackgroundColours backgroundColoursFor (int paletteCode)
{
    if (paletteCode == codeOf (Palette::Olive))
        return { juce::Colour (0xff2a2c21), juce::Colour (0xff23251b), juce::Colour (0xff1a1c16) };

    if (paletteCode == codeOf (Palette::Smoke))
        return { juce::Colour (0xff252c2b), juce::Colour (0xff1d2525), juce::Colour (0xff151c1d) };

    // Every code other than Olive and Smoke, including unknown ones, gets this set.
    return { juce::Colour (0xff1c2b23), juce::Colour (0xff15241d), juce::Colour (0xff101b18) };
}

StatusLine warmthStatusLine (float warmth, bool bypassed)
{
    if (bypassed)
        return { "BYPASSED", 0.45f };

    // Thresholds are strict. A warmth of 0.35 reads SOFTLY WARM, and from 0.76 up the last line
    // shows.
    if (warmth < 0.01f)  return { "CLEAN", 0.75f };
    if (warmth < 0.4f)   return { "SOFTLY WARM", 0.75f };
    if (warmth < 0.76f)  return { "IN THE OXIL", 0.75f };
    return { "FULL OF COLOUR", 0.75f };
}

bool showsModulationBadge (float lfoDepth, float envDepth) noexcept
{
    return std::abs (lfoDepth) > 1.0f || std::abs (envDepth) > 1.0f;
}

ReductionReadout reductionReadoutFor (int group, const MeterScopeData& meters)
{
    // Relaxed loads read each meter on its own, with no ordering between them, so values from
    // different atomics may not come from the same moment.
    auto load = [] (const std::atomic<float>& value) { return value.load (std::memory_order_relaxed); };

    if (group == codeOf (ModuleGroup::Comp))
        return { true, "GAIN REDUCTION", std::max (load (meters.compressorReductionDb), 0.0f) };

    if (group == codeOf (ModuleGroup::Multiband))
    {
        // The band values are gains, negative when reducing; the smallest of the three is negated.
        // For example, gains of -1.2, -4.5 and 0.3 give a reduction of 4.5 dB.
        auto smallest = load (meters.bandGainDb[0]);
        for (int band = 1; band < 3; ++band)
            smallest = std::min (smallest, load (meters.bandGainDb[band]));

        return { true, "MB REDUCTION", std::max (0.0f, -smallest) };
    }

    if (group == codeOf (ModuleGroup::Clarity))
    {
        auto largest = 0.0f;
        // Starting at 0 means negative cuts, or an empty list, read as 0.
        for (const auto& cut : meters.notchCutDb)
            largest = std::max (largest, load (cut));

        return { true, "RES REDUCTION", largest };
    }

    return {};
}

juce::String reductionValueText (float reductionDb)
{
    // The 0.05 threshold keeps tiny values such as 0.04 reading "0.0 dB".
    if (reductionDb > 0.05f)
        return "-" + oneDecimalText (reductionDb) + " dB";

    return "0.0 dB";
}

juce::String mixReadoutText (double mixKnobValue)
{
    // The value is clamped to ±1000 before truncation, so 72.9 gives "72%" and a wild value cannot
    // overflow.
    return juce::String (truncatedInt ((float) mixKnobValue, -1000, 1000)) + "%";
}

juce::String outputReadoutText (double outputKnobValue)
{
    auto v = (float) outputKnobValue;

    // Values within ±0.05 snap to 0, so the "+" test above 0.01 effectively applies from 0.05
    // upward.
    if (std::abs (v) < 0.05f)
        v = 0.0f;

    return (v > 0.01f ? "+" : "") + oneDecimalText (v) + " dB";
}

juce::String impactReadoutText (float smoothedImpact)
{
    // NaN fails the comparison below, so it reads as no impact.
    if (! (std::abs (smoothedImpact) >= 0.05f))
        return "IMPACT " + emDash();

    // Only values with magnitude 0.05 or more reach here, so every value at or below 0.01 is
    // negative and gets "-". The magnitude is printed after the sign.
    return juce::String ("IMPACT ") + (smoothedImpact > 0.01f ? "+" : "-")
         + oneDecimalText (std::abs (smoothedImpact)) + " LU";
}

float meterFraction (float level) noexcept
{
    // Level 1.0 is 0 dB and maps to 1. A level at or below -48 dB maps to 0.
    const auto db = decibelsWithFloor (level, -48.0f);
    return juce::jlimit (0.0f, 1.0f, (db + 48.0f) / 48.0f);
}

MeterRowReadout meterRowReadout (float level, float peakHold)
{
    MeterRowReadout row;
    row.fill = meterFraction (level);
    row.tick = meterFraction (peakHold);
    // 0.89 linear is about -1.01 dBFS.
    row.tickIsHot = peakHold >= 0.89f;

    // The -96 floor lets silence fall below the -60 cut-off, so anything at or below -60 dB shows
    // the em dash.
    const auto holdDb = decibelsWithFloor (peakHold, -96.0f);
    row.text = holdDb <= -60.0f ? emDash() : oneDecimalText (holdDb);
    return row;
}
