#pragma once

#include "EngineRecords.h"

#include <juce_graphics/juce_graphics.h>

// What the main panel shows, derived from raw values as small pure functions: the painter draws
// these, the tests check them.

// Colours and warmth terms of one paint.
struct PanelTone
{
    int palette = 0;        // "palette" code as drawn (0 Sage for anything unknown)
    int character = 0;      // "character" code
    bool bypassed = false;
    float warmth = 0.0f;    // the knob's value, 0..1
    float haloAmount = 0.0f; // h: 0 when bypassed, else warmth
    juce::Colour accent;    // the palette's accent
    juce::Colour halo;      // the accent moved toward amber by the halo amount
};

// "palette" and "character" raw values truncated toward zero, clamped first so that NaN or a
// huge value never reaches an undefined conversion; unknown values stay unknown (-1 or one
// past the last code), so they draw as Sage and pull toward amber like Velvet.
int paletteCodeOf (float rawPalette) noexcept;
int characterCodeOf (float rawCharacter) noexcept;

PanelTone panelToneFor (float rawPalette, float rawCharacter, float rawBypass, double warmthKnobValue);

// Background gradient colours of a palette code: start, the stop at 0.48, end.
struct BackgroundColours { juce::Colour start, middle, end; };
BackgroundColours backgroundColoursFor (int paletteCode);

// The MAIN view's status line under the knob.
struct StatusLine
{
    juce::String text;
    float alpha = 0.75f; // of the halo colour
};
StatusLine warmthStatusLine (float warmth, bool bypassed);

// The MOD badge shows while either modulation depth is above 1 % in size.
bool showsModulationBadge (float lfoDepth, float envDepth) noexcept;

// The ADVANCED view's reduction readout for a module group (Comp, Multiband, Clarity only).
struct ReductionReadout
{
    bool shown = false;
    juce::String label;
    float reductionDb = 0.0f; // never below 0
};
ReductionReadout reductionReadoutFor (int group, const MeterScopeData& meters);

// "-3.3 dB" above 0.05 dB of reduction, else "0.0 dB". The Comp page's GR box shares it.
juce::String reductionValueText (float reductionDb);

// Footer texts.
juce::String mixReadoutText (double mixKnobValue);      // "72%": truncated toward zero
juce::String outputReadoutText (double outputKnobValue); // "+1.5 dB", "-3.0 dB", "0.0 dB"
juce::String impactReadoutText (float smoothedImpact);  // "IMPACT +1.2 LU" or "IMPACT —"

// One IN or OUT meter row: the bar spans -48..0 dBFS.
struct MeterRowReadout
{
    float fill = 0.0f;       // bar length as a fraction of the track
    float tick = 0.0f;       // peak-hold tick position as a fraction; 0 draws no tick
    bool tickIsHot = false;  // the tick is amber (peak hold at about -1 dBFS or above)
    juce::String text;       // the peak hold in dB with one decimal, or the em dash
};
float meterFraction (float level) noexcept;
MeterRowReadout meterRowReadout (float level, float peakHold);
