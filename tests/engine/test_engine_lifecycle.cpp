/*
 * Exercises SoundEngine from prepare through process and reset: how prepare clamps sample rate and
 * block size and derives latency, what process does with an unprepared engine, empty buffers, a
 * missing display block and non-finite input, and how the output parameter ramps. Results are read
 * back in three ways: through getControlFrame, which holds per-sample control values of the block
 * just processed, through blockMeters, and through a MeterScopeData the engine writes when
 * meterScope points at one. Several tests preset scope fields to sentinel values, so an unchanged
 * value shows that no publish happened.
 */
#include "SoundEngine.h"
#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace enginetest;

namespace
{
// Slot 3 ("output") of every frame of one processed block.
std::vector<float> outputSlots (SoundEngine& engine, const EngineParameters& params, int samples)
{
    // The samples are silent and never read back, since only the control frames matter; each call
    // moves the engine's ramps on by samples frames, so consecutive calls continue one ramp.
    juce::AudioBuffer<float> buffer (2, samples);
    buffer.clear();
    engine.process (buffer, params);

    std::vector<float> values;
    // Frame i is read after process returns, so it holds the control state of sample i in the
    // block just processed.
    for (int i = 0; i < samples; ++i)
        values.push_back (engine.getControlFrame (i).output);
    return values;
}

EngineParameters withOutput (float dB)
{
    // Every other member keeps the record default, so output is the only thing that changes
    // between calls.
    EngineParameters params;
    params.output = dB;
    return params;
}
} // namespace

TEST (EngineLifecycle, LatencyFollowsTheClampedSampleRate)
{
    // The expected latencies fit 65 samples plus 11.5 per kHz, e.g. 65 + 552 = 617 at 48 kHz.
    // Rates below 8 kHz act as 8 kHz (157), rates above 384 kHz act as 384 kHz (4481), and NaN or
    // either infinity act as 48 kHz (617).
    struct Case { double rate; int latency; };
    const Case cases[] = {
        { 48000.0, 617 },  { 44100.0, 572 },  { 96000.0, 1169 }, { 8000.0, 157 },
        { 4000.0, 157 },   { 0.0, 157 },      { -1.0, 157 },      { 384000.0, 4481 },
        { 500000.0, 4481 }, { doubleNaN, 617 }, { doubleInfinity, 617 }, { -doubleInfinity, 617 },
    };

    for (const auto& c : cases)
    {
        SoundEngine engine;
        engine.prepare (c.rate, 512, {});
        EXPECT_EQ (engine.latencySamples, c.latency) << "rate " << c.rate;
        // Even a NaN or infinite request leaves a finite stored rate.
        EXPECT_TRUE (std::isfinite (engine.getSampleRate()));
    }
}

TEST (EngineLifecycle, BlockSizeBelowOneIsTreatedAsOne)
{
    for (int size : { 0, -5 })
    {
        SoundEngine engine;
        engine.prepare (48000.0, size, {});
        // Zero and negative sizes are raised to one rather than rejected.
        EXPECT_EQ (engine.getMaxBlockSize(), 1);

        // A host block longer than the maximum still runs, one sample per piece.
        auto buffer = makeNoise (0.5f, 37, 1);
        engine.process (buffer, {});
        // Processing a longer block does not enlarge the prepared maximum.
        EXPECT_EQ (engine.getMaxBlockSize(), 1);
    }
}

TEST (EngineLifecycle, UnpreparedEngineLeavesTheBufferAlone)
{
    SoundEngine engine;
    MeterScopeData scope;
    // -7 is a sentinel: any publish by process would overwrite it.
    scope.inputPeak.store (-7.0f);
    engine.meterScope = &scope;

    auto buffer = makeNoise (0.5f, 64, 2);
    const auto original = buffer;
    engine.process (buffer, {});

    EXPECT_FALSE (engine.isPrepared());
    // Without prepare, process returns before touching either the samples or the display.
    EXPECT_EQ (firstDifference (buffer, original), -1);
    EXPECT_EQ (scope.inputPeak.load(), -7.0f);
}

TEST (EngineLifecycle, EmptyBuffersAndMissingDisplayAreHandled)
{
    SoundEngine engine;
    engine.prepare (48000.0, 512, {});

    // No channels: nothing happens, not even the display publish.
    MeterScopeData scope;
    // A sentinel that the zero-channel call must leave alone.
    scope.lfoPhase.store (-3.0f);
    engine.meterScope = &scope;
    juce::AudioBuffer<float> noChannels (0, 128);
    engine.process (noChannels, {});
    EXPECT_EQ (scope.lfoPhase.load(), -3.0f);

    // No samples: the block still publishes the display values.
    juce::AudioBuffer<float> noSamples (2, 0);
    engine.process (noSamples, {});
    // These are the resting values published: LFO phase 0, compressor level -100 dB and a unity
    // focus gain.
    EXPECT_EQ (scope.lfoPhase.load(), 0.0f);
    EXPECT_EQ (scope.compressorLevelDb.load(), -100.0f);
    EXPECT_EQ (scope.focusGain.load(), 1.0f);

    // No display block at all.
    engine.meterScope = nullptr;
    auto buffer = makeNoise (0.5f, 300, 3);
    engine.process (buffer, {});
    // Metering into blockMeters still runs when there is nowhere to publish display values.
    EXPECT_GT (engine.blockMeters.inputPeak, 0.0f);
}

TEST (EngineLifecycle, PrepareStartsFromTheRecordWithoutRamps)
{
    EngineParameters params;
    params.output = 7.5f;
    params.warmth = 50.0f;
    params.character = 2;

    SoundEngine engine;
    // Passing the record to prepare sets each ramped value at its target, so the first frame below
    // already holds it.
    engine.prepare (48000.0, 64, params);

    juce::AudioBuffer<float> buffer (2, 1);
    buffer.clear();
    engine.process (buffer, params);

    const auto& frame = engine.getControlFrame (0);
    // Exact equality shows that no ramp step was taken.
    EXPECT_EQ (frame.output, 7.5f);
    EXPECT_EQ (frame.amount, 0.75f);
    EXPECT_EQ (frame.driveGainFactor, 4.0f);
    EXPECT_EQ (frame.motionFactor, 1.4f);
    EXPECT_EQ (engine.getFocusGain (0), 1.0f);
    EXPECT_EQ (engine.getVolumeGain (0), 1.0f);
}

TEST (EngineLifecycle, OutputChangeRampsOverTwentyFiveMilliseconds)
{
    SoundEngine engine;
    // At 48 kHz the 25 ms ramp is 1200 samples long, so one 600-sample block covers half of it.
    engine.prepare (48000.0, 600, withOutput (0.0f));

    // 0 -> 12 dB: 0.01 dB per sample for 1200 samples, landing exactly on 12.
    const auto first = outputSlots (engine, withOutput (12.0f), 600);
    for (int i = 0; i < 600; ++i)
        EXPECT_NEAR (first[(size_t) i], 0.01f * (float) (i + 1), 1.0e-4f) << i;

    // Sending the same value again (or one a rounding step away) does not restart the ramp.
    const auto second = outputSlots (engine, withOutput (std::nextafter (12.0f, 13.0f)), 600);
    for (int i = 0; i < 599; ++i)
        EXPECT_NEAR (second[(size_t) i], 6.0f + 0.01f * (float) (i + 1), 1.0e-3f) << i;
    // The last value is exactly 12, not the nudged value that was sent, so the ramp kept its first
    // target.
    EXPECT_EQ (second[599], 12.0f);

    // Once the ramp has finished, it holds its target without drift.
    const auto after = outputSlots (engine, withOutput (12.0f), 10);
    for (float v : after)
        EXPECT_EQ (v, 12.0f);
}

TEST (EngineLifecycle, NewTargetMidRampStartsAFullRampFromWhereItStands)
{
    SoundEngine engine;
    engine.prepare (48000.0, 600, withOutput (0.0f));

    const auto first = outputSlots (engine, withOutput (12.0f), 600);
    const float reached = first.back();
    // The ramp is halfway through its 1200 samples when the new target arrives.
    EXPECT_NEAR (reached, 6.0f, 1.0e-3f);

    // 6 -> 9 over a new 1200-sample ramp: 0.0025 dB per sample.
    const auto second = outputSlots (engine, withOutput (9.0f), 600);
    // The same ramp continues here: sample i of this block is step i + 601, so step 1200 lands on
    // reached + 3 = 9 dB.
    const auto third = outputSlots (engine, withOutput (9.0f), 600);
    for (int i = 0; i < 600; ++i)
    {
        EXPECT_NEAR (second[(size_t) i], reached + 0.0025f * (float) (i + 1), 1.0e-3f) << i;
        EXPECT_NEAR (third[(size_t) i], reached + 0.0025f * (float) (i + 601), 1.0e-3f) << i;
    }
    EXPECT_EQ (third.back(), 9.0f);
}

TEST (EngineLifecycle, NegativeTargetsUseTheSameTolerance)
{
    SoundEngine engine;
    engine.prepare (48000.0, 600, withOutput (0.0f));

    outputSlots (engine, withOutput (-12.0f), 600);
    // A target one float step below -12 is within tolerance of the running ramp.
    const auto resent = outputSlots (engine, withOutput (std::nextafter (-12.0f, -13.0f)), 600);
    EXPECT_EQ (resent.back(), -12.0f); // finished on the original ramp, no restart

    // A real change still ramps.
    const auto moved = outputSlots (engine, withOutput (-11.0f), 600);
    // A fresh 1200-sample ramp from -12 to -11 moves 1/1200 dB per sample, so 600 samples reach
    // -11.5.
    EXPECT_NEAR (moved.back(), -11.5f, 1.0e-3f);
}

TEST (EngineLifecycle, RampLengthIsTwentyFiveMillisecondsAtEveryRate)
{
    for (double rate : { 8000.0, 44100.0, 96000.0 })
    {
        SoundEngine engine;
        // The ramp length in samples is 200 at 8 kHz, 1102 at 44.1 kHz (the floor of 1102.5) and
        // 2400 at 96 kHz.
        const int steps = (int) std::floor (0.025 * rate);
        // Ten extra samples let a single call hold the whole ramp plus a tail after it.
        engine.prepare (rate, steps + 10, withOutput (0.0f));
        const auto values = outputSlots (engine, withOutput (12.0f), steps + 10);

        EXPECT_LT (values[(size_t) steps - 2], 12.0f) << rate;
        // Index steps - 1 is the last step and the first frame at the target; the frame before it
        // is still below.
        EXPECT_EQ (values[(size_t) steps - 1], 12.0f) << rate;
        EXPECT_EQ (values[(size_t) steps + 9], 12.0f) << rate;
    }
}

TEST (EngineLifecycle, RePrepareKeepsWorkingAtNewSizes)
{
    SoundEngine engine;
    engine.prepare (48000.0, 512, {});
    auto buffer = makeNoise (0.8f, 2000, 4);
    engine.process (buffer, {});

    engine.prepare (8000.0, 64, {});
    // The latency follows the new rate and matches the 8 kHz row of the latency table.
    EXPECT_EQ (engine.latencySamples, 157);
    auto small = makeNoise (0.8f, 1000, 5);
    engine.process (small, {});

    engine.prepare (192000.0, 4096, {});
    // 5000 samples exceed the new 4096 maximum.
    auto large = makeNoise (0.8f, 5000, 6);
    engine.process (large, {});
    EXPECT_TRUE (engine.isPrepared());
}

TEST (EngineLifecycle, ResetMakesTheEngineBehaveAsFreshlyPrepared)
{
    // Switches on many stages and both modulators, so the comparison after reset covers their
    // state as well.
    EngineParameters params;
    params.drive = 80.0f;
    params.compression = 60.0f;
    params.ott = 50.0f;
    params.resonance = 70.0f;
    params.air = 40.0f;
    params.noise = 60.0f;
    params.lfoShape = 6; // Random: draws from the shared generator
    params.lfoRate = 0;
    params.lfoDepth = 70.0f;
    params.lfoTarget = 1;
    params.envDepth = -60.0f;
    params.envTarget = 9;
    params.driveFocus = -40.0f;
    params.gainMatch = true;

    SoundEngine used;
    MeterScopeData usedScope;
    used.meterScope = &usedScope;
    used.prepare (48000.0, 256, params);

    for (int block = 0; block < 12; ++block)
    {
        // Loud noise at gain 4, with a new seed for each block, runs the engine hard before reset.
        auto loud = makeNoise (4.0f, 700, 100 + (std::uint32_t) block);
        used.process (loud, params);
    }
    used.reset();

    SoundEngine fresh;
    MeterScopeData freshScope;
    fresh.meterScope = &freshScope;
    fresh.prepare (48000.0, 256, params);

    for (int block = 0; block < 6; ++block)
    {
        auto a = makeNoise (0.3f, 333, 7 + (std::uint32_t) block);
        // Identical input copies, so any difference in output comes from engine state.
        auto b = a;
        used.process (a, params);
        fresh.process (b, params);

        ASSERT_EQ (firstDifference (a, b), -1) << "block " << block;

        // Only the first 77 (333 - 256) frames are compared, slot by slot, so the modulation
        // values agree as well as the audio.
        for (int i = 0; i < 333 - 256; ++i)
            for (int slot = 0; slot < ControlFrame::numSlots; ++slot)
                ASSERT_EQ (used.getControlFrame (i)[slot], fresh.getControlFrame (i)[slot]);

        EXPECT_EQ (used.blockMeters.inputPeak, fresh.blockMeters.inputPeak);
        EXPECT_EQ (used.blockMeters.outputPeak, fresh.blockMeters.outputPeak);
        EXPECT_EQ (used.blockMeters.gainReductionDb, fresh.blockMeters.gainReductionDb);
        EXPECT_EQ (used.blockMeters.resonanceCutDb, fresh.blockMeters.resonanceCutDb);
        EXPECT_EQ (used.blockMeters.loudnessImpactDb, fresh.blockMeters.loudnessImpactDb);
        EXPECT_EQ (used.blockMeters.gainMatchDb, fresh.blockMeters.gainMatchDb);

        // Every published display value must match too, including the per-band and per-notch
        // arrays.
        EXPECT_EQ (usedScope.compressorLevelDb.load(), freshScope.compressorLevelDb.load());
        EXPECT_EQ (usedScope.compressorReductionDb.load(), freshScope.compressorReductionDb.load());
        EXPECT_EQ (usedScope.lfoValue.load(), freshScope.lfoValue.load());
        EXPECT_EQ (usedScope.lfoPhase.load(), freshScope.lfoPhase.load());
        EXPECT_EQ (usedScope.envelopeValue.load(), freshScope.envelopeValue.load());
        EXPECT_EQ (usedScope.transientAmount.load(), freshScope.transientAmount.load());
        EXPECT_EQ (usedScope.focusGain.load(), freshScope.focusGain.load());
        EXPECT_EQ (usedScope.volumeModulationDb.load(), freshScope.volumeModulationDb.load());
        for (int band = 0; band < 3; ++band)
        {
            EXPECT_EQ (usedScope.bandLevelDb[band].load(), freshScope.bandLevelDb[band].load());
            EXPECT_EQ (usedScope.bandGainDb[band].load(), freshScope.bandGainDb[band].load());
        }
        for (int band = 0; band < 5; ++band)
        {
            EXPECT_EQ (usedScope.notchCutDb[band].load(), freshScope.notchCutDb[band].load());
            EXPECT_EQ (usedScope.notchFrequency[band].load(), freshScope.notchFrequency[band].load());
        }
    }
}

TEST (EngineLifecycle, ResetClearsTheBlockMetersAndDisplayState)
{
    SoundEngine engine;
    MeterScopeData scope;
    engine.meterScope = &scope;
    engine.prepare (48000.0, 512, {});

    auto loud = makeNoise (2.0f, 512, 9);
    engine.process (loud, {});
    // Noise at gain 2 pushes the input peak above full scale before reset.
    EXPECT_GT (engine.blockMeters.inputPeak, 1.0f);

    engine.reset();
    // reset zeroes the block meters at once, without needing a process call.
    EXPECT_EQ (engine.blockMeters.inputPeak, 0.0f);
    EXPECT_EQ (engine.blockMeters.outputPeak, 0.0f);
    EXPECT_EQ (engine.blockMeters.gainReductionDb, 0.0f);
    EXPECT_EQ (engine.blockMeters.resonanceCutDb, 0.0f);

    juce::AudioBuffer<float> empty (2, 0);
    // An empty block publishes the display state, which shows that reset returned envelope,
    // transient and LFO to their resting values.
    engine.process (empty, {});
    EXPECT_EQ (scope.envelopeValue.load(), 0.0f);
    EXPECT_EQ (scope.transientAmount.load(), 0.0f);
    EXPECT_EQ (scope.lfoValue.load(), 0.0f);
    EXPECT_EQ (scope.focusGain.load(), 1.0f);
}

// One corrupt host sample must not poison the chain: the output stays finite, and once the
// input is sane again the sound comes back.
TEST (EngineLifecycle, AbsurdInputSamplesNeverLeaveTheOutputBrokenOrSilent)
{
    // Non-finite values and huge finite ones, down to -3e38 near the float limit; each is fed as a
    // whole block.
    const float bursts[] = { floatNaN, floatInfinity, -floatInfinity, 1.0e30f, -3.0e38f, 1.0e5f };

    EngineParameters params;
    params.warmth = 100.0f;
    params.drive = 100.0f;
    params.compression = 100.0f;
    params.ott = 100.0f;
    params.resonance = 100.0f;
    params.air = 100.0f;
    params.gainMatch = true;

    for (float burst : bursts)
    {
        SoundEngine engine;
        engine.prepare (48000.0, 512, params);

        juce::AudioBuffer<float> buffer (3, 512);
        for (int i = 0; i < 512; ++i)
        {
            // Channel 0 flips sign on every sample while channel 1 holds the value, so both
            // alternating and constant bursts are tested.
            buffer.setSample (0, i, i % 2 == 0 ? burst : -burst);
            buffer.setSample (1, i, burst);
            buffer.setSample (2, i, floatNaN); // a third channel is passed through untouched
        }
        engine.process (buffer, params);
        EXPECT_TRUE (std::isnan (buffer.getSample (2, 100))) << burst;

        float peak = 0.0f;
        for (int block = 0; block < 400; ++block) // about four seconds of a -10 dBFS sine
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (c, i, 0.3f * std::sin (0.05f * (float) (i + 512 * block)));
            engine.process (buffer, params);

            // peak is reset for each block, so after the loop it measures only the last block: the
            // sound must be back at the end.
            peak = 0.0f;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                {
                    ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << burst << " block " << block;
                    peak = std::max (peak, std::abs (buffer.getSample (c, i)));
                }
        }
        // A floor of 0.1 rules out output that is finite but silent.
        EXPECT_GT (peak, 0.1f) << burst;
    }
}
