#pragma once

#include "ScopeDrawing.h"

// The Drive page: the saturation's transfer curve with the newest signal samples on it, the tone
// curve, and the drive-focus strip.

// How much of the transfer curve the left view shows: the input span t (0.06..1), wide enough
// to show where the curve bends, and the output scale q that fits the curve's ends to the view.
struct TransferView
{
    float span = 1.0f;
    float outputScale = 1.0f;
};
TransferView transferViewFor (const EngineParameters& settings);

// "IN -6 dB": the span in dB, rounded.
juce::String spanReadoutText (float span);

void drawDrivePage (juce::Graphics& g, juce::Rectangle<float> area, const ScopePageData& data, juce::Colour accent);
