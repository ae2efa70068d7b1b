#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The 50 host parameters in host order: parameter i carries parameterIDs[i].
// Eleven are written out here; the others come from parameterSpecs and
// modulationParameterSpecs. The version hints record the release that added each.
juce::AudioProcessorValueTreeState::ParameterLayout createOxilParameterLayout();
