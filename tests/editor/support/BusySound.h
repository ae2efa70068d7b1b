#pragma once

#include "PluginProcessor.h"

// A sound that keeps every visualiser page busy (compression, multiband, de-resonator, air,
// hiss, LFO and envelope modulation), and a fixed stereo programme to play through it: pink
// noise, a low tone whose level swells and a ringing high one that answers it; the same block
// for the same index on every run.

void setBusySound (OxilAudioProcessor& processor);

// Fills a stereo block with the programme's block number blockIndex.
void fillProgrammeBlock (juce::AudioBuffer<float>& block, int blockIndex);

// Prepares the processor for 48 kHz / 512 when asked, then plays blocks first .. first + count - 1.
void playProgramme (OxilAudioProcessor& processor, int first, int count, bool prepare);
