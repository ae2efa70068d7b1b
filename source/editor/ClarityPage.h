#pragma once

#include "ScopeDrawing.h"

#include <array>

// The Clarity page: the response the air shelf and the five de-resonator notches give together,
// 500 Hz to 16 kHz, with the focus, the sensitivity and the active notches marked.

struct NotchReadings
{
    std::array<float, 5> cutDb {};
    std::array<float, 5> frequency {};
};
NotchReadings notchReadingsOf (const MeterScopeData& meters);

// The air shelf's share in dB: a smooth rise over the two octaves above the air frequency.
float clarityAirDb (const EngineParameters& settings, float frequency);

// The notches' share in dB (positive = cut): a bell of about 0.4 octave per notch at or
// above 100 Hz.
float clarityNotchCutDb (const NotchReadings& notches, float frequency);

// The 65 points of the response curve in the area, clamped to +-12 dB.
PointList clarityCurvePoints (const EngineParameters& settings, const NotchReadings& notches,
                              juce::Rectangle<float> area);

void drawClarityPage (juce::Graphics& g, juce::Rectangle<float> area, const ScopePageData& data, juce::Colour accent);
