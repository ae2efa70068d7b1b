// Real-time behaviour of the engine: no heap allocation while processing or resetting, and a
// failed prepare that leaves the engine safely unprepared. This executable replaces the global
// allocation functions with counting ones (and makes a chosen allocation fail).
#include "SoundEngine.h"
#include "support/CountingAllocator.h"
#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <new>

using namespace enginetest;

namespace
{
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
        auto stereo = makeNoise (1.0f, blockSize, (std::uint32_t) blockSize, 2);
        auto mono = makeNoise (1.0f, blockSize, (std::uint32_t) blockSize + 1, 1);
        auto wide = makeNoise (1.0f, blockSize, (std::uint32_t) blockSize + 2, 4);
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
    auto buffer = makeNoise (1.0f, 64, 3);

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
            counter.failAllocation (failAt);
            try
            {
                engine.prepare (96000.0, 2048, {});
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
        }

        if (! threw)
            continue; // that allocation was not the engine's own

        ++failedPrepares;
        EXPECT_FALSE (engine.isPrepared()) << failAt;
        auto buffer = makeNoise (1.0f, 4096, 9);
        const auto original = buffer;
        engine.process (buffer, {});
        ASSERT_EQ (firstDifference (buffer, original), -1) << failAt;

        engine.reset(); // safe on a half-prepared engine

        // A later prepare recovers fully.
        engine.prepare (96000.0, 2048, {});
        EXPECT_TRUE (engine.isPrepared());
        engine.process (buffer, {});
    }

    EXPECT_GE (failedPrepares, 10); // every ring and per-sample vector was tried
}
