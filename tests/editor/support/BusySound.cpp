/*
 * Gives the processor a fixed set of parameter values and feeds it a repeatable stereo test
 * signal, block by block. setBusySound writes the plain values through each parameter's 0..1
 * mapping, as a host would. fillProgrammeBlock builds one block from a seed and a clock that both
 * follow the block index. playProgramme optionally prepares the processor at 48 kHz with
 * 512-sample blocks, then reuses one buffer for each index in turn, so the programme can be
 * resumed from any index.
 */
#include "BusySound.h"

#include "PinkNoise.h"

#include <cmath>

void setBusySound (OxilAudioProcessor& processor)
{
    const std::pair<const char*, float> values[] = {
        { "warmth", 62.0f }, { "compression", 60.0f }, { "threshold", -24.0f }, { "ott", 60.0f },
        { "resonance", 90.0f }, { "resSensitivity", 95.0f }, { "resMaxCut", 9.0f }, { "air", 45.0f },
        { "noise", 30.0f }, { "lfoDepth", 45.0f },
        { "lfoShape", 1.0f }, { "envDepth", -35.0f }, { "envTarget", 6.0f }, { "driveFocus", 30.0f },
        { "motionAmount", 30.0f }, { "width", 130.0f },
    };

    // An id the processor does not know is skipped, so the remaining values are still applied.
    for (const auto& [id, value] : values)
        if (auto* parameter = processor.parameters.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void fillProgrammeBlock (juce::AudioBuffer<float>& block, int blockIndex)
{
    // The seed follows the block index, so a given index always yields the same noise.
    juce::Random random (0x5eed + blockIndex);
    const int n = block.getNumSamples();

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto* data = block.getWritePointer (channel);
        fillPinkNoise (data, n, -20.0, [&random] { return random.nextDouble() * 2.0 - 1.0; });

        for (int i = 0; i < n; ++i)
        {
            // Time in seconds runs on across blocks: block 2 of 512 samples starts at 1024 / 48000
            // ≈ 0.0213 s.
            const auto t = (double) (blockIndex * n + i) / 48000.0;
            // The swell moves between 0 and 1 at 0.7 Hz and weights the low tone, while its
            // complement weights the high one, so the two trade level.
            const auto swell = 0.5 + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 0.7 * t);
            const auto twoPi = 2.0 * juce::MathConstants<double>::pi;
            data[i] += (float) (0.35 * swell * std::sin (twoPi * 220.0 * t + 0.6 * channel)
                                + 0.2 * (1.0 - swell) * std::sin (twoPi * 3150.0 * t));
        }
    }
}

void playProgramme (OxilAudioProcessor& processor, int first, int count, bool prepare)
{
    constexpr int blockSize = 512;

    if (prepare)
        processor.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    // The buffer is overwritten before each call, so processing never feeds into the next block.
    for (int index = first; index < first + count; ++index)
    {
        fillProgrammeBlock (block, index);
        processor.processBlock (block, midi);
    }
}
