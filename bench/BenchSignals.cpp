/*
 * Generates stereo test material one channel at a time in two passes. The first pass fills the
 * channel with pink noise and sums its squares. The second pass scales the noise to a fixed RMS
 * and adds a sine and a decaying click every half second. Each channel seeds its own generator, so
 * runs repeat sample for sample while left and right differ.
 */
#include "BenchSignals.h"

#include <cmath>
#include <cstdint>

namespace
{
struct PinkNoise
{
    // Paul Kellet's economy pink filter over a xorshift white source.
    std::uint32_t state;
    float b0 = 0, b1 = 0, b2 = 0;

    explicit PinkNoise (std::uint32_t seed) : state (seed) {}

    float white()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1..1: a state of 0 gives -1 and 4294967295 gives +1.
        return (float) ((double) state / 4294967295.0 * 2.0 - 1.0);
    }

    float next()
    {
        const float w = white();
        b0 = 0.99765f * b0 + w * 0.0990460f;
        b1 = 0.96300f * b1 + w * 0.2965164f;
        b2 = 0.57000f * b2 + w * 1.0526913f;
        return b0 + b1 + b2 + w * 0.1848f;
    }
};
} // namespace

juce::AudioBuffer<float> makeProgrammeMaterial (double sampleRate, double seconds)
{
    const int numSamples = (int) std::lround (sampleRate * seconds);
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int channel = 0; channel < 2; ++channel)
    {
        PinkNoise pink (0x1234567u + (std::uint32_t) channel * 7919u);
        double sumSquares = 0.0;
        auto* data = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
        {
            data[i] = pink.next();
            sumSquares += (double) data[i] * data[i];
        }

        // The jmax keeps an empty buffer from dividing by zero, and a zero RMS gives a scale of 0
        // instead of infinity.
        const double rms = std::sqrt (sumSquares / juce::jmax (1, numSamples));
        // -18 dB as a linear amplitude is about 0.126.
        const float target = std::pow (10.0f, -18.0f / 20.0f);
        const float scale = rms > 0.0 ? (float) (target / rms) : 0.0f;

        const double toneHz = 220.0 * (channel == 0 ? 1.0 : 1.5);
        const int transientPeriod = (int) (sampleRate * 0.5);

        for (int i = 0; i < numSamples; ++i)
        {
            const double t = (double) i / sampleRate;
            float sample = data[i] * scale + 0.1f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * toneHz * t);
            const int sinceHit = i % transientPeriod;
            // At 48 kHz a hit comes every 24000 samples and lasts 960 samples (20 ms). It decays
            // with a 192-sample (4 ms) time constant and flips sign on every sample.
            if (sinceHit < (int) (sampleRate * 0.02))
                sample += 0.5f * std::exp (-(float) sinceHit / (float) (sampleRate * 0.004)) * (sinceHit % 2 == 0 ? 1.0f : -1.0f);
            data[i] = sample;
        }
    }

    return buffer;
}
