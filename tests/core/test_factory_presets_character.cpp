// A few factory presets measured against what their names promise.

#include "FactoryPresets.h"
#include "PinkNoise.h"
#include "PresetTestSupport.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // This is a linear search by exact name. An unknown name records a non-fatal failure and falls
    // back to row 0, so the test goes on and the failure is reported once.
    int rowNamed (const char* name)
    {
        for (int i = 0; i < factoryPresetRowCount; ++i)
            if (juce::String (factoryPresets[i].name) == name)
                return i;
        ADD_FAILURE() << name;
        return 0;
    }

    class PresetCharacterTest : public PresetProcessorTest
    {
    protected:
        // Loads the preset, turns gain match off and prepares, then renders a copy of the input in
        // place in blockSize pieces. A 2.5 s input (120000 samples) ends with a 192-sample block.
        juce::AudioBuffer<float> play (const char* preset, const juce::AudioBuffer<float>& input)
        {
            processor.loadFactoryPreset (rowNamed (preset));
            set ("gainMatch", 0.0f);
            processor.prepareToPlay (sampleRate, blockSize);

            juce::AudioBuffer<float> output (input);
            juce::MidiBuffer midi;

            for (int start = 0; start < output.getNumSamples(); start += blockSize)
            {
                const int length = std::min (blockSize, output.getNumSamples() - start);
                juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, length);
                processor.processBlock (block, midi);
            }

            return output;
        }
    };

    // Level in dB of the left channel from `from` on, after an optional
    // fourth-order low-pass or high-pass at the given frequency.
    enum class Band { all, below, above };

    // Both IIR sections share the same second-order coefficients, so their cascade is the
    // fourth-order filter. With Band::all the filters are built but bypassed, and frequency has no
    // effect. Filtering runs from sample 0 so its transient falls before `from`. The result is a
    // plain mean square in dB, meant for differences between buffers.
    double bandLevelDb (const juce::AudioBuffer<float>& buffer, Band band, double frequency, int from)
    {
        juce::IIRFilter first, second;
        const auto coefficients = band == Band::below ? juce::IIRCoefficients::makeLowPass (sampleRate, frequency)
                                                      : juce::IIRCoefficients::makeHighPass (sampleRate, frequency);
        first.setCoefficients (coefficients);
        second.setCoefficients (coefficients);

        double sum = 0;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            float x = buffer.getSample (0, i);
            if (band != Band::all)
                x = second.processSingleSampleRaw (first.processSingleSampleRaw (x));
            if (i >= from)
                sum += (double) x * x;
        }
        return 10.0 * std::log10 (sum / (buffer.getNumSamples() - from) + 1.0e-20);
    }

    // Level in dB of one frequency in the left channel (Goertzel), from `from` on.
    double toneLevelDb (const juce::AudioBuffer<float>& buffer, double frequency, int from)
    {
        // This is the Goertzel recurrence at angular frequency w. Only the last two states are
        // kept, since they are all the power formula needs at the end.
        const double w = 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
        const double k = 2.0 * std::cos (w);
        double s1 = 0, s2 = 0;
        const int count = buffer.getNumSamples() - from;

        for (int i = from; i < buffer.getNumSamples(); ++i)
        {
            const double s0 = buffer.getSample (0, i) + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }

        const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
        // Dividing by count squared makes a steady sine of amplitude A read about 20·log10(A/2).
        // The 0.25 tone added below reads near -18 dB, because 3500 Hz fits a whole number of
        // cycles (7000) in the 96000-sample window.
        return 10.0 * std::log10 (power / (count * (double) count) + 1.0e-30);
    }
}

TEST_F (PresetCharacterTest, MasterAirOpensTheTopGentlyAndSubSafeGlueKeepsTheLows)
{
    const auto input = makePinkNoise ((int) (2.5 * sampleRate), -18.0, 99, true);
    const int from = (int) (0.5 * sampleRate);

    const auto air = play ("Master Air", input);
    // Each band change is output level minus input level over the same window, so the noise's own
    // spectrum cancels.
    const double topLift = bandLevelDb (air, Band::above, 10000.0, from) - bandLevelDb (input, Band::above, 10000.0, from);
    const double lowChange = bandLevelDb (air, Band::below, 100.0, from) - bandLevelDb (input, Band::below, 100.0, from);
    EXPECT_GT (topLift, 0.5);
    EXPECT_LT (topLift, 4.0) << "gently";
    EXPECT_NEAR (lowChange, 0.0, 1.0);

    const auto glue = play ("Sub Safe Glue", input);
    EXPECT_NEAR (bandLevelDb (glue, Band::below, 100.0, from) - bandLevelDb (input, Band::below, 100.0, from), 0.0, 1.0);
}

TEST_F (PresetCharacterTest, VocalDeharshCutsAResonance)
{
    // Noise with a strong narrow peak right in the harsh range.
    auto input = makePinkNoise ((int) (2.5 * sampleRate), -24.0, 99, true);
    // The tone is added to both channels, so the preset processes it in stereo like the noise.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample (ch, i, input.getSample (ch, i) + 0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 3500.0 * i / sampleRate));

    const int from = (int) (0.5 * sampleRate);
    const auto clean = play ("Clean Slate", input);
    const auto deharsh = play ("Vocal Deharsh", input);

    // The peak against the noise well below it.
    const double cleanRatio = toneLevelDb (clean, 3500.0, from) - bandLevelDb (clean, Band::below, 1000.0, from);
    const double deharshRatio = toneLevelDb (deharsh, 3500.0, from) - bandLevelDb (deharsh, Band::below, 1000.0, from);
    EXPECT_LT (deharshRatio, cleanRatio - 2.0) << "clean " << cleanRatio << " dB, deharsh " << deharshRatio << " dB";
}

TEST_F (PresetCharacterTest, HousePumpDucksOnEveryBeat)
{
    const auto input = makePinkNoise ((int) (3.0 * sampleRate), -18.0, 99, true);
    const auto output = play ("House Pump", input);
    const int latency = processor.getLatencySamples();
    // One beat is 24000 samples.
    const int beat = (int) (sampleRate * 60.0 / 120.0); // free-running LFO at the default 120 BPM

    // Short-term level just after each beat against late in the beat.
    const auto windowLevel = [&] (int start, int length)
    {
        double sum = 0;
        for (int i = start; i < start + length; ++i)
            sum += (double) output.getSample (0, i) * output.getSample (0, i);
        return 10.0 * std::log10 (sum / length + 1.0e-20);
    };

    // Beats 1 to 4 are checked, each shifted by the processor's latency so the windows line up
    // with the delayed output. The early window starts 480 samples after the beat and lasts 2400
    // (10 to 60 ms). The late window starts at 16800 and lasts 4800 (350 to 450 ms), ending before
    // the next beat. Beat 4's late window ends at 117600 + latency, inside the 144000-sample
    // input.
    for (int b = 1; b < 5; ++b)
    {
        const int start = b * beat + latency;
        const double early = windowLevel (start + beat / 50, beat / 10);
        const double late = windowLevel (start + (beat * 7) / 10, beat / 5);
        // Ducking must put the early window at least 6 dB below the late one.
        EXPECT_LT (early, late - 6.0) << "beat " << b;
    }
}

TEST_F (PresetCharacterTest, OttPulseLiftsQuietPassages)
{
    const auto quiet = makePinkNoise ((int) (2.0 * sampleRate), -40.0, 99, true);
    const int from = (int) (0.5 * sampleRate);
    const auto output = play ("OTT Pulse", quiet);
    // With Band::all the whole spectrum is compared: the quiet input must come out more than 3 dB
    // louder.
    EXPECT_GT (bandLevelDb (output, Band::all, 0.0, from), bandLevelDb (quiet, Band::all, 0.0, from) + 3.0);
}
