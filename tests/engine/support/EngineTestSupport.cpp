/*
 * Implements the engine test helpers: neutral parameters, running a SoundEngine in host-sized
 * blocks, signal generators, and measurements on the output buffers. A test builds an input,
 * prepares the engine with prepareEngine, runs processedCopy or processInBlocks with the same
 * parameters, and then checks the result with maxDeviationFromDelayed, firstDifference,
 * toneLevelDb or the level functions. maxDeviationFromDelayed and peakLevel turn a NaN into
 * infinity, so that a broken output fails their checks.
 */
#include "EngineTestSupport.h"

#include "SoundEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace enginetest
{
// A baseline from which tests change single fields. Fields not set here keep EngineParameters' own
// defaults.
EngineParameters neutralParameters()
{
    EngineParameters params;
    params.warmth = 100.0f;
    params.drive = 0.0f;
    params.midGain = 0.0f;
    params.noise = 0.0f;
    params.motion = false;
    params.width = 100.0f;
    params.lfoDepth = 0.0f;
    params.envDepth = 0.0f;
    params.gainMatch = false;
    params.safety = false;
    params.output = 0.0f;
    return params;
}

void prepareEngine (SoundEngine& engine, const EngineParameters& params, double sampleRate, int maxBlockSize)
{
    engine.prepare (sampleRate, maxBlockSize, params);
}

void processInBlocks (SoundEngine& engine, juce::AudioBuffer<float>& buffer,
                      const EngineParameters& params, int hostBlockSize)
{
    // The size is raised to at least 1, so a zero or negative size cannot stall the loop.
    hostBlockSize = std::max (1, hostBlockSize);
    const int total = buffer.getNumSamples();

    for (int start = 0; start < total; start += hostBlockSize)
    {
        // Worked example: 1000 samples in blocks of 256 are processed as 256, 256, 256 and 232.
        const int length = std::min (hostBlockSize, total - start);
        // A view of the host block, as a host would hand it over.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        // The block shares the buffer's channel memory from start onward, so the engine writes its
        // output in place.
        engine.process (block, params);
    }
}

juce::AudioBuffer<float> processedCopy (SoundEngine& engine, const juce::AudioBuffer<float>& input,
                                        const EngineParameters& params, int hostBlockSize)
{
    // The engine processes a copy, leaving the input untouched for later comparison.
    juce::AudioBuffer<float> output (input);
    processInBlocks (engine, output, params, hostBlockSize);
    return output;
}

// Compares every output sample with the input shifted by delaySamples, expecting zero before the
// input starts and after it ends. Samples before fromSample are skipped, which lets a test ignore
// settling time.
float maxDeviationFromDelayed (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input,
                               int delaySamples, int fromSample)
{
    float worst = 0.0f;

    for (int channel = 0; channel < output.getNumChannels(); ++channel)
    {
        // Output channels beyond the input's count are compared against the input's last channel.
        const int inputChannel = std::min (channel, input.getNumChannels() - 1);
        const float* out = output.getReadPointer (channel);
        const float* in = input.getReadPointer (inputChannel);

        for (int n = std::max (0, fromSample); n < output.getNumSamples(); ++n)
        {
            const int source = n - delaySamples;
            const float expected = (source >= 0 && source < input.getNumSamples()) ? in[source] : 0.0f;
            const float deviation = std::abs (out[n] - expected);
            // A NaN output must fail the comparison, not vanish in std::max.
            worst = std::isnan (deviation) ? std::numeric_limits<float>::infinity() : std::max (worst, deviation);
        }
    }

    return worst;
}

int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Buffers of different shape report 0, so a mismatch reads as a difference from the first
    // sample on.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return 0;

    for (int n = 0; n < a.getNumSamples(); ++n)
        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            if (a.getSample (channel, n) != b.getSample (channel, n))
                return n;

    // Identical buffers return -1. Otherwise the result is the earliest sample index at which any
    // channel differs.
    return -1;
}

juce::AudioBuffer<float> makeSine (double frequency, float amplitude, int numSamples, double sampleRate, int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    // Phase is zero at sample 0, and every channel gets the same value.
    const double step = 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;

    for (int n = 0; n < numSamples; ++n)
    {
        const float value = amplitude * static_cast<float> (std::sin (step * n));
        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, n, value);
    }

    return buffer;
}

juce::AudioBuffer<float> makeSquare (double frequency, float amplitude, int numSamples, double sampleRate, int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int n = 0; n < numSamples; ++n)
    {
        const double cycles = n * frequency / sampleRate;
        // Worked example: at 100 Hz and 48 kHz, samples 0 to 239 are +amplitude and 240 to 479 are
        // -amplitude.
        const float value = (cycles - std::floor (cycles)) < 0.5 ? amplitude : -amplitude;
        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, n, value);
    }

    return buffer;
}

juce::AudioBuffer<float> makeNoise (float amplitude, int numSamples, std::uint32_t seed, int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    // Xorshift stays at zero from a zero state, so a zero seed is replaced. The state runs on
    // across channels, giving each channel a different sequence.
    std::uint32_t state = seed != 0 ? seed : 0x12345678u;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        for (int n = 0; n < numSamples; ++n)
        {
            // Dividing by 2^24 gives 0 up to just under 1, which is then mapped to -amplitude up
            // to just under +amplitude.
            const float unit = static_cast<float> (nextXorshift (state) & 0xFFFFFFu) / 16777216.0f; // 0..1
            buffer.setSample (channel, n, amplitude * (2.0f * unit - 1.0f));
        }
    }

    return buffer;
}

juce::AudioBuffer<float> makeConstant (float value, int numSamples, int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);
    return buffer;
}

juce::AudioBuffer<float> makeImpulse (float amplitude, int position, int numSamples, int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    buffer.clear();
    // A position outside the buffer leaves it silent.
    if (position >= 0 && position < numSamples)
        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, position, amplitude);
    return buffer;
}

juce::AudioBuffer<float> stereoOf (const juce::AudioBuffer<float>& mono)
{
    juce::AudioBuffer<float> buffer (2, mono.getNumSamples());
    buffer.copyFrom (0, 0, mono, 0, 0, mono.getNumSamples());
    buffer.copyFrom (1, 0, mono, 0, 0, mono.getNumSamples());
    return buffer;
}

// Returns the shortest length, starting at minimumSamples, that holds a whole number of periods
// within a relative 1e-9. Worked example: 1 kHz at 48 kHz with a minimum of 1000 gives 1008, which
// is 21 periods.
int wholePeriodLength (double frequency, double sampleRate, int minimumSamples)
{
    const double periodsPerSample = frequency / sampleRate;
    // The search tries one second's worth of extra samples. If no length qualifies, it returns
    // minimumSamples unchanged.
    const int searchLimit = minimumSamples + static_cast<int> (sampleRate);

    for (int length = std::max (1, minimumSamples); length <= searchLimit; ++length)
    {
        const double periods = length * periodsPerSample;
        if (std::abs (periods - std::round (periods)) < 1.0e-9 * std::max (1.0, periods))
            return length;
    }

    return minimumSamples;
}

// Goertzel's method: a resonator at omega runs over the samples, and the last two states give the
// complex value at that frequency.
double toneAmplitude (const float* samples, int numSamples, double frequency, double sampleRate)
{
    if (numSamples <= 0)
        return 0.0;

    const double omega = 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
    const double cosine = std::cos (omega);
    const double sine = std::sin (omega);
    const double coefficient = 2.0 * cosine;
    double s1 = 0.0, s2 = 0.0;

    for (int n = 0; n < numSamples; ++n)
    {
        const double s0 = static_cast<double> (samples[n]) + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }

    // Complex bin value at a frequency that need not be a DFT bin centre.
    const double real = s1 - s2 * cosine;
    // Together with the real part, this gives the complex bin value at omega, even when omega is
    // not a DFT bin centre.
    const double imaginary = s2 * sine;
    // Scaling by 2/N turns the bin magnitude into amplitude. On a window of whole periods, a sine
    // of amplitude A returns A.
    return 2.0 * std::sqrt (real * real + imaginary * imaginary) / numSamples;
}

double toneLevelDb (const juce::AudioBuffer<float>& buffer, int channel, int startSample, int numSamples,
                    double frequency, double sampleRate)
{
    const double amplitude = toneAmplitude (buffer.getReadPointer (channel, startSample), numSamples, frequency, sampleRate);
    // Zero amplitude gives -400 dB instead of the log of zero.
    return amplitude > 0.0 ? 20.0 * std::log10 (amplitude) : -400.0;
}

float peakLevel (const juce::AudioBuffer<float>& buffer, int channel, int startSample, int numSamples)
{
    float peak = 0.0f;
    const float* data = buffer.getReadPointer (channel);
    // Once a NaN sample sets the peak to infinity, later samples cannot lower it.
    for (int n = startSample; n < startSample + numSamples; ++n)
        peak = std::isnan (data[n]) ? std::numeric_limits<float>::infinity() : std::max (peak, std::abs (data[n]));
    return peak;
}

double meanLevel (const juce::AudioBuffer<float>& buffer, int channel, int startSample, int numSamples)
{
    double sum = 0.0;
    const float* data = buffer.getReadPointer (channel);
    for (int n = startSample; n < startSample + numSamples; ++n)
        sum += data[n];
    // An empty window returns 0 instead of dividing by zero.
    return numSamples > 0 ? sum / numSamples : 0.0;
}
} // namespace enginetest
