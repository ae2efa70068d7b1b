#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class OxilAudioProcessor;

// Raw parameter reads for painting code: lock-free, with a fallback for an unknown ID.
float parameterValue (const juce::AudioProcessorValueTreeState& tree, const char* id, float fallback);
float parameterValue (OxilAudioProcessor& processor, const char* id, float fallback);

// True when the raw value is strictly above 0.5 (so exactly 0.5 is off).
bool parameterIsOn (const juce::AudioProcessorValueTreeState& tree, const char* id, bool fallback);
bool parameterIsOn (OxilAudioProcessor& processor, const char* id, bool fallback);

// A choice code: the raw value truncated toward zero; the fallback for an unknown ID or a value
// that is not a finite number in int range (so a corrupt value never makes an undefined cast).
int parameterChoice (OxilAudioProcessor& processor, const char* id, int fallback);
