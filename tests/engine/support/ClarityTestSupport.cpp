/*
 * Implements the clarity helpers: a reference BS.1770 loudness meter built on its own biquad
 * sections, seeded pink noise, a plain RMS, and a step of the engine's noise generator.
 * makePinkNoise and ReferenceNoise both draw from enginetest::nextXorshift, so a given seed or
 * start state yields the same samples on each run.
 */
#include "ClarityTestSupport.h"
#include "PinkNoise.h"
#include "EngineTestSupport.h"

#include <algorithm>
#include <cmath>

namespace claritytest
{
int wowBaseDelayFor (double sampleRate)
{
    // Worked examples: 48 kHz gives round(72) = 72 samples, while 2 kHz gives 3, which is raised
    // to the floor of 4.
    return std::max (4, static_cast<int> (std::lround (sampleRate * 0.0015)));
}

namespace
{
// A biquad in transposed direct form II. z1 and z2 carry state between calls, so each channel
// needs its own fresh pair of sections.
struct Section
{
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;

    double process (double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};
} // namespace

double referenceLoudness (const juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    double sum = 0.0;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        // ITU-R BS.1770 table 1 (pre-filter) and table 2 (RLB high-pass), 48 kHz.
        Section shelf { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585 };
        // Both sections are rebuilt for every channel, so one channel's filter state does not leak
        // into the next.
        Section highPass { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };
        const float* data = buffer.getReadPointer (channel);

        // The filters run from the start of the buffer so the window sees them settled.
        for (int n = 0; n < startSample + numSamples; ++n)
        {
            // Samples before startSample pass through the filters but are not summed.
            const double y = highPass.process (shelf.process (data[n]));
            if (n >= startSample)
                sum += y * y;
        }
    }

    // Power from all channels is summed and divided by the window length only. The 1e-30 floor
    // keeps the log finite on silence, which gives about -300.7.
    return -0.691 + 10.0 * std::log10 (std::max (sum / numSamples, 1.0e-30));
}

juce::AudioBuffer<float> makePinkNoise (double rmsDb, int numSamples, std::uint32_t seed, int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    // Xorshift stays at zero forever from a zero state, so a zero seed becomes 1.
    std::uint32_t state = seed != 0 ? seed : 1u;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        // The state runs on across channels, so each channel continues the stream and receives
        // different noise.
        fillPinkNoise (buffer.getWritePointer (channel), numSamples, rmsDb, [&state] {
            return static_cast<double> (enginetest::nextXorshift (state) & 0xFFFFFFu) / 8388608.0 - 1.0;
        });
    }

    return buffer;
}

double rmsLevel (const juce::AudioBuffer<float>& buffer, int channel, int startSample, int numSamples)
{
    double sum = 0.0;
    const float* data = buffer.getReadPointer (channel);
    for (int n = startSample; n < startSample + numSamples; ++n)
        sum += static_cast<double> (data[n]) * data[n];
    // A zero-length window returns 0 instead of dividing by zero.
    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}

float ReferenceNoise::next()
{
    // After masking to 24 bits and dividing by 2^23, the value runs from -1 up to just under 1.
    return static_cast<float> (enginetest::nextXorshift (state) & 0xFFFFFFu) / 8388608.0f - 1.0f;
}
} // namespace claritytest
