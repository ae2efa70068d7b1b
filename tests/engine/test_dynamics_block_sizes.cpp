// Saturation, tone, compressor and multiband all switched on: the result must not
// depend on how the host cuts its blocks, and processing must never allocate.

#include "EngineTestSupport.h"
#include "SoundEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

// Counts every global allocation while armed. Replacing the global operators is the
// only way to see allocations made inside JUCE as well as our own.
namespace
{
std::atomic<bool> countingAllocations { false };
std::atomic<int> allocationCount { 0 };

void* countedAllocate (std::size_t size)
{
    if (countingAllocations.load (std::memory_order_relaxed))
        allocationCount.fetch_add (1, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return countedAllocate (size); }
void* operator new[] (std::size_t size) { return countedAllocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

using namespace enginetest;

namespace
{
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
    ASSERT_GT (peakLevel (expected, 0, 0, expected.getNumSamples()), 0.01f);

    for (int hostBlock : { 1, 37, 1300 })
    {
        auto engine = std::make_unique<SoundEngine>();
        prepareEngine (*engine, params, defaultSampleRate, 512);
        const auto output = processedCopy (*engine, input, params, hostBlock);

        int firstDifference = -1;
        for (int channel = 0; channel < 2 && firstDifference < 0; ++channel)
            for (int n = 0; n < output.getNumSamples(); ++n)
                if (output.getSample (channel, n) != expected.getSample (channel, n))
                {
                    firstDifference = n;
                    break;
                }

        EXPECT_EQ (firstDifference, -1) << "host blocks of " << hostBlock;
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

        allocationCount = 0;
        countingAllocations = true;
        for (int hostBlock : { 1, 37, maxBlock, 1300 })
        {
            for (int start = 0; start + hostBlock <= input.getNumSamples(); start += hostBlock)
            {
                juce::AudioBuffer<float> block (input.getArrayOfWritePointers(), 2, start, hostBlock);
                engine->process (block, params);
            }
        }
        countingAllocations = false;

        EXPECT_EQ (allocationCount.load(), 0) << "maximum block size " << maxBlock;
    }
}
