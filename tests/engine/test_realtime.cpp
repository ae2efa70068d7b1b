// Real-time behaviour of the engine: no heap allocation while processing or resetting, and a
// failed prepare that leaves the engine safely unprepared. This executable replaces the global
// allocation functions with counting ones (and can make a chosen allocation fail).
#include "SoundEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

namespace
{
std::atomic<bool> counting { false };
std::atomic<long> allocationCount { 0 };
std::atomic<long> failAtAllocation { -1 }; // index among counted allocations, -1 = never

void* countedAllocate (std::size_t size)
{
    if (counting.load())
    {
        const long index = allocationCount.fetch_add (1);
        if (index == failAtAllocation.load())
            throw std::bad_alloc();
    }

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* countedAllocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting.load())
    {
        const long index = allocationCount.fetch_add (1);
        if (index == failAtAllocation.load())
            throw std::bad_alloc();
    }

    const auto align = static_cast<std::size_t> (alignment);
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded))
        return p;

    throw std::bad_alloc();
}

// Counts the allocations made while it lives.
struct AllocationCounter
{
    AllocationCounter()
    {
        allocationCount.store (0);
        counting.store (true);
    }

    ~AllocationCounter() { counting.store (false); }

    long count() const { return allocationCount.load(); }
};
} // namespace

void* operator new (std::size_t size) { return countedAllocate (size); }
void* operator new[] (std::size_t size) { return countedAllocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedAllocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return countedAllocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t alignment) { return countedAllocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return countedAllocateAligned (size, alignment); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace
{
juce::AudioBuffer<float> noiseBuffer (int channels, int samples, unsigned seed)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, dist (rng));

    return buffer;
}

// Every module engaged, every modulation path live.
EngineParameters busyRecord()
{
    EngineParameters p;
    p.warmth = 90.0f;
    p.drive = 70.0f;
    p.compression = 80.0f;
    p.ott = 60.0f;
    p.resonance = 80.0f;
    p.air = 70.0f;
    p.noise = 100.0f;
    p.motionAmount = 100.0f;
    p.gainMatch = true;
    p.delta = false;
    p.driveFocus = -50.0f;
    p.lfoShape = 6;
    p.lfoRate = 0;
    p.lfoDepth = 100.0f;
    p.lfoTarget = 9;
    p.envDepth = 60.0f;
    p.envTarget = 1;
    p.isPlaying = true;
    p.ppqPosition = 3.7;
    return p;
}
} // namespace

TEST (Realtime, ProcessAndResetNeverAllocate)
{
    SoundEngine engine;
    MeterScopeData scope;
    engine.meterScope = &scope;
    engine.prepare (48000.0, 512, busyRecord());

    for (int blockSize : { 1, 7, 512, 1300 })
    {
        // Buffers and records are made before counting starts.
        auto stereo = noiseBuffer (2, blockSize, (unsigned) blockSize);
        auto mono = noiseBuffer (1, blockSize, (unsigned) blockSize + 1);
        auto wide = noiseBuffer (4, blockSize, (unsigned) blockSize + 2);
        auto params = busyRecord();
        auto changed = busyRecord();
        changed.output = 6.0f;
        changed.character = 1;
        changed.bypass = true;
        changed.lfoShape = 0;

        AllocationCounter counter;
        for (int round = 0; round < 4; ++round)
        {
            engine.process (stereo, round % 2 == 0 ? params : changed);
            engine.process (mono, params);
            engine.process (wide, changed);
            params.ppqPosition += 0.5;
        }
        engine.reset();
        engine.process (stereo, params);
        EXPECT_EQ (counter.count(), 0) << "host block " << blockSize;
    }
}

TEST (Realtime, EdgeCaseBlocksNeverAllocate)
{
    SoundEngine engine;
    engine.prepare (44100.0, 512, {});

    juce::AudioBuffer<float> empty (2, 0);
    juce::AudioBuffer<float> noChannels (0, 64);
    auto buffer = noiseBuffer (2, 64, 3);

    AllocationCounter counter;
    engine.process (empty, {});
    engine.process (noChannels, {});
    engine.process (buffer, {}); // no display block
    EXPECT_EQ (counter.count(), 0);
}

// An allocation failure part-way through prepare leaves the engine unprepared: process then
// leaves the buffer alone instead of running the chain against buffers of the wrong size.
TEST (Realtime, FailedPrepareLeavesTheEngineUnprepared)
{
    // How many allocations the oversampler itself makes; failures are injected only after it
    // is built (the vectors and rings of the engine).
    long oversamplerAllocations = 0;
    {
        AllocationCounter counter;
        juce::dsp::Oversampling<float> probe (2, 3, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true);
        probe.initProcessing (2048);
        oversamplerAllocations = counter.count();
    }

    long prepareAllocations = 0;
    {
        SoundEngine probe;
        probe.prepare (48000.0, 256, {});
        AllocationCounter counter;
        probe.prepare (96000.0, 2048, {});
        prepareAllocations = counter.count();
    }
    ASSERT_GT (prepareAllocations, oversamplerAllocations);

    int failedPrepares = 0;

    // The engine also allocates the oversampler object itself, ahead of its internals.
    for (long failAt = oversamplerAllocations + 1; failAt < prepareAllocations; ++failAt)
    {
        SoundEngine engine;
        engine.prepare (48000.0, 256, {});

        bool threw = false;
        {
            AllocationCounter counter;
            failAtAllocation.store (failAt);
            try
            {
                engine.prepare (96000.0, 2048, {});
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            failAtAllocation.store (-1);
        }

        if (! threw)
            continue; // that allocation was not the engine's own

        ++failedPrepares;
        EXPECT_FALSE (engine.isPrepared()) << failAt;
        auto buffer = noiseBuffer (2, 4096, 9);
        const auto original = buffer;
        engine.process (buffer, {});
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 4096; ++i)
                ASSERT_EQ (buffer.getSample (c, i), original.getSample (c, i)) << failAt;

        engine.reset(); // safe on a half-prepared engine

        // A later prepare recovers fully.
        engine.prepare (96000.0, 2048, {});
        EXPECT_TRUE (engine.isPrepared());
        engine.process (buffer, {});
    }

    EXPECT_GE (failedPrepares, 10); // every ring and per-sample vector was tried
}
