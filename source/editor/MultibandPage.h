#pragma once

#include "ScopeDrawing.h"

// The Multiband page: per band the detector level and the smoothed gain change of the upward
// and downward stage.

// How one band's gain change shows: a bar up (sage) for a lift, down (amber) for a cut.
struct BandGainView
{
    float gainDb = 0.0f;      // clamped to -18..18
    bool upward = true;       // gain of 0 or more
    bool arrow = false;       // a change above 0.05 dB in size
    juce::Colour colour;      // sage up, amber down
    juce::Colour textColour;  // the bar's colour for a visible change, else paper (alpha 0.85)
    juce::String text;        // "+2.0 dB", "-1.5 dB", "0.0 dB"
};
BandGainView bandGainViewFor (float smoothedGainDb);

void drawMultibandPage (juce::Graphics& g, juce::Rectangle<float> area, const ScopePageData& data);
