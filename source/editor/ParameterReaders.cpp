#include "ParameterReaders.h"

#include "PluginProcessor.h"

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
