#pragma once

// What a plug-in reports back with a processed block: the output parameter changes
// of a VST3 process call. JUCE's VST3 host reads them and forwards them to the
// plug-in's controller, but keeps them from its own parameter objects; a test reads
// them here instead, by making the process call itself.

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

// Processes one block of silence through the instance's own VST3 audio processor
// (the instance must be prepared, and no other thread may process it meanwhile)
// and returns the last value of each parameter the plug-in reported, by the index
// of the host parameter in instance.getParameters().
std::map<int, float> processBlockAndReadOutputChanges (juce::AudioPluginInstance& instance);
