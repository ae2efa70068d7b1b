#pragma once

#include "ScopeDrawing.h"

// The Comp page: the compressor's static curve with a live dot, and the gain-reduction history
// over the input level.

// The static law the page draws: threshold, ratio (at least 1) and the makeup shown, which
// scales with the compression amount.
struct CompressorLaw
{
    float threshold = -18.0f;
    float ratio = 2.0f;
    float makeup = 0.0f;

    // Output level in dB for an input level in dB, within -60..0.
    float outputFor (float inputDb) const noexcept;
};
CompressorLaw compressorLawFor (const EngineParameters& settings);

// "GR -3.2 dB", or "GR 0.0 dB" below 0.05 dB of reduction.
juce::String gainReductionText (float reductionDb);

// The two traces of the gain-reduction plot (the right part of the page): the reduction
// history and the input level history.
struct CompTraces
{
    PointList reduction, input;
};
CompTraces compTracesFor (juce::Rectangle<float> area, const ScopePageData& data);

void drawCompPage (juce::Graphics& g, juce::Rectangle<float> area, const ScopePageData& data, juce::Colour accent);
