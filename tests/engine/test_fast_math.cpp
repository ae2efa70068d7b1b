// The fast per-sample arithmetic of the engine: the tanh, powers, logarithms and sine that
// stand in for the library's, the four-sample one-pole scan and the four-lane biquads. Each
// is checked against the plain computation it replaces, over its whole working range, and
// every lane must give the same result for the same input whatever its neighbours hold
// (the engine's left and right channels, and its block-split invariance, rest on that).

#include "Biquad.h"
#include "FastMath.h"
#include "OnePoleScan.h"
#include "QuadBiquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr double floatEpsilon = 1.1920928955078125e-7;

// Every input of a sweep in each of the four lanes, the other lanes holding other sweep values.
template <typename Function>
std::vector<float> inEveryLane (const std::vector<float>& inputs, Function&& function)
{
    std::vector<float> results (inputs.size());
    const size_t n = inputs.size();

    for (size_t i = 0; i < n; ++i)
    {
        const int lane = (int) (i % 4);
        float values[4] = { inputs[(i + 7) % n], inputs[(i + 101) % n], inputs[(i + 3001) % n], inputs[(i + 13) % n] };
        values[lane] = inputs[i];
        results[i] = function (Float4::load (values)).lane (lane);

        EXPECT_EQ (results[i], function (Float4::broadcast (inputs[i])).first()) << "lane " << lane << " input " << inputs[i];
        if (::testing::Test::HasFailure())
            break;
    }

    return results;
}

std::vector<float> sweep (float from, float to, int count)
{
    std::vector<float> values;
    for (int i = 0; i <= count; ++i)
        values.push_back (from + (to - from) * (float) i / (float) count);
    return values;
}
} // namespace

TEST (FastMath, TanhMatchesTheLibraryToAFewUnitsInTheLastPlace)
{
    auto inputs = sweep (-12.0f, 12.0f, 400000);
    for (float tiny = 1.0e-30f; tiny < 1.0f; tiny *= 1.37f)
    {
        inputs.push_back (tiny);
        inputs.push_back (-tiny);
    }
    inputs.insert (inputs.end(), { 0.0f, 9.0f, 30.0f, -30.0f, 1.0e5f, -1.0e5f, 4.8e6f, -4.8e6f });

    const auto results = inEveryLane (inputs, [] (Float4 x) { return fastmath::tanh (x); });

    double worstAbsolute = 0.0, worstUlps = 0.0;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const double exact = std::tanh ((double) inputs[i]);
        const double error = std::abs ((double) results[i] - exact);
        worstAbsolute = std::max (worstAbsolute, error);
        if (exact != 0.0)
            worstUlps = std::max (worstUlps, error / (std::abs (exact) * floatEpsilon));
        ASSERT_EQ (std::signbit (results[i]), std::signbit (inputs[i])) << inputs[i];
    }

    EXPECT_LT (worstAbsolute, 2.0e-7);
    EXPECT_LT (worstUlps, 8.0);
    EXPECT_EQ (fastmath::tanh (1.0e5f), 1.0f);
    EXPECT_EQ (fastmath::tanh (-1.0e5f), -1.0f);
    EXPECT_EQ (fastmath::tanh (0.0f), 0.0f);
}

TEST (FastMath, DecibelConversionsMatchTheLibrary)
{
    // Gains from decibels: within 1e-5 dB (the float rounding of dB log2(10) / 20 alone moves
    // -160 dB by 6e-6 dB).
    const auto decibels = sweep (-160.0f, 40.0f, 300000);
    const auto gains = inEveryLane (decibels, [] (Float4 dB) { return fastmath::dbToGain (dB); });
    for (size_t i = 0; i < decibels.size(); ++i)
        ASSERT_NEAR (20.0 * std::log10 ((double) gains[i]), (double) decibels[i], 1.0e-5) << decibels[i];
    EXPECT_EQ (fastmath::dbToGain (0.0f), 1.0f);

    // Decibels from gains, 1e-8 (-160 dB) up to +60 dB: within 2e-5 dB.
    std::vector<float> levels;
    for (float g = 1.0e-8f; g < 1000.0f; g *= 1.0007f)
        levels.push_back (g);
    const auto levelsDb = inEveryLane (levels, [] (Float4 g) { return fastmath::gainToDb (g); });
    for (size_t i = 0; i < levels.size(); ++i)
        ASSERT_NEAR (levelsDb[i], 20.0 * std::log10 ((double) levels[i]), 2.0e-5) << levels[i];

    // Power ratios, as the gain match takes them: within 1e-5 dB.
    for (float ratio = 1.0e-10f; ratio < 1.0e10f; ratio *= 1.01f)
        ASSERT_NEAR (fastmath::powerRatioToDb (Float4::broadcast (ratio)).first(), 10.0 * std::log10 ((double) ratio), 1.0e-5)
            << ratio;

    // The scalar form floors like gainToDb of SignalHelpers.h.
    EXPECT_NEAR (fastmath::gainToDb (0.0f), -160.0f, 1.0e-4f);
    EXPECT_NEAR (fastmath::gainToDb (std::nanf ("")), -160.0f, 1.0e-4f);
}

TEST (FastMath, SineMatchesTheLibraryOverAWholeTurn)
{
    const auto angles = sweep (-3.14159265f, 3.14159265f, 500000);
    const auto sines = inEveryLane (angles, [] (Float4 x) { return fastmath::sin (x); });
    for (size_t i = 0; i < angles.size(); ++i)
        ASSERT_NEAR (sines[i], std::sin ((double) angles[i]), 2.0e-7) << angles[i];
}

TEST (OnePoleScan, FollowsTheSampleBySampleOnePole)
{
    // The engine's corners at the oversampled rate: 5 Hz (DC block), 210 Hz and 4200 Hz (band
    // split) and 12 kHz (air), on noise with a constant offset.
    const double rate = 8.0 * 48000.0;
    for (double hz : { 5.0, 210.0, 4200.0, 12000.0 })
    {
        SCOPED_TRACE (hz);
        const auto coefficient = static_cast<float> (1.0 - std::exp (-2.0 * 3.141592653589793 * hz / rate));
        OnePoleScan scan;
        scan.design (coefficient);

        std::uint32_t noise = 12345u;
        double state = 0.0;
        Float4 scanState = Float4::broadcast (0.0f);
        double worst = 0.0;

        for (int block = 0; block < 200000; ++block)
        {
            float x[4], y[4];
            for (float& sample : x)
            {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                sample = 0.5f + 0.25f * ((float) (noise & 0xFFFFu) / 32768.0f - 1.0f);
            }

            scan.run (Float4::load (x), scanState).store (y);
            for (int k = 0; k < 4; ++k)
            {
                state += ((double) x[k] - state) * (double) coefficient;
                worst = std::max (worst, std::abs ((double) y[k] - state));
            }
        }

        // Against a double-precision filter, after 800000 samples: the DC gain holds too.
        EXPECT_LT (worst, 2.0e-6);
    }
}

TEST (QuadBiquad, EachLaneIsTheSingleSectionBitForBit)
{
    const BiquadCoefficients designs[4] = { makeBandPassFilter (48000.0, 700.0f, 8.0f),
                                            makePeakFilter (48000.0, 3500.0f, 8.0f, -9.0f),
                                            makeShelfFilter (48000.0, 8000.0f, 6.0f, true), BiquadCoefficients {} };
    QuadBiquad bank;
    Biquad single[4];
    for (int lane = 0; lane < 4; ++lane)
    {
        bank.setCoefficients (lane, designs[lane]);
        single[lane].setCoefficients (designs[lane]);
    }

    auto running = bank.load();
    std::uint32_t noise = 99u;
    for (int n = 0; n < 5000; ++n)
    {
        float x[4], y[4];
        for (float& sample : x)
        {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            sample = (float) (noise & 0xFFFFu) / 32768.0f - 1.0f;
        }

        running.process (Float4::load (x)).store (y);
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_EQ (y[lane], single[lane].process (x[lane])) << "lane " << lane << " sample " << n;
    }

    // The states go back into the bank, and a new design keeps them.
    bank.store (running);
    bank.setCoefficients (0, designs[1]);
    single[0].setCoefficients (designs[1]);
    float y[4];
    bank.load().process (Float4::broadcast (0.25f)).store (y);
    EXPECT_EQ (y[0], single[0].process (0.25f));
}
