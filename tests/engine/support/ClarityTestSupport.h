#pragma once

// Helpers of the clarity, space and output tests: a loudness meter built from
// the published 48 kHz K-weighting coefficients (independent of the engine's
// own filter), pink noise, and the delays the engine is designed to have.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace claritytest
{
// The wow ring's centre delay for a rate: max(4, round(0.0015 x rate)).
int wowBaseDelayFor (double sampleRate);

// BS.1770 loudness (LUFS, ungated) of channels 0..numChannels-1 over a window,
// with the standard's published 48 kHz coefficients. Valid for 48 kHz signals only.
double referenceLoudness (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples);

// Pink noise (-3 dB per octave, Kellet's filter on white noise) scaled to an RMS
// level in dBFS, an independent stream per channel.
juce::AudioBuffer<float> makePinkNoise (double rmsDb, int numSamples, std::uint32_t seed = 7, int numChannels = 2);

// RMS of one channel over a window.
double rmsLevel (const juce::AudioBuffer<float>& buffer, int channel, int startSample, int numSamples);

// The engine's noise generator from its reset state, as (state & 0xFFFFFF) / 2^23 - 1 values.
struct ReferenceNoise
{
    std::uint32_t state = 0x92D68CA2u;
    float next();
};
} // namespace claritytest
