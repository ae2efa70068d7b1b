// Saturation, tone, compressor and multiband all switched on: the result must not
// depend on how the host cuts its blocks, and processing must never allocate.

#include "CountingAllocator.h"
#include "EngineTestSupport.h"
#include "SoundEngine.h"

#include <gtest/gtest.h>

#include <memory>

using namespace enginetest;

namespace
{
// Starts from neutralParameters and moves the saturation, tone, compressor and ott controls away
// from neutral, so each of those stages has work to do.
EngineParameters colouredParameters()
{
    auto params = neutralParameters();
    params.warmth = 80.0f;
    params.drive = 70.0f;
    params.character = codeOf (Character::Amber);
    params.driveFocus = -30.0f;
    params.air = 40.0f;
    params.airFreq = 6000.0f;
    params.tone = 25.0f;
    params.lowGain = 3.0f;
    params.midGain = -4.0f;
    params.midFreq = 900.0f;
    params.highGain = 2.0f;
    params.compression = 80.0f;
    params.threshold = -24.0f;
    params.ratio = 5.0f;
    params.attack = 3.0f;
    params.makeup = 4.0f;
    params.ott = 70.0f;
    params.ottUp = 80.0f;
    params.ottTime = 60.0f;
    return params;
}

// Stereo noise (seed 11) plus a 220 Hz sine. Every 9000 samples the first 3000 are cut to a gain
// of 0.02, and std::min trims the last quiet stretch, e.g. 2000 samples from 18000 when numSamples
// is 20000.
juce::AudioBuffer<float> programme (int numSamples)
{
    // Noise with a tone, in bursts, so every follower attacks and releases.
    auto signal = makeNoise (0.3f, numSamples, 11);
    const auto tone = makeSine (220.0, 0.4f, numSamples);
    for (int channel = 0; channel < 2; ++channel)
    {
        signal.addFrom (channel, 0, tone, channel, 0, numSamples);
        for (int start = 0; start < numSamples; start += 9000)
            signal.applyGain (channel, start, std::min (3000, numSamples - start), 0.02f);
    }
    return signal;
}
} // namespace

TEST (DynamicsBlockSizes, HostBlockSizeDoesNotChangeTheResult)
{
    const auto params = colouredParameters();
    const auto input = programme (60000);

    auto reference = std::make_unique<SoundEngine>();
    prepareEngine (*reference, params, defaultSampleRate, 512);
    const auto expected = processedCopy (*reference, input, params, 512);
    // A silent reference would let every later equality pass without testing anything.
    ASSERT_GT (peakLevel (expected, 0, 0, expected.getNumSamples()), 0.01f);

    // One-sample and 37-sample blocks split the signal at odd points, and 1300 exceeds the 512 the
    // engine was prepared for.
    for (int hostBlock : { 1, 37, 1300 })
    {
        auto engine = std::make_unique<SoundEngine>();
        prepareEngine (*engine, params, defaultSampleRate, 512);
        const auto output = processedCopy (*engine, input, params, hostBlock);
        // This is exact equality, not a tolerance: -1 from firstDifference means every sample
        // matches the 512-block reference.
        EXPECT_EQ (firstDifference (output, expected), -1) << "host blocks of " << hostBlock;
    }
}

TEST (DynamicsBlockSizes, ProcessNeverAllocates)
{
    const auto params = colouredParameters();
    auto input = programme (20000);

    for (int maxBlock : { 64, 512 })
    {
        auto engine = std::make_unique<SoundEngine>();
        prepareEngine (*engine, params, defaultSampleRate, maxBlock);

        // The counter is created after prepareEngine, so allocations made during construction and
        // prepare fall outside the count.
        AllocationCounter counter;
        // One engine runs all four block sizes back to back, including blocks equal to and above
        // its prepared maximum.
        for (int hostBlock : { 1, 37, maxBlock, 1300 })
            processInBlocks (*engine, input, params, hostBlock);
        EXPECT_EQ (counter.count(), 0) << "maximum block size " << maxBlock;
    }
}
