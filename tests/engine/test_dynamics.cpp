// Tone filters, lookahead compressor and the upward/downward multiband stage,
// measured on the engine's output, its block meters and its display block.

#include "EngineTestSupport.h"
#include "SoundEngine.h"
#include "Biquad.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>

using namespace enginetest;

namespace
{
// Sample rate shared by every rig and by designedToneDb, so the measured and designed curves
// sample the same frequencies.
constexpr double rate = defaultSampleRate;
// Sample count for one second at 48 kHz; 480 samples below is 10 ms and 9600 is 200 ms at this
// rate.
constexpr int oneSecond = 48000;

// An engine with its display block, run once over a whole signal.
struct Rig
{
    // The engine and its display block are held through pointers and output keeps the processed
    // signal, so each test can read the output, the block meters and the display values after the
    // run.
    std::unique_ptr<SoundEngine> engine = std::make_unique<SoundEngine>();
    std::unique_ptr<MeterScopeData> scope = std::make_unique<MeterScopeData>();
    juce::AudioBuffer<float> output;

    // The display block is attached before processedCopy runs, so the values it holds afterwards
    // are those left by this one pass over the input, fed in host blocks of hostBlock samples.
    Rig (const EngineParameters& params, const juce::AudioBuffer<float>& input, int hostBlock = defaultMaxBlockSize)
    {
        prepareEngine (*engine, params);
        engine->meterScope = scope.get();
        output = processedCopy (*engine, input, params, hostBlock);
    }

    int latency() const { return engine->latencySamples; }
    // Display fields are atomics, so they are read with a relaxed load once processing has
    // finished.
    float display (const std::atomic<float>& value) const { return value.load (std::memory_order_relaxed); }
};

// Starts from the neutral record and changes only the compressor fields and warmth, so any gain
// change comes from the compressor.
EngineParameters compressing (float threshold, float ratio, float compression, float warmth, float makeup = 0.0f)
{
    auto params = neutralParameters();
    params.threshold = threshold;
    params.ratio = ratio;
    params.compression = compression;
    params.warmth = warmth;
    params.makeup = makeup;
    return params;
}

// Gain in dB between the settled output and the input level.
double settledGainDb (const juce::AudioBuffer<float>& output, float inputLevel, int channel = 0)
{
    // Averages the absolute sample over the last quarter second, 12000 samples, so it measures
    // gain only for signals whose magnitude is constant, such as squares and DC: an output
    // magnitude of 0.25 for an input level of 0.5 gives -6.02 dB.
    const int window = oneSecond / 4;
    const int start = output.getNumSamples() - window;
    double sum = 0.0;
    for (int n = start; n < output.getNumSamples(); ++n)
        sum += std::abs (output.getSample (channel, n));
    return 20.0 * std::log10 (sum / window / inputLevel);
}

// Magnitude in dB of the three tone sections designed as the engine designs them.
double designedToneDb (const EngineParameters& p, double frequency)
{
    // Warmth is mapped to an amount of 1 - (1 - w)^2, so warmth 50 gives w 0.5 and amount 0.75,
    // and every section gain is scaled by it.
    const float w = std::clamp (p.warmth * 0.01f, 0.0f, 1.0f);
    const float amount = 1.0f - (1.0f - w) * (1.0f - w);
    const float tone = p.tone * 0.01f;
    // Tone tilts the two shelves in opposite directions, 6 dB at tone 100: the 180 Hz shelf goes
    // down by that much and the 5000 Hz shelf goes up.
    const BiquadCoefficients sections[] = {
        makeShelfFilter (rate, 180.0f, (p.lowGain - 6.0f * tone) * amount, false),
        makePeakFilter (rate, p.midFreq, 0.75f, p.midGain * amount),
        makeShelfFilter (rate, 5000.0f, (p.highGain + 6.0f * tone) * amount, true),
    };

    // z is e^(-j omega) for the test frequency, and each section's transfer function is evaluated
    // there with a0 taken as 1; the dB values of the sections add up, since the sections run in
    // series.
    const auto z = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequency / rate);
    double db = 0.0;
    for (const auto& s : sections)
    {
        const auto h = (double (s.b0) + double (s.b1) * z + double (s.b2) * z * z) / (1.0 + double (s.a1) * z + double (s.a2) * z * z);
        db += 20.0 * std::log10 (std::abs (h));
    }
    return db;
}
} // namespace

// ---- Tone -------------------------------------------------------------------------------------

TEST (Tone, ShelvesAndPeakFollowTheirSettingsScaledByWarmth)
{
    struct Case
    {
        const char* name;
        float warmth, tone, lowGain, midGain, midFreq, highGain;
    };
    // One row tilts bright, one tilts dark, one boosts the mid at half warmth and one sets the
    // shelves and peak against each other; every row is checked at four frequencies.
    const Case cases[] = {
        { "bright tilt", 100.0f, 100.0f, 0.0f, 0.0f, 1500.0f, 0.0f },
        { "dark tilt", 100.0f, -100.0f, 0.0f, 0.0f, 1500.0f, 0.0f },
        { "mid boost at warmth 50", 50.0f, 0.0f, 0.0f, 12.0f, 1000.0f, 0.0f },
        { "shelves against each other", 100.0f, 30.0f, -12.0f, -6.0f, 3000.0f, 12.0f },
    };

    for (const auto& c : cases)
    {
        auto params = neutralParameters();
        params.warmth = c.warmth;
        params.tone = c.tone;
        params.lowGain = c.lowGain;
        params.midGain = c.midGain;
        params.midFreq = c.midFreq;
        params.highGain = c.highGain;

        for (double frequency : { 50.0, 1000.0, 3000.0, 12000.0 })
        {
            // The tone is read only over whole periods at the end of the half-second output, after
            // the filters have settled, and the known input level is subtracted to leave the gain.
            const auto input = makeSine (frequency, 0.05f, oneSecond / 2);
            const Rig rig (params, input);
            const int length = wholePeriodLength (frequency, rate, oneSecond / 4);
            const double measured = toneLevelDb (rig.output, 0, oneSecond / 2 - length, length, frequency) - toDb (0.05);
            // The measured gain must match the designed biquad response to within 0.02 dB.
            EXPECT_NEAR (measured, designedToneDb (params, frequency), 0.02) << c.name << " at " << frequency << " Hz";
        }
    }
}

// ---- Compressor -------------------------------------------------------------------------------

TEST (Compressor, StaticCurveOnAConstantMagnitudeSquare)
{
    struct Case
    {
        float threshold, ratio, amplitude, compression, warmth;
        double reductionDb; // positive = cut
    };
    // Rows are given as reductions: at 0.5 (-6.02 dBFS) against -18 dB the signal is 11.98 dB
    // over, and ratio 4 removes 3/4 of that, 8.98 dB; at threshold -30 with ratio 2, half of 23.98
    // dB is 11.99 dB; at threshold -12 with ratio 12, 11/12 of 5.98 dB is 5.48 dB.
    const Case cases[] = {
        { -18.0f, 4.0f, 0.5f, 100.0f, 100.0f, 8.9846 },  // 11.98 dB over, 3/4 of it removed
        { -18.0f, 1.0f, 0.5f, 100.0f, 100.0f, 0.0 },     // ratio 1: nothing
        { -18.0f, 4.0f, 0.5f, 0.0f, 100.0f, 0.0 },       // no compression
        { -18.0f, 4.0f, 0.5f, 100.0f, 0.0f, 0.0 },       // warmth 0
        { -18.0f, 4.0f, 0.1f, 100.0f, 100.0f, 0.0 },     // -20 dB: below the threshold
        { -30.0f, 2.0f, 0.5f, 100.0f, 100.0f, 11.9897 },
        { -12.0f, 12.0f, 0.5f, 100.0f, 100.0f, 5.4811 },
        { -18.0f, 4.0f, 0.5f, 25.0f, 100.0f, 4.4923 },   // depth sqrt(0.25)
        { -18.0f, 4.0f, 0.5f, 100.0f, 50.0f, 7.7809 },   // amount 0.75, depth sqrt(0.75)
        { -48.0f, 12.0f, 1.0f, 100.0f, 100.0f, 44.0 },
    };

    for (const auto& c : cases)
    {
        const auto params = compressing (c.threshold, c.ratio, c.compression, c.warmth);
        // A 100 Hz square keeps a constant magnitude, so the detector settles to one level and
        // settledGainDb can read the gain straight from it.
        const auto square = makeSquare (100.0, c.amplitude, oneSecond);
        const Rig rig (params, square);
        const auto label = ::testing::Message() << "threshold " << c.threshold << " ratio " << c.ratio << " amplitude "
                                                << c.amplitude << " compression " << c.compression << " warmth " << c.warmth;

        EXPECT_NEAR (settledGainDb (rig.output, c.amplitude, 0), -c.reductionDb, 0.01) << label;
        EXPECT_NEAR (settledGainDb (rig.output, c.amplitude, 1), -c.reductionDb, 0.01) << label;
        // The block meter, the display reduction and the display level must all agree with the
        // static curve worked out in the table.
        EXPECT_NEAR (rig.engine->blockMeters.gainReductionDb, c.reductionDb, 0.01) << label;
        EXPECT_NEAR (rig.display (rig.scope->compressorReductionDb), c.reductionDb, 0.01) << label;
        EXPECT_NEAR (rig.display (rig.scope->compressorLevelDb), toDb (c.amplitude), 0.01) << label;
    }
}

TEST (Compressor, MakeupAloneAddsExactlyItsGain)
{
    struct Case
    {
        float makeup, compression, warmth;
        double gainDb;
    };
    // Makeup is scaled by the same depth as the reduction, so compression 25 gives sqrt(0.25) =
    // 0.5, and 12 dB makeup adds 6 dB.
    const Case cases[] = {
        { 6.0f, 100.0f, 100.0f, 6.0 },
        { -6.0f, 100.0f, 100.0f, -6.0 },
        { 12.0f, 0.0f, 100.0f, 0.0 },  // makeup belongs to the compressor: off with it
        { 12.0f, 25.0f, 100.0f, 6.0 }, // scaled by the depth sqrt(0.25)
    };

    // Threshold 0 dB: nothing is compressed, only the makeup remains.
    const auto input = makeSine (1000.0, 0.3f, oneSecond / 2);

    for (const auto& c : cases)
    {
        const Rig rig (compressing (0.0f, 4.0f, c.compression, c.warmth, c.makeup), input);
        // Every output sample after the latency must equal the input sample one latency earlier
        // times the makeup gain, to within 1.0e-6, and nothing may be reported as reduction.
        const auto expectedGain = (float) fromDb (c.gainDb);
        float worst = 0.0f;
        for (int n = rig.latency(); n < input.getNumSamples(); ++n)
            worst = std::max (worst, std::abs (rig.output.getSample (0, n) - input.getSample (0, n - rig.latency()) * expectedGain));

        EXPECT_LT (worst, 1.0e-6f) << "makeup " << c.makeup << " compression " << c.compression;
        EXPECT_EQ (rig.engine->blockMeters.gainReductionDb, 0.0f);
    }
}

TEST (Compressor, LookaheadCatchesABurstBeforeItIsHeard)
{
    // Silence, then a loud constant-magnitude burst: the detector sees it 10 ms early,
    // so the gain is down before the burst reaches the output.
    constexpr int silence = oneSecond / 2;
    // A 0.9 square after half a second of silence on both channels.
    auto burst = makeSquare (100.0, 0.9f, oneSecond);
    for (int channel = 0; channel < 2; ++channel)
        burst.clear (channel, 0, silence);

    // Whatever the attack, the first loud samples to reach the output must be no more than 0.1 dB
    // above the settled level, so the gain is already down before the burst is heard.
    for (float attack : { 0.5f, 1.0f, 2.0f })
    {
        auto params = compressing (-24.0f, 8.0f, 100.0f, 100.0f);
        params.attack = attack;
        const Rig rig (params, burst);

        const float settled = std::abs (rig.output.getSample (0, rig.output.getNumSamples() - 1));
        const float loudest = peakLevel (rig.output, 0, 0, rig.output.getNumSamples());
        EXPECT_LE (toDb (loudest / settled), 0.1) << "attack " << attack;
        EXPECT_GT (toDb (0.9f / settled), 15.0) << "the burst is compressed at all";
    }
}

TEST (Compressor, RecoversWithTheReleaseTime)
{
    // A loud passage, then -40 dBFS far below the threshold: the detector and the gain
    // both recover with the release coefficient (100 ms), two poles in a row.
    constexpr int loud = oneSecond;
    auto input = makeSquare (100.0, 0.9f, 2 * oneSecond);
    // Drops the second second by a factor of 0.01/0.9, to 0.01 (-40 dBFS).
    input.applyGain (loud, oneSecond, 0.01f / 0.9f);

    auto params = compressing (-24.0f, 4.0f, 100.0f, 100.0f);
    params.release = 100.0f;
    const Rig rig (params, input);

    const auto gainDbAt = [&rig] (int n, float level) { return toDb (std::abs (rig.output.getSample (0, n)) / level); };

    // The detector hears the quiet part one lookahead (480 samples) before it is heard.
    const int quietHeard = loud + rig.latency();
    // The detector runs 480 samples (10 ms) ahead of the output, so the quiet part reaches it that
    // much before it reaches the output.
    const int quietDetected = quietHeard - 480;
    const double loudCutDb = gainDbAt (quietDetected - 10, 0.9f);

    // At 0.9 the input is -0.92 dBFS, 23.08 dB over the -24 dB threshold, and ratio 4 cuts 3/4 of
    // that, about 17.3 dB.
    EXPECT_NEAR (loudCutDb, -0.75 * (toDb (0.9) + 24.0), 0.01);
    // After 200 ms (9600 samples) between a half and two thirds of the cut remains, after 500 ms
    // less than 6 percent, and by the final sample it has gone.
    const double after200ms = gainDbAt (quietDetected + 9600, 0.01f) / loudCutDb;
    EXPECT_GT (after200ms, 0.5);
    EXPECT_LT (after200ms, 0.67);
    EXPECT_LT (gainDbAt (quietDetected + 24000, 0.01f) / loudCutDb, 0.06);
    EXPECT_NEAR (gainDbAt (2 * oneSecond - 1, 0.01f), 0.0, 0.01);
}

// ---- Multiband --------------------------------------------------------------------------------

TEST (Multiband, DcLevelsFollowTheLowBandCurve)
{
    // DC lies wholly in the low band (threshold -18 dB).
    struct Case
    {
        float level, ottUp, ottLow, ott, warmth;
        double gainDb;
    };
    // The gains follow from the -18 dB threshold: at 0.5 the signal is 11.98 dB over, and ottUp 50
    // with the downward slope takes 0.8 dB per dB, -9.58 dB; at 0.01 it is 22 dB under, and 0.75
    // dB per dB gives 16.5 dB, or 8.25 dB at half upward amount or half depth; at 0.001 the 31.5
    // dB that would give is capped at 18 dB.
    const Case cases[] = {
        { 0.5f, 50.0f, 100.0f, 100.0f, 100.0f, -9.5835 },  // 11.98 dB over: 0.8 dB per dB
        { 0.01f, 100.0f, 100.0f, 100.0f, 100.0f, 16.5 },   // 22 dB under: 0.75 dB per dB
        { 0.01f, 50.0f, 100.0f, 100.0f, 100.0f, 8.25 },
        { 0.001f, 100.0f, 100.0f, 100.0f, 100.0f, 18.0 },  // capped
        { 1.0e-4f, 100.0f, 100.0f, 100.0f, 100.0f, 0.0 },  // -80 dB: below the upward gate
        { 0.5f, 50.0f, 0.0f, 100.0f, 100.0f, 0.0 },        // low band switched off
        { 0.5f, 50.0f, 50.0f, 100.0f, 100.0f, -4.7918 },
        { 0.01f, 100.0f, 100.0f, 25.0f, 100.0f, 8.25 },    // depth sqrt(0.25)
        { 0.5f, 50.0f, 100.0f, 100.0f, 0.0f, 0.0 },        // warmth 0
        { 0.125f, 100.0f, 100.0f, 100.0f, 100.0f, 0.0 },   // -18.06 dB: within 0.05 dB of T
    };

    for (const auto& c : cases)
    {
        auto params = neutralParameters();
        params.ott = c.ott;
        params.ottUp = c.ottUp;
        params.ottLow = c.ottLow;
        params.warmth = c.warmth;

        // DC lies wholly in the low band, so the display must show the whole gain on band 0 and
        // none on bands 1 and 2.
        const auto input = makeConstant (c.level, 2 * oneSecond);
        const Rig rig (params, input);
        const auto label = ::testing::Message() << "level " << c.level << " ottUp " << c.ottUp << " ottLow " << c.ottLow
                                                << " ott " << c.ott << " warmth " << c.warmth;

        // The 0.125 row sits 0.06 dB below the threshold, so its gain is checked against 0 only to
        // within 0.05 dB.
        const double tolerance = c.level == 0.125f ? 0.05 : 0.01;
        EXPECT_NEAR (settledGainDb (rig.output, c.level, 0), c.gainDb, tolerance) << label;
        EXPECT_NEAR (settledGainDb (rig.output, c.level, 1), c.gainDb, tolerance) << label;
        EXPECT_NEAR (rig.display (rig.scope->bandGainDb[0]), c.gainDb, tolerance) << label;
        EXPECT_NEAR (rig.display (rig.scope->bandLevelDb[0]), toDb (c.level), 0.01) << label;
        EXPECT_NEAR (rig.display (rig.scope->bandGainDb[1]), 0.0, 1.0e-3) << label;
        EXPECT_NEAR (rig.display (rig.scope->bandGainDb[2]), 0.0, 1.0e-3) << label;
        // The block meter counts only cuts: a negative band gain shows up as that much reduction,
        // and a boost reads as 0.
        if (c.gainDb < 0.0)
            EXPECT_NEAR (rig.engine->blockMeters.gainReductionDb, -c.gainDb, 0.01) << label;
        else
            EXPECT_NEAR (rig.engine->blockMeters.gainReductionDb, 0.0f, 1.0e-3) << "boosts are no reduction; " << label;
    }
}

TEST (Multiband, MidToneIsCutWhenLoudLiftedWhenQuietAndLeftAloneNearSilence)
{
    auto params = neutralParameters();
    params.ott = 100.0f;

    struct Case
    {
        const char* name;
        float amplitude;
        double lowestDb, highestDb;
    };
    // The loud row must be cut by between 3 and 15 dB and the quiet row lifted by between 3 and 10
    // dB; at -90 dBFS the gain must stay within 0.001 dB of unity.
    const Case cases[] = {
        { "loud (-6 dBFS)", 0.5f, -15.0, -3.0 },
        { "quiet (-50 dBFS)", 0.00316f, 3.0, 10.0 }, // ottUp 50: each band at most 9 dB up
        { "near silence (-90 dBFS)", 3.16e-5f, -0.001, 0.001 },
    };

    for (const auto& c : cases)
    {
        const auto input = makeSine (1000.0, c.amplitude, oneSecond);
        const Rig rig (params, input);
        const int length = wholePeriodLength (1000.0, rate, oneSecond / 4);
        const double gainDb = toneLevelDb (rig.output, 0, oneSecond - length, length, 1000.0) - toDb (c.amplitude);

        EXPECT_GT (gainDb, c.lowestDb) << c.name;
        EXPECT_LT (gainDb, c.highestDb) << c.name;
        // In every row the middle band must show a higher level than the low and high bands.
        EXPECT_GT (rig.display (rig.scope->bandLevelDb[1]), rig.display (rig.scope->bandLevelDb[0])) << c.name;
        EXPECT_GT (rig.display (rig.scope->bandLevelDb[1]), rig.display (rig.scope->bandLevelDb[2])) << c.name;
    }

    // Near silence every band sits below the gate: the audio is passed through untouched.
    const auto faint = makeSine (1000.0, 3.16e-5f, oneSecond);
    const Rig rig (params, faint);
    // At -90 dBFS the output must equal the input delayed by the latency to within 1.0e-10.
    EXPECT_LT (maxDeviationFromDelayed (rig.output, faint, rig.latency()), 1.0e-10f);
}

TEST (Multiband, DepthZeroPassesAudioUnchanged)
{
    auto params = neutralParameters();
    // With depth 0 the multiband stage must pass noise through unchanged apart from the delay,
    // even with the upward amount at full.
    params.ott = 0.0f;
    params.ottUp = 100.0f;

    const auto input = makeNoise (0.7f, oneSecond / 2, 3);
    const Rig rig (params, input);
    EXPECT_LT (maxDeviationFromDelayed (rig.output, input, rig.latency()), 1.0e-6f);
}

// ---- Robustness -------------------------------------------------------------------------------

TEST (DynamicsInput, NonFiniteSamplesCountAsSilence)
{
    // Drive, air, the mid peak, the compressor and the multiband stage are all turned on, so a NaN
    // or infinity that leaked into any of them would change the output.
    auto params = neutralParameters();
    params.drive = 100.0f;
    params.air = 50.0f;
    params.midGain = 6.0f;
    params.compression = 100.0f;
    params.ott = 100.0f;

    auto clean = makeNoise (0.5f, oneSecond / 2, 5);
    auto dirty = clean;
    // A non-finite value is put every 997 samples from sample 1000, alternating between the
    // channels and cycling through the three kinds, while the clean copy has 0 at the same spots.
    for (int n = 1000; n < clean.getNumSamples(); n += 997)
    {
        const int channel = (n / 997) % 2;
        dirty.setSample (channel, n, nonFiniteSamples[(n / 997) % 3]);
        clean.setSample (channel, n, 0.0f);
    }

    const Rig dirtyRig (params, dirty);
    const Rig cleanRig (params, clean);

    // Both copies must give the same output with no sample differing, and the reduction meter must
    // stay finite.
    EXPECT_EQ (firstDifference (dirtyRig.output, cleanRig.output), -1);
    EXPECT_TRUE (std::isfinite (dirtyRig.engine->blockMeters.gainReductionDb));
}
