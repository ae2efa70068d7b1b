/*
 * Reads parameters straight from the tree's atomic raw values and returns the fallback when the ID
 * is unknown; the processor overloads go through its parameters member.
 */
#include "ParameterReaders.h"

#include "PluginProcessor.h"

#include <cmath>

float parameterValue (const juce::AudioProcessorValueTreeState& tree, const char* id, float fallback)
{
    if (auto* raw = tree.getRawParameterValue (id))
        return raw->load();

    return fallback;
}

float parameterValue (OxilAudioProcessor& processor, const char* id, float fallback)
{
    return parameterValue (processor.parameters, id, fallback);
}

bool parameterIsOn (const juce::AudioProcessorValueTreeState& tree, const char* id, bool fallback)
{
    return parameterValue (tree, id, fallback ? 1.0f : 0.0f) > 0.5f;
}

bool parameterIsOn (OxilAudioProcessor& processor, const char* id, bool fallback)
{
    return parameterIsOn (processor.parameters, id, fallback);
}

int parameterChoice (OxilAudioProcessor& processor, const char* id, int fallback)
{
    const float value = parameterValue (processor, id, (float) fallback);

    // This catches NaN (the comparison fails), infinities and magnitudes of 1e9 or more. 1e9 is
    // below the int limit, so the cast that follows is defined.
    if (! (std::abs (value) < 1.0e9f))
        return fallback;

    return (int) value;
}
