#include "ClarityTestSupport.h"
#include "EngineTestSupport.h"

#include <algorithm>
#include <cmath>

namespace claritytest
{
int wowBaseDelayFor (double sampleRate)
{
    return std::max (4, static_cast<int> (std::lround (sampleRate * 0.0015)));
}

namespace
{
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
        Section highPass { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };
        const float* data = buffer.getReadPointer (channel);

        // The filters run from the start of the buffer so the window sees them settled.
        for (int n = 0; n < startSample + numSamples; ++n)
        {
            const double y = highPass.process (shelf.process (data[n]));
            if (n >= startSample)
                sum += y * y;
        }
    }

    return -0.691 + 10.0 * std::log10 (std::max (sum / numSamples, 1.0e-30));
}

juce::AudioBuffer<float> makePinkNoise (double rmsDb, int numSamples, std::uint32_t seed, int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    std::uint32_t state = seed != 0 ? seed : 1u;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
        double sumSquares = 0.0;
        float* data = buffer.getWritePointer (channel);

        for (int n = 0; n < numSamples; ++n)
        {
            const double white = static_cast<double> (enginetest::nextXorshift (state) & 0xFFFFFFu) / 8388608.0 - 1.0;

            b0 = 0.99886 * b0 + white * 0.0555179;
            b1 = 0.99332 * b1 + white * 0.0750759;
            b2 = 0.96900 * b2 + white * 0.1538520;
            b3 = 0.86650 * b3 + white * 0.3104856;
            b4 = 0.55000 * b4 + white * 0.5329522;
            b5 = -0.7616 * b5 - white * 0.0168980;
            const double pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362;
            b6 = white * 0.115926;

            data[n] = static_cast<float> (pink);
            sumSquares += pink * pink;
        }

        const double scale = enginetest::fromDb (rmsDb) / std::sqrt (sumSquares / std::max (1, numSamples));
        juce::FloatVectorOperations::multiply (data, static_cast<float> (scale), numSamples);
    }

    return buffer;
}

double rmsLevel (const juce::AudioBuffer<float>& buffer, int channel, int startSample, int numSamples)
{
    double sum = 0.0;
    const float* data = buffer.getReadPointer (channel);
    for (int n = startSample; n < startSample + numSamples; ++n)
        sum += static_cast<double> (data[n]) * data[n];
    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}

float ReferenceNoise::next()
{
    return static_cast<float> (enginetest::nextXorshift (state) & 0xFFFFFFu) / 8388608.0f - 1.0f;
}
} // namespace claritytest
