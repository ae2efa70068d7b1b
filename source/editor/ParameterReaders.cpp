#include "ParameterReaders.h"

#include "PluginProcessor.h"

#include <cmath>

float parameterValue (OxilAudioProcessor& processor, const char* id, float fallback)
{
    if (auto* raw = processor.parameters.getRawParameterValue (id))
        return raw->load();

    return fallback;
}

bool parameterIsOn (OxilAudioProcessor& processor, const char* id, bool fallback)
{
    return parameterValue (processor, id, fallback ? 1.0f : 0.0f) > 0.5f;
}

int parameterChoice (OxilAudioProcessor& processor, const char* id, int fallback)
{
    const float value = parameterValue (processor, id, (float) fallback);

    if (! (std::abs (value) < 1.0e9f))
        return fallback;

    return (int) value;
}
