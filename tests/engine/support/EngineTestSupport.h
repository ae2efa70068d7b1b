#pragma once

// Shared fixtures of the engine tests: a neutral sound, running an engine over a
// buffer in host-sized blocks, comparison with the delayed input, test signals,
// non-finite values and a single-bin level meter.

#include "EngineRecords.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

class SoundEngine;

namespace enginetest
{
inline constexpr double defaultSampleRate = 48000.0;
inline constexpr int defaultMaxBlockSize = 512;

inline constexpr float floatNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float floatInfinity = std::numeric_limits<float>::infinity();
inline constexpr double doubleNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double doubleInfinity = std::numeric_limits<double>::infinity();

// The sample values a broken host or plug-in ahead of us can send.
inline constexpr float nonFiniteSamples[] = { floatNaN, floatInfinity, -floatInfinity };

// The default sound with everything that colours it switched off: warmth 100,
// drive 0, midGain 0, noise 0, motion off, width 100, both modulation depths 0,
// gain match and safety off, output 0. Tests switch on what they examine.
EngineParameters neutralParameters();

// prepare() with the record the test will play, so ramped switches start where
// they are instead of gliding during the first 25 ms.
void prepareEngine (SoundEngine& engine, const EngineParameters& params,
                    double sampleRate = defaultSampleRate, int maxBlockSize = defaultMaxBlockSize);

// Runs the whole buffer through process() in place, cut into host blocks of
// hostBlockSize samples (the last one shorter), the same record every block.
void processInBlocks (SoundEngine& engine, juce::AudioBuffer<float>& buffer,
                      const EngineParameters& params, int hostBlockSize = defaultMaxBlockSize);

// A processed copy of input (input itself is left alone).
juce::AudioBuffer<float> processedCopy (SoundEngine& engine, const juce::AudioBuffer<float>& input,
                                        const EngineParameters& params, int hostBlockSize = defaultMaxBlockSize);

// Largest |output[n] - input[n - delaySamples]| over every channel of output and
// n from fromSample to the end; input counts as 0 before its start. A mono
// input is compared with every output channel.
float maxDeviationFromDelayed (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input,
                               int delaySamples, int fromSample = 0);

// First sample index at which the buffers differ on any channel, bit for bit (a NaN
// differs from everything); -1 when they are identical. Buffers of another channel
// count or length differ at 0.
int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

// Steps a 32-bit xorshift generator (shifts 13, 17, 5), the engine's own noise
// source, and returns the new state.
inline std::uint32_t nextXorshift (std::uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Test signals, the same on every channel unless said otherwise.
juce::AudioBuffer<float> makeSine (double frequency, float amplitude, int numSamples,
                                   double sampleRate = defaultSampleRate, int numChannels = 2);
// Square wave of constant magnitude (+amplitude for the first half period).
juce::AudioBuffer<float> makeSquare (double frequency, float amplitude, int numSamples,
                                     double sampleRate = defaultSampleRate, int numChannels = 2);
// Uniform white noise in -amplitude..amplitude, an independent stream per channel.
juce::AudioBuffer<float> makeNoise (float amplitude, int numSamples, std::uint32_t seed = 1, int numChannels = 2);
juce::AudioBuffer<float> makeConstant (float value, int numSamples, int numChannels = 2);
juce::AudioBuffer<float> makeImpulse (float amplitude, int position, int numSamples, int numChannels = 2);

// Two channels, both equal to channel 0 of mono.
juce::AudioBuffer<float> stereoOf (const juce::AudioBuffer<float>& mono);

// Smallest length of at least minimumSamples that holds a whole number of
// periods of frequency (within 1e-9 of a period); falls back to minimumSamples.
int wholePeriodLength (double frequency, double sampleRate, int minimumSamples);

// Amplitude (linear peak) of the sinusoid at frequency in samples, measured with
// a single-bin Goertzel detector. Exact for whole periods: components at
// multiples of the window's base frequency do not leak into the bin.
double toneAmplitude (const float* samples, int numSamples, double frequency, double sampleRate = defaultSampleRate);

// toneAmplitude in dBFS over the window of channel; -400 for an exact zero.
double toneLevelDb (const juce::AudioBuffer<float>& buffer, int channel, int startSample, int numSamples,
                    double frequency, double sampleRate = defaultSampleRate);

// Largest absolute sample of channel over a window.
float peakLevel (const juce::AudioBuffer<float>& buffer, int channel, int startSample, int numSamples);

// Mean of channel over a window (the level of a settled constant).
double meanLevel (const juce::AudioBuffer<float>& buffer, int channel, int startSample, int numSamples);

inline double toDb (double gain) { return 20.0 * std::log10 (std::max (gain, 1.0e-20)); }
inline double fromDb (double decibels) { return std::pow (10.0, decibels / 20.0); }
} // namespace enginetest
