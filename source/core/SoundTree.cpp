/*
 * Moves a sound between the live parameters and a sound tree. createSoundTree copies the raw value
 * of each sound parameter as a double under its parameter ID. applySoundTree reads such a tree
 * back and sets every sound parameter, one gesture each. The free helpers clamp stored numbers,
 * round a value the way a parameter holds it and give plain defaults.
 */
#include "PluginProcessor.h"

#include "SoundTree.h"
#include "UserPresetFiles.h"

#include <cmath>
#include <limits>

std::optional<float> storedValueInRange (double stored, const juce::RangedAudioParameter& parameter)
{
    // Checked before the float cast: 1e300 is finite but beyond float max, so it gives empty; 1e30
    // on a 0..1 range clamps to 1.
    if (! std::isfinite (stored) || std::abs (stored) > (double) std::numeric_limits<float>::max())
        return std::nullopt;

    const auto& range = parameter.getNormalisableRange();
    return (float) juce::jlimit ((double) range.start, (double) range.end, stored);
}

float valueAsParameterHoldsIt (const juce::RangedAudioParameter& parameter, float plainValue)
{
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (plainValue));
}

float plainDefault (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

//==============================================================================
juce::ValueTree OxilAudioProcessor::createSoundTree() const
{
    juce::ValueTree sound (soundTreeType);

    for (int i = 0; i < parameterCount; ++i)
        if (isSoundParameterIndex (i))
            sound.setProperty (parameterIDs[i], (double) rawParameterValues[(size_t) i]->load(), nullptr);

    return sound;
}

void OxilAudioProcessor::applySoundTree (const juce::ValueTree& sound)
{
    if (! sound.hasType (soundTreeType))
        return;

    for (int i = 0; i < parameterCount; ++i)
    {
        if (! isSoundParameterIndex (i))
            continue;

        auto* parameter = parameters.getParameter (parameterIDs[i]);

        if (parameter == nullptr)
            continue;

        // Starting from the default means a parameter the tree lacks, or holds as a non-finite
        // number, is reset rather than left as it was.
        auto value = plainDefault (*parameter);

        if (sound.hasProperty (parameterIDs[i]))
        {
            // Text that is no number at all counts as 0; a value that is not
            // finite (or beyond float range) keeps the default.
            const auto stored = parseStoredNumber (sound.getProperty (parameterIDs[i])).value_or (0.0);

            if (const auto inRange = storedValueInRange (stored, *parameter))
                value = *inRange;
        }

        // Each sound parameter is set in its own gesture, even when its value is unchanged.
        setInsideGesture (*parameter, parameter->convertTo0to1 (value));
    }
}
