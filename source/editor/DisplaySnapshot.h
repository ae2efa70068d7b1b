#pragma once

#include "EngineRecords.h"

#include <juce_audio_processors/juce_audio_processors.h>

class OxilAudioProcessor;

// The sound settings the visualiser pages draw from, read straight from the parameter tree on
// the message thread (one atomic load per value) instead of sharing the audio thread's record.
// Floats pass unchanged; choices are truncated toward zero, clamped to their codes first (a
// non-finite one reads as its default), as the processor's own record does; switches are on
// only above 0.5 (the processor's record turns 0.5 on). A missing parameter reads as its
// default, so gain match shows on without a "gainMatch" parameter. Tempo, position and
// transport keep the record's defaults; "palette" is not read.
EngineParameters readEngineParameters (const juce::AudioProcessorValueTreeState& tree);
EngineParameters readEngineParameters (OxilAudioProcessor& processor);
