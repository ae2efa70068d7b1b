// Every factory preset played on pink noise: it must stay finite, under its
// own ceiling and within reach of the input's loudness, with gain match off so
// the preset's own level is what is measured.

#include "FactoryPresets.h"
#include "KWeightingFilter.h"
#include "PresetTestSupport.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int totalSamples = (int) (4.0 * sampleRate);
    constexpr int settleSamples = (int) (0.5 * sampleRate); // ramps, followers and the loudness window

    // Pink noise (Paul Kellet's filter on white noise), two independent
    // channels, scaled to an RMS of -18 dBFS.
    juce::AudioBuffer<float> makePinkNoise (int samples)
    {
        juce::AudioBuffer<float> buffer (2, samples);
        juce::Random random (20240611);

        for (int ch = 0; ch < 2; ++ch)
        {
            double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
            double sumSquares = 0;
            auto* data = buffer.getWritePointer (ch);

            for (int i = 0; i < samples; ++i)
            {
                const double white = random.nextDouble() * 2.0 - 1.0;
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

            const double gain = std::pow (10.0, -18.0 / 20.0) / std::sqrt (sumSquares / samples);
            buffer.applyGain (ch, 0, samples, (float) gain);
        }

        return buffer;
    }

    // BS.1770 loudness (without gating) of samples from..end, both channels summed.
    double kWeightedLoudness (const juce::AudioBuffer<float>& buffer, int from)
    {
        double sum = 0;

        for (int ch = 0; ch < 2; ++ch)
        {
            KWeightingFilter filter;
            filter.prepare (sampleRate);
            const auto* data = buffer.getReadPointer (ch);

            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto y = filter.process (data[i]);
                if (i >= from)
                    sum += y * y;
            }
        }

        return -0.691 + 10.0 * std::log10 (sum / (buffer.getNumSamples() - from) + 1.0e-20);
    }

    class FactoryPresetAudioTest : public PresetProcessorTest,
                                   public ::testing::WithParamInterface<int>
    {
    };
}

TEST_P (FactoryPresetAudioTest, PinkNoiseStaysFiniteUnderTheCeilingAndNearTheInputLoudness)
{
    const int row = GetParam();
    const auto& preset = factoryPresets[row];
    SCOPED_TRACE (preset.name);

    processor.loadFactoryPreset (row);
    set ("gainMatch", 0.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto input = makePinkNoise (totalSamples);
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;

    for (int start = 0; start < totalSamples; start += blockSize)
    {
        const int length = std::min (blockSize, totalSamples - start);
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, length);
        processor.processBlock (block, midi);
    }

    const float ceiling = std::pow (10.0f, preset.sound.ceiling / 20.0f);
    float peak = 0.0f;
    int nonFinite = 0;

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < totalSamples; ++i)
        {
            const auto sample = output.getSample (ch, i);
            if (! std::isfinite (sample))
                ++nonFinite;
            else
                peak = std::max (peak, std::abs (sample));
        }
    }

    EXPECT_EQ (nonFinite, 0);
    EXPECT_LE (peak, ceiling * 1.0001f) << "peak " << juce::Decibels::gainToDecibels (peak) << " dBFS";

    const auto inputLoudness = kWeightedLoudness (input, settleSamples);
    const auto outputLoudness = kWeightedLoudness (output, settleSamples);
    EXPECT_NEAR (outputLoudness, inputLoudness, 9.0) << "output " << outputLoudness << " LU, input " << inputLoudness;

    // Recorded for whoever tunes the table.
    RecordProperty ("loudnessChangeDb", juce::String (outputLoudness - inputLoudness, 2).toStdString());
    processor.releaseResources();
}

INSTANTIATE_TEST_SUITE_P (AllRows, FactoryPresetAudioTest, ::testing::Range (0, 62),
                          [] (const ::testing::TestParamInfo<int>& info)
                          {
                              auto name = juce::String (info.param).paddedLeft ('0', 2) + "_"
                                          + juce::String (factoryPresets[info.param].name).retainCharacters (
                                              "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
                              return name.toStdString();
                          });
