// De-resonator and air shelf, and the engine's tone and air response against the
// display curve the editor draws.
#include "SoundEngine.h"
#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace enginetest;

namespace
{
// Equal to defaultSampleRate, which prepareEngine and makeSine use, so the sample counts below are
// worked out from it.
constexpr double rate = 48000.0;

// Starts from the neutral record so only the de-resonator acts. The focus is fixed at 3500 Hz,
// which puts the 3500 Hz test sine on band 2 (ratio 1.0 in the band table further down).
EngineParameters deResonatorParameters (float resonance, float maxCut, float warmth)
{
    auto params = neutralParameters();
    params.resonance = resonance;
    params.resMaxCut = maxCut;
    params.warmth = warmth;
    params.resFocus = 3500.0f;
    params.resSensitivity = 50.0f;
    return params;
}

// One row: the resonance, range and warmth played, and the cut in dB expected at the sine and on
// the focus band's display.
struct DeResonatorCase
{
    float resonance, maxCut, warmth, expectedCutDb;
};

TEST (DeResonator, CutsASineAtTheFocusByItsRange)
{
    // Full resonance gives the whole range as the cut. Resonance 25 gives 0.5 of a 6 dB range, so
    // 3 dB. A 0 dB range gives no cut, and so does warmth 0, so warmth scales the cut as well.
    const DeResonatorCase cases[] = {
        { 100.0f, 6.0f, 100.0f, 6.0f },
        { 100.0f, 12.0f, 100.0f, 12.0f },
        { 25.0f, 6.0f, 100.0f, 3.0f }, // depth is the square root of 0.25
        { 100.0f, 0.0f, 100.0f, 0.0f },
        { 100.0f, 6.0f, 0.0f, 0.0f },
    };

    const int length = static_cast<int> (rate); // 1 s: settles well within 0.5 s
    const auto input = makeSine (3500.0, 0.1f, length);
    // 3500/48000 = 7/96, so every 96 samples hold 7 periods. The smallest multiple of 96 that is
    // at least 9600 is 9600 itself, so the window is 0.2 s.
    const int window = wholePeriodLength (3500.0, rate, 9600);

    for (const auto& testCase : cases)
    {
        auto engine = std::make_unique<SoundEngine>();
        MeterScopeData scope;
        engine->meterScope = &scope;
        const auto params = deResonatorParameters (testCase.resonance, testCase.maxCut, testCase.warmth);
        prepareEngine (*engine, params);
        const auto output = processedCopy (*engine, input, params);

        // 48000 - 9600 = 38400: only the last 0.2 s is measured, long after the cut has settled.
        const int start = length - window;
        // Both windows hold whole periods, so the Goertzel levels are exact and their difference
        // is the cut alone.
        const double cutDb = toneLevelDb (input, 0, start, window, 3500.0) - toneLevelDb (output, 0, start, window, 3500.0);
        EXPECT_NEAR (cutDb, testCase.expectedCutDb, 0.02) << "resonance " << testCase.resonance << " range " << testCase.maxCut
                                                          << " warmth " << testCase.warmth;

        // Only the band at the focus cuts.
        for (int band = 0; band < 5; ++band)
        {
            // Band 2 sits at the focus; every other band must show under 0.05 dB of cut.
            const float shown = scope.notchCutDb[band].load();
            if (band == 2)
                EXPECT_NEAR (shown, testCase.expectedCutDb, 0.02) << "band " << band;
            else
                EXPECT_LT (shown, 0.05f) << "band " << band;
        }
        // The block meter must report at least the cut the focus band shows.
        EXPECT_GE (engine->blockMeters.resonanceCutDb, scope.notchCutDb[2].load());
    }
}

TEST (DeResonator, LeavesWhiteNoiseAndQuietSinesAlone)
{
    const auto params = deResonatorParameters (100.0f, 12.0f, 100.0f);

    {
        SoundEngine engine;
        prepareEngine (engine, params);
        // 94 blocks of 512 is 48128 samples. Uniform noise of peak 0.17 has an RMS of
        // 0.17/sqrt(3), about 0.098.
        auto buffer = makeNoise (0.17f, 512 * 94); // about -20 dBFS RMS, whole blocks
        float largestCut = 0.0f;
        for (int start = 0; start < buffer.getNumSamples(); start += 512)
        {
            // This buffer refers to the noise's own channel data at offset start, so each
            // process() call works in place on one 512-sample block and its meter can be read
            // afterwards.
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, 512);
            engine.process (block, params);
            largestCut = std::max (largestCut, engine.blockMeters.resonanceCutDb);
        }
        EXPECT_LT (largestCut, 0.1f);
    }

    {
        // -80 dBFS is below the level gate: no cut at all, whatever the spectrum.
        SoundEngine engine;
        prepareEngine (engine, params);
        // 1e-4 is -80 dBFS; 24000 samples is 0.5 s.
        const auto input = makeSine (3500.0, 1.0e-4f, 24000);
        const auto output = processedCopy (engine, input, params);
        EXPECT_EQ (engine.blockMeters.resonanceCutDb, 0.0f);
        // Apart from the latency, the output must equal the input to within 1e-9.
        EXPECT_LT (maxDeviationFromDelayed (output, input, engine.latencySamples), 1.0e-9f);
    }
}

TEST (DeResonator, BandFrequenciesFollowTheFocusAndStayBelowNyquist)
{
    struct Case
    {
        double sampleRate;
        float focus;
    };

    // Band frequencies as multiples of the focus; band 2 is the focus itself.
    const float ratios[5] = { 0.62f, 0.79f, 1.0f, 1.27f, 1.61f };

    // At 32 kHz the limit is 0.43 * 32000 = 13760, so band 4 (1.61 * 10000 = 16100) clamps to
    // 13760. At 8 kHz the limit is 3440, so every band of a 10 kHz focus lands on 3440.
    for (const Case& testCase : { Case { 48000.0, 3500.0f }, Case { 48000.0, 600.0f }, Case { 32000.0, 10000.0f },
                                  Case { 8000.0, 10000.0f }, Case { 8000.0, 600.0f }, Case { 384000.0, 10000.0f } })
    {
        SoundEngine engine;
        MeterScopeData scope;
        engine.meterScope = &scope;
        auto params = neutralParameters();
        params.resFocus = testCase.focus;
        prepareEngine (engine, params, testCase.sampleRate);
        // One short block is enough: the test expects the display frequencies to be set after a
        // single process() call.
        auto buffer = makeSine (440.0, 0.1f, 64, testCase.sampleRate);
        engine.process (buffer, params);

        const auto limit = static_cast<float> (0.43 * testCase.sampleRate);
        for (int band = 0; band < 5; ++band)
        {
            // Each band is its ratio times the focus, clamped to 100 Hz below and 0.43 of the
            // sample rate above.
            const float expected = std::max (100.0f, std::min (ratios[band] * testCase.focus, limit));
            EXPECT_FLOAT_EQ (scope.notchFrequency[band].load(), expected)
                << testCase.sampleRate << " Hz, focus " << testCase.focus << ", band " << band;
        }
    }
}

// Small-signal gain of the engine at each frequency, from a sum of equal sines.
std::vector<double> engineGainsDb (const EngineParameters& params, const std::vector<double>& frequencies)
{
    // 0.004 is about -48 dBFS, so even six tones sum to at most 0.024.
    constexpr float amplitude = 0.004f;
    // The first 0.5 s is skipped so the filters have settled before measuring.
    const int settle = static_cast<int> (rate / 2);
    // Every tone is at a whole number of hertz, so in one second no tone leaks into another tone's
    // Goertzel bin.
    const int window = static_cast<int> (rate); // whole periods of every integer frequency
    juce::AudioBuffer<float> input (2, settle + window);
    input.clear();
    for (double f : frequencies)
    {
        const auto sine = makeSine (f, amplitude, input.getNumSamples());
        for (int channel = 0; channel < 2; ++channel)
            input.addFrom (channel, 0, sine, channel, 0, input.getNumSamples());
    }

    SoundEngine engine;
    prepareEngine (engine, params);
    const auto output = processedCopy (engine, input, params);

    std::vector<double> gains;
    for (double f : frequencies)
        gains.push_back (toneLevelDb (output, 0, settle, window, f) - toDb (amplitude));
    return gains;
}

TEST (Air, ShelfMatchesTheDisplayCurveAndZeroAirChangesNothing)
{
    auto params = neutralParameters();
    params.air = 100.0f;
    params.airFreq = 6000.0f;

    const std::vector<double> frequencies { 1000.0, 3000.0, 6000.0, 9000.0, 14000.0, 18000.0 };
    // Full air at a 6 kHz shelf frequency, with tones from well below to well above it.
    const auto gains = engineGainsDb (params, frequencies);
    for (size_t k = 0; k < frequencies.size(); ++k)
        EXPECT_NEAR (gains[k], SoundEngine::toneCurveDb (params, static_cast<float> (frequencies[k])), 0.05)
            << frequencies[k] << " Hz";
    // 18 kHz is far enough above the shelf to read its full height.
    EXPECT_NEAR (gains.back(), 9.0, 0.3); // air 100 at warmth 100 is a 9 dB shelf

    params.air = 0.0f;
    SoundEngine engine;
    prepareEngine (engine, params);
    const auto input = makeNoise (0.3f, 8192);
    const auto output = processedCopy (engine, input, params);
    // With air at 0 the engine must pass noise through unchanged apart from the delay.
    EXPECT_LT (maxDeviationFromDelayed (output, input, engine.latencySamples), 1.0e-7f); // mid/side rounding only
}

TEST (ToneAndAir, EngineResponseEqualsTheDisplayCurve)
{
    struct Setting
    {
        float tone, lowGain, midGain, midFreq, highGain, air, airFreq;
    };

    // The rows cover one band at a time, tone at both extremes, and mixed settings with air at two
    // shelf frequencies.
    const Setting settings[] = {
        { 0.0f, 0.0f, 2.0f, 1500.0f, 0.0f, 0.0f, 8000.0f },
        { 100.0f, 0.0f, 0.0f, 1500.0f, 0.0f, 0.0f, 8000.0f },
        { -60.0f, 9.0f, -7.0f, 700.0f, 4.0f, 0.0f, 8000.0f },
        { 30.0f, -12.0f, 12.0f, 5000.0f, -12.0f, 100.0f, 12000.0f },
        { 0.0f, 0.0f, 0.0f, 300.0f, 0.0f, 70.0f, 3000.0f },
    };

    const std::vector<double> frequencies { 40.0, 180.0, 700.0, 1500.0, 5000.0, 12000.0 };

    // toneCurveDb gets the whole record, so each setting must also match at the reduced warmth of
    // 35.
    for (float warmth : { 35.0f, 100.0f })
        for (const auto& setting : settings)
        {
            auto params = neutralParameters();
            params.warmth = warmth;
            params.tone = setting.tone;
            params.lowGain = setting.lowGain;
            params.midGain = setting.midGain;
            params.midFreq = setting.midFreq;
            params.highGain = setting.highGain;
            params.air = setting.air;
            params.airFreq = setting.airFreq;

            const auto gains = engineGainsDb (params, frequencies);
            for (size_t k = 0; k < frequencies.size(); ++k)
                EXPECT_NEAR (gains[k], SoundEngine::toneCurveDb (params, static_cast<float> (frequencies[k])), 0.05)
                    << "warmth " << warmth << " tone " << setting.tone << " air " << setting.air << " at "
                    << frequencies[k] << " Hz";
        }
}
} // namespace
