/*
 * Checks the signal helpers from two sides: what each returns for NaN, infinite, zero, negative
 * and ordinary inputs, and whether the one-pole coefficients really give their time constant and
 * corner frequency. The first test is table driven, with every call made as the table is built and
 * the loop then only choosing how to compare each result. The second test runs a step through a
 * follower built from onePoleFromMs and evaluates the exact magnitude response of the
 * onePoleFromHz low-pass.
 */
#include "SignalHelpers.h"
#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;

namespace
{
constexpr double rate = 48000.0;

// One table row: the label for the failure trace, the helper's result and what it must equal.
struct HelperCase
{
    const char* what;
    float actual;
    float expected;            // NaN: the result must be NaN
    float tolerance = 0.0f;    // 0: exact
};

// The coefficient at the 0.1 ms floor: 0.1 ms at 48 kHz is 4.8 samples, so 1 - exp(-1/4.8), about
// 0.188. It is built from the float 0.1f widened to double because these rows are compared
// exactly.
const float floorCoefficient = static_cast<float> (1.0 - std::exp (-1.0 / (static_cast<double> (0.1f) * 0.001 * rate)));
} // namespace

TEST (SignalHelpers, NonFiniteZeroAndNegativeInputsGiveTheSafeResult)
{
    // Worked values: 10 ms at 48 kHz is 480 samples, hence exp(-1/480); 20 dB is a gain of 10 and
    // -160 dB is 1e-8; the normaliser rows fit (g/4)/tanh(g/4), so g = 4 gives 1/tanh(1) and g =
    // 400 gives 100/tanh(100), which is 100 in float.
    const HelperCase cases[] = {
        { "finiteOr NaN", finiteOr (floatNaN, 3.0f), 3.0f },
        { "finiteOr +infinity", finiteOr (floatInfinity, 3.0f), 3.0f },
        { "finiteOr -infinity", finiteOr (-floatInfinity, 3.0f), 3.0f },
        { "finiteOr 0", finiteOr (0.0f, 3.0f), 0.0f },
        { "finiteOr -2", finiteOr (-2.0f, 3.0f), -2.0f },

        { "clampFinite NaN", clampFinite (floatNaN, 0.0f, 100.0f, 35.0f), 35.0f },
        { "clampFinite +infinity", clampFinite (floatInfinity, 0.0f, 100.0f, 35.0f), 35.0f },
        { "clampFinite -infinity", clampFinite (-floatInfinity, 0.0f, 100.0f, 35.0f), 35.0f },
        { "clampFinite below", clampFinite (-5.0f, 0.0f, 100.0f, 35.0f), 0.0f },
        { "clampFinite above", clampFinite (150.0f, 0.0f, 100.0f, 35.0f), 100.0f },
        { "clampFinite inside", clampFinite (42.5f, 0.0f, 100.0f, 35.0f), 42.5f },

        { "clampNanSafe NaN", clampNanSafe (floatNaN, -6.0f, 0.0f), -6.0f },
        { "clampNanSafe +infinity", clampNanSafe (floatInfinity, -6.0f, 0.0f), 0.0f },
        { "clampNanSafe -infinity", clampNanSafe (-floatInfinity, -6.0f, 0.0f), -6.0f },
        { "clampNanSafe inside", clampNanSafe (-1.0f, -6.0f, 0.0f), -1.0f },

        { "onePoleFromMs NaN", onePoleFromMs (floatNaN, rate), floorCoefficient },
        { "onePoleFromMs 0", onePoleFromMs (0.0f, rate), floorCoefficient },
        { "onePoleFromMs -5", onePoleFromMs (-5.0f, rate), floorCoefficient },
        { "onePoleFromMs -infinity", onePoleFromMs (-floatInfinity, rate), floorCoefficient },
        { "onePoleFromMs 0.1", onePoleFromMs (0.1f, rate), floorCoefficient },
        { "onePoleFromMs +infinity", onePoleFromMs (floatInfinity, rate), 0.0f },
        { "onePoleFromMs 10", onePoleFromMs (10.0f, rate), static_cast<float> (1.0 - std::exp (-1.0 / 480.0)), 1.0e-7f },

        { "onePoleFromHz NaN", onePoleFromHz (floatNaN, rate), 0.0f },
        { "onePoleFromHz 0", onePoleFromHz (0.0f, rate), 0.0f },
        { "onePoleFromHz -100", onePoleFromHz (-100.0f, rate), 0.0f },
        { "onePoleFromHz +infinity", onePoleFromHz (floatInfinity, rate), 1.0f },
        { "onePoleFromHz 1000", onePoleFromHz (1000.0f, rate),
          static_cast<float> (1.0 - std::exp (-2.0 * 3.14159265358979323846 * 1000.0 / rate)), 1.0e-7f },

        { "gainToDb NaN", gainToDb (floatNaN), -160.0f, 1.0e-4f },
        { "gainToDb 0", gainToDb (0.0f), -160.0f, 1.0e-4f },
        { "gainToDb -1", gainToDb (-1.0f), -160.0f, 1.0e-4f },
        { "gainToDb -infinity", gainToDb (-floatInfinity), -160.0f, 1.0e-4f },
        { "gainToDb +infinity", gainToDb (floatInfinity), floatInfinity },
        { "gainToDb 1", gainToDb (1.0f), 0.0f },
        { "gainToDb 0.5", gainToDb (0.5f), -6.0206f, 1.0e-4f },

        { "dbToGain 0", dbToGain (0.0f), 1.0f },
        { "dbToGain -infinity", dbToGain (-floatInfinity), 0.0f },
        { "dbToGain +infinity", dbToGain (floatInfinity), floatInfinity },
        { "dbToGain 20", dbToGain (20.0f), 10.0f, 1.0e-5f },
        { "dbToGain -160", dbToGain (-160.0f), 1.0e-8f, 1.0e-12f },
        { "dbToGain NaN", dbToGain (floatNaN), floatNaN },

        { "saturationNormaliser 0", saturationNormaliser (0.0f), 1.0f },
        { "saturationNormaliser 4", saturationNormaliser (4.0f), static_cast<float> (1.0 / std::tanh (1.0)), 1.0e-6f },
        { "saturationNormaliser -4", saturationNormaliser (-4.0f), static_cast<float> (1.0 / std::tanh (1.0)), 1.0e-6f },
        { "saturationNormaliser 400", saturationNormaliser (400.0f), 100.0f, 1.0e-4f },
        { "saturationNormaliser NaN", saturationNormaliser (floatNaN), floatNaN },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // NaN never compares equal to itself, so NaN rows are checked with isnan rather than
        // EXPECT_EQ.
        if (std::isnan (c.expected))
            EXPECT_TRUE (std::isnan (c.actual)) << c.actual;
        else if (c.tolerance == 0.0f)
            EXPECT_EQ (c.actual, c.expected);
        else
            EXPECT_NEAR (c.actual, c.expected, c.tolerance);
    }

    // -0.0 is finite and passes with its sign.
    EXPECT_TRUE (std::signbit (finiteOr (-0.0f, 3.0f)));
    // The double overloads follow the same rules as the float ones.
    EXPECT_EQ (finiteOr (doubleNaN, 2.5), 2.5);
    EXPECT_EQ (clampFinite (doubleInfinity, 20.0, 300.0, 120.0), 120.0);
}

TEST (SignalHelpers, OnePoleCoefficientsGiveTheirTimeConstantAndCorner)
{
    // After one time constant a follower has covered 1 - 1/e of a step.
    const float c = onePoleFromMs (5.0f, rate);
    float state = 0.0f;
    // 240 samples at 48 kHz are exactly 5 ms, one time constant of the coefficient.
    for (int n = 0; n < 240; ++n)
        state += (1.0f - state) * c;
    // The tolerance allows for the per-sample follower differing slightly from the continuous
    // exponential, which reaches about 0.632.
    EXPECT_NEAR (state, 1.0f - std::exp (-1.0f), 2.0e-3f);

    // The low-pass from hz is 3 dB down near its corner (well below Nyquist).
    const double corner = 200.0;
    const double a = onePoleFromHz (static_cast<float> (corner), rate);
    const double w = 2.0 * 3.14159265358979323846 * corner / rate;
    // |H| of H(z) = a / (1 - (1 - a) z^-1) at the angle w, written out as a real square root.
    const double magnitude = a / std::sqrt (1.0 - 2.0 * (1.0 - a) * std::cos (w) + (1.0 - a) * (1.0 - a));
    // -3.01 dB is half power. With 200 Hz at 48 kHz, w is about 0.026 rad, far enough below
    // Nyquist for the one-pole to match the analogue corner.
    EXPECT_NEAR (20.0 * std::log10 (magnitude), -3.01, 0.05);

    // The normalised curve tanh(g x) / g passes through 0.25 at an input of 0.25.
    for (const float g : { 4.0f, 8.0f, 30.0f })
        EXPECT_NEAR (saturationNormaliser (g) * std::tanh (g * 0.25f) / g, 0.25f, 1.0e-6f) << g;
}
