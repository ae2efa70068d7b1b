// Every factory preset played on pink noise: it must stay finite, under its
// own ceiling and within reach of the input's loudness, with gain match off so
// the preset's own level is what is measured.

#include "FactoryPresets.h"
#include "KWeightingFilter.h"
#include "PinkNoise.h"
#include "PresetTestSupport.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // 192000 samples, an exact multiple of blockSize (375 blocks), so every block in the render
    // below is a full one.
    constexpr int totalSamples = (int) (4.0 * sampleRate);
    // 24000 samples are skipped at the start of both loudness measurements, so 3.5 s are measured.
    constexpr int settleSamples = (int) (0.5 * sampleRate); // ramps, followers and the loudness window

    // BS.1770 loudness (without gating) of samples from..end, both channels summed.
    double kWeightedLoudness (const juce::AudioBuffer<float>& buffer, int from)
    {
        // The two channels' mean squares are added, not averaged, so both count with weight 1.
        // Each channel gets a fresh filter that runs from sample 0, so its start-up transient
        // falls before `from`.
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

        // Example: a summed mean square of 0.01 gives -0.691 + 10·log10(0.01) = -20.691. The 1e-20
        // floor keeps silence finite instead of taking the log of zero.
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

    // Gain match is switched off after the preset is loaded and before prepareToPlay, so that
    // value is in force for the whole render.
    processor.loadFactoryPreset (row);
    set ("gainMatch", 0.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto input = makePinkNoise (totalSamples, -18.0, 20240611, false);
    // The output starts as a copy of the input and is processed in place. Each block refers to
    // output's memory from `start`, so processBlock writes straight into it.
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;

    for (int start = 0; start < totalSamples; start += blockSize)
    {
        const int length = std::min (blockSize, totalSamples - start);
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, length);
        processor.processBlock (block, midi);
    }

    // The preset's ceiling in dB becomes a linear gain, e.g. -1 dB gives about 0.891. The 1.0001
    // factor below allows under 0.001 dB of rounding.
    const float ceiling = std::pow (10.0f, preset.sound.ceiling / 20.0f);
    float peak = 0.0f;
    // Non-finite samples are counted on their own and left out of the peak.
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
    // The output must land within 9 LU either side of the input loudness, both measured over the
    // same settled window.
    EXPECT_NEAR (outputLoudness, inputLoudness, 9.0) << "output " << outputLoudness << " LU, input " << inputLoudness;

    // Recorded for whoever tunes the table.
    RecordProperty ("loudnessChangeDb", juce::String (outputLoudness - inputLoudness, 2).toStdString());
    processor.releaseResources();
}

// This makes one test per row, 0 to 61. Each name is the row padded to two digits plus the preset
// name reduced to letters and digits, so row 61, Bar Swell, becomes 61_BarSwell.
INSTANTIATE_TEST_SUITE_P (AllRows, FactoryPresetAudioTest, ::testing::Range (0, 62),
                          [] (const ::testing::TestParamInfo<int>& info)
                          {
                              auto name = juce::String (info.param).paddedLeft ('0', 2) + "_"
                                          + juce::String (factoryPresets[info.param].name).retainCharacters (
                                              "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
                              return name.toStdString();
                          });
