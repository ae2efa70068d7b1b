// Gain match, delta listen, output gain, the peak ceiling, bypass, the output
// write and the scope rings.
#include "SoundEngine.h"
#include "support/ClarityTestSupport.h"
#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace enginetest;
using namespace claritytest;

namespace
{
// Lengths in seconds below are this rate times the seconds; for example, rate * 5.0 is 240000
// samples.
constexpr double rate = 48000.0;

// Wet path 6 dB louder than the input: full compressor depth with +6 dB makeup and
// nothing above the threshold.
EngineParameters louderByMakeup (bool gainMatch)
{
    auto params = neutralParameters();
    params.compression = 100.0f;
    params.threshold = 0.0f;
    params.makeup = 6.0f;
    // gainMatch is the only setting that differs between the matched and unmatched runs.
    params.gainMatch = gainMatch;
    return params;
}

TEST (GainMatch, BringsPinkNoiseBackToTheInputLoudness)
{
    // Five seconds of -26 dB pink noise, with loudness compared over a one-second window at the
    // end.
    const int length = static_cast<int> (rate * 5.0);
    const auto input = makePinkNoise (-26.0, length);
    const int window = static_cast<int> (rate);

    SoundEngine matched;
    prepareEngine (matched, louderByMakeup (true));
    const auto output = processedCopy (matched, input, louderByMakeup (true));
    // The output lags the input by latencySamples, so the input window starts that many samples
    // earlier to line up with the last second of output.
    const int latency = matched.latencySamples;

    // The wet path measures 6 dB louder, and the correction is the opposite, -6 dB, each within
    // 0.1 dB.
    EXPECT_NEAR (matched.blockMeters.gainMatchDb, -6.0, 0.1);
    EXPECT_NEAR (matched.blockMeters.loudnessImpactDb, 6.0, 0.1);
    const double inputLoudness = referenceLoudness (input, length - window - latency, window);
    // After correction, the output loudness must sit within 0.2 dB of the input loudness.
    EXPECT_NEAR (referenceLoudness (output, length - window, window), inputLoudness, 0.2);

    // Switched off, the correction is still measured but not applied.
    SoundEngine unmatched;
    prepareEngine (unmatched, louderByMakeup (false));
    const auto louder = processedCopy (unmatched, input, louderByMakeup (false));
    // gainMatchDb reads exactly 0 here, while the impact meter still shows +6 dB and the output
    // stays 6 dB louder.
    EXPECT_EQ (unmatched.blockMeters.gainMatchDb, 0.0f);
    EXPECT_NEAR (unmatched.blockMeters.loudnessImpactDb, 6.0, 0.1);
    EXPECT_NEAR (referenceLoudness (louder, length - window, window) - inputLoudness, 6.0, 0.2);
}

// The required correction here would be a boost of more than 18.5 dB, so the applied gainMatchDb
// must stop at +18. The lower bound of -100 only confirms that a real impact was measured.
TEST (GainMatch, CorrectionStopsAt18Decibels)
{
    // Heavy compression takes the wet path far more than 18 dB below the input.
    auto params = neutralParameters();
    params.compression = 100.0f;
    params.threshold = -48.0f;
    params.ratio = 12.0f;
    params.makeup = -6.0f;
    params.gainMatch = true;

    SoundEngine engine;
    prepareEngine (engine, params);
    const auto input = makePinkNoise (-14.0, static_cast<int> (rate * 4.0));
    processedCopy (engine, input, params);
    EXPECT_GT (engine.blockMeters.loudnessImpactDb, -100.0f);
    EXPECT_LT (engine.blockMeters.loudnessImpactDb, -18.5f);
    EXPECT_NEAR (engine.blockMeters.gainMatchDb, 18.0f, 0.1f);
}

TEST (GainMatch, SilenceClosesTheGateAndHoldsTheCorrection)
{
    SoundEngine engine;
    prepareEngine (engine, louderByMakeup (true));
    // Four seconds of noise open the gate first and settle the correction near -6 dB.
    processedCopy (engine, makePinkNoise (-26.0, static_cast<int> (rate * 4.0)), louderByMakeup (true));

    // The 400 ms followers take about 3 s to fall from -26 to below the -60 gate.
    processedCopy (engine, makeConstant (0.0f, static_cast<int> (rate * 5.0)), louderByMakeup (true));
    // After the gate closes, the impact meter reads exactly 0 while the correction keeps its last
    // value, within 0.15 dB of -6.
    const float held = engine.blockMeters.gainMatchDb;
    EXPECT_EQ (engine.blockMeters.loudnessImpactDb, 0.0f);
    EXPECT_NEAR (held, -6.0f, 0.15f);

    // Another second of silence must leave the held correction exactly unchanged rather than
    // decaying towards 0.
    processedCopy (engine, makeConstant (0.0f, static_cast<int> (rate)), louderByMakeup (true));
    EXPECT_EQ (engine.blockMeters.gainMatchDb, held);
}

// Noise at -50 dB RMS lands above the -60 gate and noise at -72 dB lands below it. The ASSERTs on
// the measured loudness (above -57 or below -63) first confirm that each input is clearly on its
// intended side before the meters are judged.
TEST (GainMatch, GateOpensAboveMinus60Lufs)
{
    for (double rmsDb : { -50.0, -72.0 })
    {
        const int length = static_cast<int> (rate * 3.0);
        const auto input = makePinkNoise (rmsDb, length);
        const double loudness = referenceLoudness (input, length / 2, length / 2);

        SoundEngine engine;
        prepareEngine (engine, louderByMakeup (true));
        processedCopy (engine, input, louderByMakeup (true));

        if (rmsDb > -60.0)
        {
            ASSERT_GT (loudness, -57.0);
            EXPECT_NEAR (engine.blockMeters.loudnessImpactDb, 6.0f, 0.1f);
            EXPECT_LT (engine.blockMeters.gainMatchDb, -5.0f);
        }
        else
        {
            ASSERT_LT (loudness, -63.0);
            EXPECT_EQ (engine.blockMeters.loudnessImpactDb, 0.0f);
            // With the gate never opened, both meters stay at exactly 0.
            EXPECT_EQ (engine.blockMeters.gainMatchDb, 0.0f);
        }
    }
}

// The plain output minus the delta output must equal the input delayed by latencySamples, to
// within 1e-6 on both channels. The delta output is therefore the processed signal with the
// delayed dry signal removed.
TEST (Delta, RemovesExactlyTheDelayedInput)
{
    EngineParameters params; // the default sound, with colour from every module
    params.drive = 70.0f;
    params.compression = 50.0f;
    params.ott = 40.0f;
    params.resonance = 60.0f;
    params.air = 40.0f;
    params.gainMatch = true;
    params.safety = false;

    auto withDelta = params;
    withDelta.delta = true;

    const auto input = makePinkNoise (-20.0, 24000);
    SoundEngine plain, delta;
    prepareEngine (plain, params);
    prepareEngine (delta, withDelta);
    auto difference = processedCopy (plain, input, params);
    const auto deltaOutput = processedCopy (delta, input, withDelta);
    // addFrom with a gain of -1 subtracts the delta output from the plain copy, channel by
    // channel.
    for (int channel = 0; channel < 2; ++channel)
        difference.addFrom (channel, 0, deltaOutput, channel, 0, difference.getNumSamples(), -1.0f);

    EXPECT_LT (maxDeviationFromDelayed (difference, input, plain.latencySamples), 1.0e-6f);

    // With warmth 0 nothing is processed, so there is nothing to hear.
    withDelta.warmth = 0.0f;
    SoundEngine idle;
    prepareEngine (idle, withDelta);
    // Every sample of both channels must be exactly 0.
    const auto silence = processedCopy (idle, input, withDelta);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (peakLevel (silence, channel, 0, silence.getNumSamples()), 0.0f) << channel;
}

EngineParameters safetyParameters (float ceiling, float output, bool safety = true)
{
    auto params = neutralParameters();
    params.ceiling = ceiling;
    params.output = output;
    params.safety = safety;
    return params;
}

// silence zero samples on both channels, followed by a full-scale 100 Hz square lasting burst
// samples.
juce::AudioBuffer<float> squareBurstAfterSilence (int silence, int burst)
{
    auto buffer = makeConstant (0.0f, silence + burst);
    const auto square = makeSquare (100.0, 1.0f, burst);
    for (int channel = 0; channel < 2; ++channel)
        buffer.copyFrom (channel, silence, square, channel, 0, burst);
    return buffer;
}

// A full-scale 1 kHz sine on the left channel only, with the right channel cleared, to test the
// ceiling when the channels differ.
juce::AudioBuffer<float> loudLeftOnly (int length)
{
    auto buffer = makeSine (1000.0, 1.0f, length);
    buffer.clear (1, 0, length);
    return buffer;
}

// Each input is pushed by +12 or +6 dB of output gain into ceilings of -6, -1 and 0 dB. With
// safety on, every sample on both channels must stay at or below fromDb(ceiling), with a relative
// slack of 1e-6, and the gain-reduction meter must show that limiting happened.
TEST (PeakSafety, NoSampleExceedsTheCeiling)
{
    struct Case
    {
        const char* name;
        juce::AudioBuffer<float> input;
        float output;
    };

    const Case cases[] = {
        { "full-scale sine", makeSine (1000.0, 1.0f, 12000), 12.0f },
        { "square burst after silence", squareBurstAfterSilence (3000, 6000), 12.0f },
        { "one loud channel", loudLeftOnly (12000), 6.0f },
    };

    for (const auto& testCase : cases)
        for (float ceiling : { -6.0f, -1.0f, 0.0f })
        {
            const auto params = safetyParameters (ceiling, testCase.output);
            SoundEngine engine;
            prepareEngine (engine, params);
            const auto result = processedCopy (engine, testCase.input, params);
            const auto top = static_cast<float> (fromDb (ceiling));

            for (int channel = 0; channel < 2; ++channel)
                EXPECT_LE (peakLevel (result, channel, 0, result.getNumSamples()), top * (1.0f + 1.0e-6f))
                    << testCase.name << ", ceiling " << ceiling << ", channel " << channel;
            EXPECT_GT (engine.blockMeters.gainReductionDb, 0.0f) << testCase.name;

            // Without the safety the same signal goes over.
            const auto unsafe = safetyParameters (ceiling, testCase.output, false);
            SoundEngine unguarded;
            prepareEngine (unguarded, unsafe);
            const auto over = processedCopy (unguarded, testCase.input, unsafe);
            // Only channel 0 is checked, which is the loud channel in every case. Without safety
            // its peak must exceed 1.5 times the ceiling, showing that the safety did the
            // limiting.
            EXPECT_GT (peakLevel (over, 0, 0, over.getNumSamples()), top * 1.5f) << testCase.name;
        }
}

TEST (PeakSafety, RecoversWithA45MillisecondTime)
{
    // A burst pushes the gain down; a small constant afterwards shows the gain recovering.
    const int burst = 2400, tail = 24000;
    auto input = squareBurstAfterSilence (0, burst);
    // setSize keeps the burst and zero-fills the added tail, which the fill then sets to 0.01.
    input.setSize (2, burst + tail, true, true);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (input.getWritePointer (channel, burst), 0.01f, tail);

    const auto params = safetyParameters (-1.0f, 12.0f);
    SoundEngine engine;
    prepareEngine (engine, params);
    const auto output = processedCopy (engine, input, params);

    // The end of the burst appears in the output latencySamples later.
    const int burstEnd = burst + engine.latencySamples;
    const float settled = output.getSample (0, output.getNumSamples() - 1);
    // cut(n) is the fraction of gain still removed at sample n: 1 minus the output divided by the
    // last output sample, which is taken as fully recovered after the 24000-sample tail.
    const auto cut = [&] (int n) { return 1.0 - output.getSample (0, n) / settled; };

    const int t0 = burstEnd + 480; // 10 ms after the burst
    const int tau = static_cast<int> (0.045 * rate);
    // At least 30 % of the gain must still be removed at t0, so the ratios below divide by a
    // clearly non-zero cut.
    ASSERT_GT (cut (t0), 0.3);
    // An exponential recovery with τ = 45 ms (2160 samples at 48 kHz) must fall to e^-1 ≈ 0.368 of
    // its t0 value after one τ and to e^-2 ≈ 0.135 after two, each within 0.01.
    EXPECT_NEAR (cut (t0 + tau) / cut (t0), std::exp (-1.0), 0.01);
    EXPECT_NEAR (cut (t0 + 2 * tau) / cut (t0), std::exp (-2.0), 0.01);
}

// Every parameter is set to an extreme with bypass on. For stereo and mono, and for host blocks of
// 1, 64, 512 and 1300 samples, the output must equal the input delayed by latencySamples with zero
// deviation, and no gain-match correction may be reported.
TEST (Bypass, EveryModuleAtMaximumPassesTheDelayedInputBitForBit)
{
    EngineParameters params;
    params.warmth = 100.0f;
    params.tone = 100.0f;
    params.output = 12.0f;
    params.character = 1;
    params.drive = 100.0f;
    params.lowGain = params.midGain = params.highGain = 12.0f;
    params.compression = 100.0f;
    params.threshold = -48.0f;
    params.ratio = 12.0f;
    params.makeup = 12.0f;
    params.ott = 100.0f;
    params.ottUp = 100.0f;
    params.resonance = 100.0f;
    params.resMaxCut = 12.0f;
    params.air = 100.0f;
    params.motionAmount = 100.0f;
    params.width = 150.0f;
    params.noise = 100.0f;
    params.ceiling = -6.0f;
    params.gainMatch = true;
    params.delta = true;
    params.driveFocus = -100.0f;
    params.lfoShape = 6;
    params.lfoRate = 0;
    params.lfoDepth = 100.0f;
    params.lfoTarget = 9;
    params.envDepth = -100.0f;
    params.envTarget = 7;
    params.bypass = true;

    for (int channels : { 2, 1 })
        for (int hostBlock : { 1, 64, 512, 1300 })
        {
            const auto input = makeNoise (0.5f, 6000, 11, channels);
            SoundEngine engine;
            prepareEngine (engine, params);
            const auto output = processedCopy (engine, input, params, hostBlock);
            EXPECT_EQ (maxDeviationFromDelayed (output, input, engine.latencySamples), 0.0f)
                << channels << " channels, blocks of " << hostBlock;
            EXPECT_EQ (engine.blockMeters.gainMatchDb, 0.0f);
        }
}

// 300 scattered samples are set to non-finite values in the poisoned copy and to 0 in the clean
// copy. Both engines must then give bit-identical output, which must be finite and must still have
// an RMS above 0.05 over the last 4800 samples.
TEST (NonFiniteInput, CountsAsSilenceAndLeavesNoLastingHarm)
{
    EngineParameters params;
    params.drive = 60.0f;
    params.compression = 40.0f;
    params.resonance = 50.0f;
    params.air = 50.0f;
    params.gainMatch = true;

    const int length = 24000;
    auto clean = makeNoise (0.3f, length);
    auto poisoned = clean;
    for (int k = 0; k < 300; ++k)
    {
        // Positions run from 1000 in steps of 17 up to 6083. The channel alternates with k % 2,
        // and the value cycles through the three nonFiniteSamples entries with k % 3.
        const int n = 1000 + k * 17;
        poisoned.setSample (k % 2, n, nonFiniteSamples[k % 3]);
        clean.setSample (k % 2, n, 0.0f);
    }

    SoundEngine a, b;
    prepareEngine (a, params);
    prepareEngine (b, params);
    const auto fromPoisoned = processedCopy (a, poisoned, params);
    const auto fromClean = processedCopy (b, clean, params);

    ASSERT_EQ (firstDifference (fromPoisoned, fromClean), -1);
    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_TRUE (std::isfinite (peakLevel (fromPoisoned, channel, 0, length))) << channel;
        EXPECT_GT (rmsLevel (fromPoisoned, channel, length - 4800, 4800), 0.05);
    }
}

// Sample of a 1300-sample block (pieces 512, 512, 276) that scope pair k holds.
int sources650 (std::uint32_t k)
{
    // Each piece stores every second sample from its own start, so pair 256 is sample 512 and pair
    // 649 is 1024 + 2·137 = 1298.
    return k < 256 ? static_cast<int> (2 * k) : k < 512 ? static_cast<int> (512 + 2 * (k - 256)) : static_cast<int> (1024 + 2 * (k - 512));
}

TEST (Scope, StoresEverySecondSampleOfEachPieceAndWraps)
{
    auto params = neutralParameters();
    params.width = 130.0f;
    auto engine = std::make_unique<SoundEngine>();
    auto scope = std::make_unique<MeterScopeData>();
    engine->meterScope = scope.get();
    // The 512 passed here matches the 512-sample pieces counted below.
    prepareEngine (*engine, params, rate, 512);

    auto buffer = makeNoise (0.4f, 1300);
    // Kept as the unprocessed input for the mono engine. buffer itself is processed in place, and
    // the rings are compared against its processed samples.
    const auto input = buffer;
    engine->process (buffer, params);

    // Pieces of 512, 512 and 276 samples: 256 + 256 + 138 pairs.
    ASSERT_EQ (scope->scopeWriteCount.load(), 650u);
    EXPECT_EQ (newestScopeIndex (*scope), 649u);
    const int sources[] = { 0, 2, 510, 512, 514, 1022, 1024, 1026, 1298 };
    const std::uint32_t pairs[] = { 0, 1, 255, 256, 257, 511, 512, 513, 649 };
    // The chosen pairs cover the first, second and last pair of each piece, checking both rings
    // against the processed buffer.
    for (size_t k = 0; k < std::size (sources); ++k)
    {
        EXPECT_EQ (scope->scopeLeft[pairs[k]].load(), buffer.getSample (0, sources[k])) << sources[k];
        EXPECT_EQ (scope->scopeRight[pairs[k]].load(), buffer.getSample (1, sources[k])) << sources[k];
    }

    // A counter about to wrap: the ring index keeps to its low ten bits.
    scope->scopeWriteCount.store (0xFFFFFFF0u);
    auto more = makeNoise (0.4f, 64, 5);
    engine->process (more, params);
    // 64 samples give 32 pairs, so the counter passes 2^32 and ends at 0x10. The pairs land at
    // ring indices 1008 to 1023 and then 0 to 15, so index 15 holds sample 62.
    EXPECT_EQ (scope->scopeWriteCount.load(), 0x10u);
    for (std::uint32_t k = 0; k < 32; ++k)
    {
        const std::uint32_t index = (0xFFFFFFF0u + k) & 1023u;
        EXPECT_EQ (scope->scopeLeft[index].load(), more.getSample (0, static_cast<int> (2 * k))) << k;
    }
    EXPECT_EQ (newestScopeIndex (*scope), 15u);
    EXPECT_EQ (scope->scopeLeft[15].load(), more.getSample (0, 62));

    // A mono buffer fills both rings (the right one from the duplicated channel).
    auto monoEngine = std::make_unique<SoundEngine>();
    auto monoScope = std::make_unique<MeterScopeData>();
    monoEngine->meterScope = monoScope.get();
    prepareEngine (*monoEngine, params, rate, 512);
    // The same 1300 left-channel samples in a one-channel buffer; sources650 gives the sample that
    // each pair must hold.
    juce::AudioBuffer<float> mono (1, 1300);
    mono.copyFrom (0, 0, input, 0, 0, 1300);
    monoEngine->process (mono, params);
    ASSERT_EQ (monoScope->scopeWriteCount.load(), 650u);
    for (std::uint32_t k = 0; k < 650; ++k)
    {
        EXPECT_EQ (monoScope->scopeLeft[k].load(), mono.getSample (0, sources650 (k))) << k;
        EXPECT_EQ (monoScope->scopeRight[k].load(), mono.getSample (0, sources650 (k))) << k;
    }
}
} // namespace
