#pragma once

// Pink noise for the tests of every subsystem: Paul Kellet's filter on a white source,
// scaled to an RMS of levelDb.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// nextWhite() returns white noise in -1..1 as a double.
template <typename WhiteSource>
void fillPinkNoise (float* data, int samples, double levelDb, WhiteSource&& nextWhite)
{
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    double sumSquares = 0;

    for (int i = 0; i < samples; ++i)
    {
        const double white = nextWhite();
        b0 = 0.99886 * b0 + white * 0.0555179;
        b1 = 0.99332 * b1 + white * 0.0750759;
        b2 = 0.96900 * b2 + white * 0.1538520;
        b3 = 0.86650 * b3 + white * 0.3104856;
        b4 = 0.55000 * b4 + white * 0.5329522;
        b5 = -0.7616 * b5 - white * 0.0168980;
        const double pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362;
        b6 = white * 0.115926;
        data[i] = (float) pink;
        sumSquares += pink * pink;
    }

    const auto gain = (float) (std::pow (10.0, levelDb / 20.0) / std::sqrt (sumSquares / juce::jmax (1, samples)));
    juce::FloatVectorOperations::multiply (data, gain, samples);
}

// Two channels from juce::Random, either independent (drawn one after the other from one
// generator) or the same signal on both.
inline juce::AudioBuffer<float> makePinkNoise (int samples, double levelDb, juce::int64 seed, bool sameOnBothChannels)
{
    juce::AudioBuffer<float> buffer (2, samples);
    juce::Random random (seed);
    const auto white = [&random] { return random.nextDouble() * 2.0 - 1.0; };

    fillPinkNoise (buffer.getWritePointer (0), samples, levelDb, white);

    if (sameOnBothChannels)
        buffer.copyFrom (1, 0, buffer, 0, 0, samples);
    else
        fillPinkNoise (buffer.getWritePointer (1), samples, levelDb, white);

    return buffer;
}
