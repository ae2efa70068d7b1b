// Stereo width, tape hiss, the dry/wet mix and the wow and flutter delay.
#include "SoundEngine.h"
#include "support/ClarityTestSupport.h"
#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace enginetest;
using namespace claritytest;

namespace
{
// The hiss and wow expectations are computed at this rate, so it must equal the rate
// `prepareEngine` uses when none is passed; the assert on the wow base delay in the cubic-read
// test checks that.
constexpr double rate = 48000.0;

// Left = a + b, right = a - b: a the mid, b the side.
juce::AudioBuffer<float> midSide (const juce::AudioBuffer<float>& mid, const juce::AudioBuffer<float>& side)
{
    // The result takes its length from `mid`, so `side` needs at least as many samples, and only
    // channel 0 of each input is read.
    juce::AudioBuffer<float> buffer (2, mid.getNumSamples());
    for (int n = 0; n < buffer.getNumSamples(); ++n)
    {
        buffer.setSample (0, n, mid.getSample (0, n) + side.getSample (0, n));
        buffer.setSample (1, n, mid.getSample (0, n) - side.getSample (0, n));
    }
    return buffer;
}

TEST (Width, ScalesTheSideByWidthAndWarmthAndNeverTheMid)
{
    struct Case
    {
        float width, warmth, sideGain;
    };

    // At warmth 100 the side gain is width / 100, and at warmth 0 it stays 1 whatever the width.
    // At warmth 50 it moves three quarters of the way from 1 toward width / 100: width 150 gives 1
    // + 0.5 × 0.75 = 1.375, and width 0 gives 1 - 0.75 = 0.25.
    const Case cases[] = {
        { 100.0f, 100.0f, 1.0f }, { 0.0f, 100.0f, 0.0f },    { 50.0f, 100.0f, 0.5f },  { 150.0f, 100.0f, 1.5f },
        { 150.0f, 50.0f, 1.375f }, { 0.0f, 50.0f, 0.25f },   { 150.0f, 0.0f, 1.0f },   { 0.0f, 0.0f, 1.0f },
    };

    const int length = 4096;
    const auto silence = makeConstant (0.0f, length);
    // With a silent mid, left is the sine and right its negation, so the whole signal is side.
    const auto sideInput = midSide (silence, makeSine (997.0, 0.2f, length));
    const auto midInput = makeNoise (0.2f, length, 3, 1);

    for (const auto& testCase : cases)
    {
        auto params = neutralParameters();
        params.width = testCase.width;
        params.warmth = testCase.warmth;

        // A fresh engine for each case keeps filter and delay state from one case out of the next.
        SoundEngine engine;
        prepareEngine (engine, params);
        auto expected = sideInput;
        expected.applyGain (testCase.sideGain);
        const auto side = processedCopy (engine, sideInput, params);
        EXPECT_LT (maxDeviationFromDelayed (side, expected, engine.latencySamples), 1.0e-6f)
            << "width " << testCase.width << " warmth " << testCase.warmth;

        SoundEngine midEngine;
        prepareEngine (midEngine, params);
        // The mid check demands a deviation of exactly zero for every width and warmth in the
        // table, not merely a small one.
        const auto mid = stereoOf (midInput); // both channels alike: the width stage is then exact
        const auto midOutput = processedCopy (midEngine, mid, params);
        EXPECT_EQ (maxDeviationFromDelayed (midOutput, mid, midEngine.latencySamples), 0.0f)
            << "width " << testCase.width << " warmth " << testCase.warmth;
    }
}

// Neutral settings with only the hiss amount changed, so any difference between two runs comes
// from the hiss.
EngineParameters hissParameters (float noise)
{
    auto params = neutralParameters();
    params.noise = noise;
    return params;
}

TEST (Hiss, SilenceStaysExactlySilentThroughTheGate)
{
    const auto params = hissParameters (100.0f);
    SoundEngine engine;
    prepareEngine (engine, params);
    // Half a second of zeros at 48 kHz must come out as exact zeros on both channels, even at full
    // hiss.
    const auto output = processedCopy (engine, makeConstant (0.0f, 24000), params);

    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (peakLevel (output, channel, 0, output.getNumSamples()), 0.0f) << channel;
}

TEST (Hiss, IsTheSameHighPassedNoiseOnBothChannelsAtItsDesignLevel)
{
    const int length = static_cast<int> (rate);
    const auto input = makeSine (220.0, 0.1f, length);

    // Both engines get the same input, so subtracting their outputs leaves only the added hiss.
    SoundEngine clean, hissy;
    prepareEngine (clean, hissParameters (0.0f));
    prepareEngine (hissy, hissParameters (100.0f));
    const auto without = processedCopy (clean, input, hissParameters (0.0f));
    const auto with = processedCopy (hissy, input, hissParameters (100.0f));

    // The hiss is added to the wet signal before the wow ring (a plain delay here).
    const int delay = wowBaseDelayFor (rate);
    // This is a one-pole low-pass coefficient for 500 Hz: 1 - exp(-2π·500/48000) ≈ 0.0634.
    // Subtracting the low-pass from the white noise below gives the high-pass.
    const float coefficient = static_cast<float> (1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * 500.0 / rate));
    // The reference generator has to produce the same sequence the engine draws from reset, sample
    // for sample.
    ReferenceNoise noise;
    float lowPass = 0.0f;
    // 480 samples is 10 ms at 48 kHz. Before that point the test only checks that left equals
    // right.
    const int from = hissy.latencySamples + 480; // the gate is open 10 ms after the dry signal arrives

    std::vector<float> hiss;
    // Noise draw n reaches the output `delay` samples later, so sample n is compared at n + delay.
    for (int n = 0; n + delay < length; ++n)
    {
        const float white = noise.next();
        lowPass += (white - lowPass) * coefficient;
        // With the scale at 0.0000035 and a hiss amount of 100, the peak white level is 0.00035,
        // the same constant the RMS formula uses.
        const float expected = (white - lowPass) * 0.0000035f * 100.0f;

        const int out = n + delay;
        const float left = with.getSample (0, out) - without.getSample (0, out);
        const float right = with.getSample (1, out) - without.getSample (1, out);
        // Exact equality shows both channels carry one noise sequence, not two decorrelated ones.
        ASSERT_EQ (left, right) << out;

        if (out >= from)
        {
            ASSERT_NEAR (left, expected, 2.0e-8f) << out;
            hiss.push_back (left);
        }
    }

    // Level of high-passed uniform noise: 0.00035 / sqrt(3) * (1 - c) * sqrt(2 / (2 - c)).
    double sum = 0.0;
    for (float h : hiss)
        sum += static_cast<double> (h) * h;
    const double c = coefficient;
    // A uniform source of peak a has an RMS of a/√3. The factors in c are the RMS gain of the
    // one-pole high-pass on white noise.
    const double expectedRms = 0.00035 / std::sqrt (3.0) * (1.0 - c) * std::sqrt (2.0 / (2.0 - c));
    // The 3 % tolerance absorbs the statistical spread of about 47 000 measured samples.
    EXPECT_NEAR (std::sqrt (sum / static_cast<double> (hiss.size())), expectedRms, expectedRms * 0.03);
}

// For the rerun to match bit for bit, `reset` must restore the hiss generator and the motion phase
// as well as the filters.
TEST (Hiss, RunsAfterResetAreBitIdentical)
{
    EngineParameters params; // the default sound: hiss, motion and saturation on
    params.noise = 100.0f;
    params.motionAmount = 60.0f;
    const auto input = makeNoise (0.2f, 6000);

    SoundEngine engine;
    prepareEngine (engine, params);
    const auto first = processedCopy (engine, input, params);
    engine.reset();
    const auto second = processedCopy (engine, input, params);
    // `firstDifference` returns -1 when no sample differs.
    EXPECT_EQ (firstDifference (first, second), -1);
}

TEST (Mix, ZeroIsTheDelayedInputAndHalfBlendsTheKnownGain)
{
    const auto input = makeNoise (0.2f, 8192);

    EngineParameters coloured; // a busy sound: only the mix keeps it out
    coloured.drive = 80.0f;
    coloured.compression = 60.0f;
    coloured.resonance = 70.0f;
    coloured.air = 50.0f;
    coloured.noise = 100.0f;
    coloured.mix = 0.0f;
    SoundEngine dryEngine;
    prepareEngine (dryEngine, coloured);
    const auto dry = processedCopy (dryEngine, input, coloured);
    // Even with heavy drive, compression, resonance, air and hiss, a mix of 0 must give the
    // delayed input exactly.
    EXPECT_EQ (maxDeviationFromDelayed (dry, input, dryEngine.latencySamples), 0.0f);

    // The wet path is the input with +6 dB makeup (full compressor depth, nothing above threshold).
    auto params = neutralParameters();
    params.compression = 100.0f;
    params.threshold = 0.0f;
    params.makeup = 6.0f;
    params.mix = 50.0f;
    SoundEngine engine;
    prepareEngine (engine, params);
    const auto blended = processedCopy (engine, input, params);

    auto expected = input;
    // Mix 50 averages the dry path (gain 1) with the wet path (+6 dB, about 1.995), giving 0.5 ×
    // 2.995 ≈ 1.4976.
    expected.applyGain (0.5f * (1.0f + static_cast<float> (fromDb (6.0))));
    EXPECT_LT (maxDeviationFromDelayed (blended, expected, engine.latencySamples), 2.0e-6f);
}

// Sawtooth rising by 1 / period per sample: on a straight line the cubic read is exact,
// so the delay of each output sample can be read off its value.
juce::AudioBuffer<float> makeRamp (int numSamples, int period)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int n = 0; n < numSamples; ++n)
    {
        // The ramp runs from -0.5 up to just below 0.5. For example, period 4 and n = 5 give -0.5
        // + 1/4 = -0.25.
        const float value = -0.5f + static_cast<float> (n % period) / static_cast<float> (period);
        buffer.setSample (0, n, value);
        buffer.setSample (1, n, value);
    }
    return buffer;
}

// Measured extra delay (samples beyond the latency) of each output sample, NaN near the ramp's wraps.
std::vector<double> measuredWowOffsets (double sampleRate, const EngineParameters& params, int numSamples, int& latency)
{
    const int period = 48000; // ramps from -0.5 to 0.5, shallow enough for float to resolve 0.01 sample
    const auto input = makeRamp (numSamples, period);
    SoundEngine engine;
    prepareEngine (engine, params, sampleRate);
    const auto output = processedCopy (engine, input, params);
    latency = engine.latencySamples;

    // At 48 kHz the guard is 24 + 4 = 28 samples, and at 384 kHz it is 196. Both exceed the wow
    // swing there (14.8 and 118.3 samples), so no read near a wrap straddles the jump.
    const int guard = static_cast<int> (sampleRate * 0.0005) + 4; // beyond the largest swing
    std::vector<double> offsets (static_cast<size_t> (numSamples), doubleNaN);
    for (int n = latency; n < numSamples; ++n)
    {
        const int source = n - latency;
        const int phase = source % period;
        // Samples near a wrap or at the very start are left as NaN, because there the ramp is no
        // straight line under the interpolator.
        if (phase < guard || phase > period - guard || source < guard)
            continue;
        const double slope = 1.0 / period;
        // A read lagging the nominal position by d samples comes out d × slope below the input, so
        // dividing by the slope gives d. For example, 3/48000 below gives an offset of 3.
        offsets[(size_t) n] = (static_cast<double> (input.getSample (0, source)) - output.getSample (0, n)) / slope;
    }
    return offsets;
}

// The designed offset of engine sample n since reset: depth 1.4 (Haze, amount 100 %).
double designedWowOffset (double sampleRate, int n)
{
    const double wow = std::sin (2.0 * juce::MathConstants<double>::pi * 0.37 * n / sampleRate);
    const double flutter = std::sin (2.0 * juce::MathConstants<double>::pi * 5.7 * n / sampleRate);
    // The wow depth is 0.00022 s and the flutter depth 0.000009 s, both scaled by the factor 1.4
    // and converted to samples. At 48 kHz the wow reaches ±14.78 samples.
    return (wow * 0.00022 + flutter * 0.000009) * 1.4 * sampleRate;
}

EngineParameters fullMotion()
{
    auto params = neutralParameters();
    // The comment's factor 1.4 is the one `designedWowOffset` assumes, so changing the character
    // here breaks the swing tests.
    params.character = 2; // Haze: motion factor 1.4
    params.motion = true;
    params.motionAmount = 100.0f;
    return params;
}

TEST (WowFlutter, MotionOffIsAnExactDelay)
{
    auto params = fullMotion();
    params.motion = false;
    const auto input = stereoOf (makeNoise (0.3f, 8192, 1, 1));
    SoundEngine engine;
    prepareEngine (engine, params);
    const auto output = processedCopy (engine, input, params);
    // With motion off, the delay line must return the delayed samples with no interpolation error
    // at all.
    EXPECT_EQ (maxDeviationFromDelayed (output, input, engine.latencySamples), 0.0f);
}

TEST (WowFlutter, CubicReadReturnsStoredSamplesAndCatmullRomMidpoints)
{
    auto params = neutralParameters();
    const int length = 4096;
    const auto input = makeNoise (0.3f, length, 21);
    SoundEngine engine;
    prepareEngine (engine, params);
    processedCopy (engine, input, params);

    // The ring holds the mixed signal, which here is the input (the wow delay comes after it).
    const int base = engine.getWowBaseDelay();
    const int ringLength = engine.getWowRingLength();
    ASSERT_EQ (base, wowBaseDelayFor (rate));
    // The 48 here is 1 ms at 48 kHz, matching the `sampleRate * 0.001` term the rate-extremes test
    // uses, plus 16 spare samples.
    ASSERT_EQ (ringLength, base + 48 + 16);
    // `ahead` is the part of the latency spent before the ring, so a sample of age k in the ring
    // is input sample length - k - ahead.
    const int ahead = engine.latencySamples - base;
    const auto stored = [&] (int channel, int age) { return input.getSample (channel, length - age - ahead); };

    for (int channel = 0; channel < 2; ++channel)
    {
        for (int age = 1; age < ringLength; ++age)
            ASSERT_NEAR (engine.readWowDelayForTest (channel, static_cast<float> (age)), stored (channel, age), 1.0e-7f)
                << "channel " << channel << " delay " << age;

        for (int age = 2; age < ringLength - 2; ++age)
        {
            // A Catmull-Rom read halfway between two samples weights the four neighbours -1, 9, 9,
            // -1 over 16.
            const float expected = (-stored (channel, age + 2) + 9.0f * stored (channel, age + 1) + 9.0f * stored (channel, age)
                                    - stored (channel, age - 1)) / 16.0f;
            ASSERT_NEAR (engine.readWowDelayForTest (channel, static_cast<float> (age) + 0.5f), expected, 1.0e-6f)
                << "channel " << channel << " delay " << age << ".5";
        }
    }

    // Wild delays stay inside the ring; a NaN delay reads at the centre.
    for (float wild : { floatNaN, floatInfinity, -floatInfinity, 1.0e30f, -1.0e30f, -3.0f })
        EXPECT_TRUE (std::isfinite (engine.readWowDelayForTest (1, wild))) << wild;
    // A NaN delay must give exactly the base-delay read.
    EXPECT_EQ (engine.readWowDelayForTest (0, floatNaN),
               engine.readWowDelayForTest (0, static_cast<float> (base)));
}

TEST (WowFlutter, DelaySwingsAtItsDesignDepthAndRate)
{
    // One wow period is 1/0.37 ≈ 2.70 s, so 2.75 s covers both extremes.
    const int length = static_cast<int> (rate * 2.75); // one whole wow cycle
    int latency = 0;
    const auto offsets = measuredWowOffsets (rate, fullMotion(), length, latency);

    double low = 1.0e9, high = -1.0e9;
    int checked = 0;
    for (int n = 0; n < length; ++n)
    {
        const double measured = offsets[(size_t) n];
        if (std::isnan (measured))
            continue;
        ASSERT_NEAR (measured, designedWowOffset (rate, n), 0.02) << n;
        high = std::max (high, measured);
        low = std::min (low, measured);
        ++checked;
    }

    // At least 90 % of the samples must be measurable, so the guards cannot hide most of the
    // cycle.
    EXPECT_GT (checked, length * 9 / 10);
    const double wowSwing = 0.00022 * 1.4 * rate; // 14.8 samples each way
    const double flutterSwing = 0.000009 * 1.4 * rate;
    // The flutter rides on the wow peak, so the extremes may miss the pure wow swing by up to the
    // flutter depth plus the read tolerance.
    EXPECT_NEAR (high, wowSwing, flutterSwing + 0.05);
    EXPECT_NEAR (low, -wowSwing, flutterSwing + 0.05);
}

TEST (WowFlutter, FullMotionStaysInsideTheRingsAtTheRateExtremes)
{
    for (double sampleRate : { 8000.0, 384000.0 })
    {
        // Past the top of the wow cycle: the longest delay, furthest back in the ring.
        const int length = static_cast<int> (sampleRate * (sampleRate < 10000.0 ? 2.75 : 0.75));
        int latency = 0;
        const auto offsets = measuredWowOffsets (sampleRate, fullMotion(), length, latency);

        const int expectedBase = wowBaseDelayFor (sampleRate);
        const int ringLength = expectedBase + static_cast<int> (sampleRate * 0.001) + 16;
        double high = 0.0;
        for (int n = 0; n < length; ++n)
        {
            const double measured = offsets[(size_t) n];
            if (std::isnan (measured))
                continue;
            ASSERT_NEAR (measured, designedWowOffset (sampleRate, n), 0.02) << sampleRate << " Hz, sample " << n;
            high = std::max (high, measured);
        }
        // Reaching 95 % of the design swing shows the measured run actually passed the wow peak.
        EXPECT_GT (high, 0.00022 * 1.4 * sampleRate * 0.95) << sampleRate;
        // The cubic read also uses the sample two beyond the deepest delay, so base + peak + 2
        // must still fall inside the ring.
        EXPECT_LT (expectedBase + high + 2.0, ringLength) << sampleRate;
    }
}
} // namespace
