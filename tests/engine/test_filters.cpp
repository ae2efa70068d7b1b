/*
 * Checks the biquad designers and the K-weighting filter, both by evaluating their transfer
 * functions directly and by running samples through them. The design tests run once per sample
 * rate. They take coefficient sets from makeShelfFilter, makePeakFilter and makeBandPassFilter,
 * read their gain at DC, at Nyquist and at the design frequency through magnitudeDb, and check
 * that clampDesignFrequency bounds every designer. The Biquad and DoubleBiquad tests compare
 * process against a hand-written difference equation and check which state survives new
 * coefficients. The K-weighting tests cover the coefficients set by prepare at 48 kHz, the
 * loudness read from a sine, the overall response, and the state cleared by prepare and reset.
 */
#include "Biquad.h"
#include "KWeightingFilter.h"
#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

using namespace enginetest;

namespace
{
constexpr double pi = 3.14159265358979323846;
// Each parameterised suite below runs once per entry, so a design has to hold at 44.1, 48 and 96
// kHz alike.
const double sampleRates[] = { 44100.0, 48000.0, 96000.0 };

// Magnitude response of the float coefficients, evaluated in double.
double magnitudeDb (const BiquadCoefficients& c, double frequency, double sampleRate)
{
    // z1 is e^(-jω) with ω = 2πf/fs, so the expression is H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 +
    // a1 z^-1 + a2 z^-2) on the unit circle, with the same sign convention as the recursion
    // further down. At f = 0, z1 is 1 and the gain is |b0+b1+b2| / |1+a1+a2|. At f = fs/2, z1 is
    // -1 and the gain is |b0-b1+b2| / |1-a1+a2|.
    const auto z1 = std::polar (1.0, -2.0 * pi * frequency / sampleRate);
    const auto z2 = z1 * z1;
    const auto numerator = static_cast<double> (c.b0) + static_cast<double> (c.b1) * z1 + static_cast<double> (c.b2) * z2;
    const auto denominator = 1.0 + static_cast<double> (c.a1) * z1 + static_cast<double> (c.a2) * z2;
    // An exact zero numerator gives log10(0), which is minus infinity; magnitude turns that back
    // into 0.
    return 20.0 * std::log10 (std::abs (numerator / denominator));
}

// Linear gain recovered from the dB value, so 0 dB gives 1.
double magnitude (const BiquadCoefficients& c, double frequency, double sampleRate)
{
    return std::pow (10.0, magnitudeDb (c, frequency, sampleRate) / 20.0);
}

// Exact float comparison: only the pass-through set, with b0 = 1 and every other coefficient 0,
// counts as flat.
bool isIdentity (const BiquadCoefficients& c)
{
    return c.b0 == 1.0f && c.b1 == 0.0f && c.b2 == 0.0f && c.a1 == 0.0f && c.a2 == 0.0f;
}

// Bitwise-equal fields, used to show that two design calls ended on the same clamped frequency.
bool sameCoefficients (const BiquadCoefficients& a, const BiquadCoefficients& b)
{
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}

// Empty fixture whose parameter is the sample rate, taken from sampleRates.
class FilterDesignAtRate : public ::testing::TestWithParam<double>
{
};
} // namespace

// A low shelf applies its full gain at DC and none at Nyquist, and a high shelf does the reverse,
// each within 0.02 dB. For a gain of 12 the corner must read 6 dB ± 0.05.
TEST_P (FilterDesignAtRate, ShelvesReachTheirGainAtTheFarEndAndUnityAtTheNear)
{
    const double rate = GetParam();
    const double nyquist = rate * 0.5;

    for (const float frequency : { 180.0f, 1000.0f, 5000.0f, 12000.0f })
        for (const float gain : { 6.0f, -9.0f, 12.0f })
        {
            // Adds the frequency and gain of this iteration to any failure message.
            SCOPED_TRACE (::testing::Message() << "f " << frequency << " gain " << gain);
            const auto low = makeShelfFilter (rate, frequency, gain, false);
            const auto high = makeShelfFilter (rate, frequency, gain, true);

            EXPECT_NEAR (magnitudeDb (low, 0.0, rate), gain, 0.02);
            EXPECT_NEAR (magnitudeDb (low, nyquist, rate), 0.0, 0.02);
            EXPECT_NEAR (magnitudeDb (high, nyquist, rate), gain, 0.02);
            EXPECT_NEAR (magnitudeDb (high, 0.0, rate), 0.0, 0.02);

            // Slope-1 shelves pass half their gain (in dB) at the corner.
            EXPECT_NEAR (magnitudeDb (low, frequency, rate), gain * 0.5, 0.05);
            EXPECT_NEAR (magnitudeDb (high, frequency, rate), gain * 0.5, 0.05);
        }
}

// The bell must hit its full gain at the centre and stay flat at both band edges, for a wide (q
// 0.7) and a narrow (q 4) shape.
TEST_P (FilterDesignAtRate, PeakReachesItsGainAtTheCentreOnly)
{
    const double rate = GetParam();

    for (const float frequency : { 150.0f, 1500.0f, 9000.0f })
        for (const float q : { 0.7f, 4.0f })
            for (const float gain : { 6.0f, -12.0f })
            {
                SCOPED_TRACE (::testing::Message() << "f " << frequency << " q " << q << " gain " << gain);
                const auto peak = makePeakFilter (rate, frequency, q, gain);
                EXPECT_NEAR (magnitudeDb (peak, frequency, rate), gain, 0.02);
                EXPECT_NEAR (magnitudeDb (peak, 0.0, rate), 0.0, 0.02);
                EXPECT_NEAR (magnitudeDb (peak, rate * 0.5, rate), 0.0, 0.02);
                // Taking abs on both sides lets one check cover the -12 dB cut as well as the
                // boost: half an octave below the centre the response must be strictly smaller in
                // size than the full gain.
                EXPECT_LT (std::abs (magnitudeDb (peak, frequency * 0.5, rate)), std::abs (gain));
            }
}

// The band-pass gain at DC and Nyquist is expected to be near zero, where a dB value would run
// towards minus infinity, so these checks use linear magnitude with absolute tolerances.
TEST_P (FilterDesignAtRate, BandPassIsUnityAtTheCentreAndSilentAtBothEnds)
{
    const double rate = GetParam();

    for (const float frequency : { 200.0f, 3500.0f, 10000.0f })
        for (const float q : { 0.5f, 2.0f, 8.0f })
        {
            SCOPED_TRACE (::testing::Message() << "f " << frequency << " q " << q);
            const auto bandPass = makeBandPassFilter (rate, frequency, q);
            EXPECT_NEAR (magnitude (bandPass, frequency, rate), 1.0, 1.0e-3);
            EXPECT_NEAR (magnitude (bandPass, 0.0, rate), 0.0, 1.0e-6);
            EXPECT_NEAR (magnitude (bandPass, rate * 0.5, rate), 0.0, 1.0e-6);
        }
}

// Frequencies below 20 Hz, negative frequencies and NaN fall to 20 Hz. Anything above 0.43 × rate,
// infinity included, falls to that limit. In-range values pass unchanged. For example, at 44.1 kHz
// the limit is 18963 Hz and at 96 kHz it is 41280 Hz.
TEST_P (FilterDesignAtRate, FrequencyClampsAtTwentyHertzAndAtPoint43OfTheRate)
{
    const double rate = GetParam();
    // Exact equality below means the clamp must produce this very float value.
    const auto limit = static_cast<float> (0.43 * rate);
    EXPECT_EQ (clampDesignFrequency (rate, 5.0f), 20.0f);
    EXPECT_EQ (clampDesignFrequency (rate, -100.0f), 20.0f);
    EXPECT_EQ (clampDesignFrequency (rate, floatNaN), 20.0f);
    EXPECT_EQ (clampDesignFrequency (rate, limit * 2.0f), limit);
    EXPECT_EQ (clampDesignFrequency (rate, floatInfinity), limit);
    EXPECT_EQ (clampDesignFrequency (rate, 1000.0f), 1000.0f);

    // Each designer works at the clamped frequency.
    const float tooHigh = limit * 1.5f;
    // tooHigh is 1.5 times the limit and 5 Hz is under the floor, so each pair yields identical
    // coefficients only if the designer clamps before it computes.
    EXPECT_TRUE (sameCoefficients (makePeakFilter (rate, tooHigh, 1.0f, 6.0f), makePeakFilter (rate, limit, 1.0f, 6.0f)));
    EXPECT_TRUE (sameCoefficients (makePeakFilter (rate, 5.0f, 1.0f, 6.0f), makePeakFilter (rate, 20.0f, 1.0f, 6.0f)));
    EXPECT_TRUE (sameCoefficients (makeShelfFilter (rate, tooHigh, 6.0f, true), makeShelfFilter (rate, limit, 6.0f, true)));
    EXPECT_TRUE (sameCoefficients (makeShelfFilter (rate, 5.0f, 6.0f, false), makeShelfFilter (rate, 20.0f, 6.0f, false)));
    EXPECT_TRUE (sameCoefficients (makeBandPassFilter (rate, tooHigh, 2.0f), makeBandPassFilter (rate, limit, 2.0f)));
    EXPECT_TRUE (sameCoefficients (makeBandPassFilter (rate, 5.0f, 2.0f), makeBandPassFilter (rate, 20.0f, 2.0f)));

    // After clamping, the band-pass centre sits at the limit, where its gain must be unity. A 1 Hz
    // request moves to 20 Hz and is checked with a looser 1e-2 tolerance.
    EXPECT_NEAR (magnitude (makeBandPassFilter (rate, tooHigh, 2.0f), limit, rate), 1.0, 1.0e-3);
    EXPECT_NEAR (magnitude (makeBandPassFilter (rate, 1.0f, 2.0f), 20.0, rate), 1.0, 1.0e-2);
}

// Runs every FilterDesignAtRate test once per rate in sampleRates.
INSTANTIATE_TEST_SUITE_P (Rates, FilterDesignAtRate, ::testing::ValuesIn (sampleRates));

// 0.43 × 48000 = 20640, so a 30 kHz request lands exactly there.
TEST (FilterDesign, FortyEightKilohertzHighestCentreIs20640)
{
    EXPECT_EQ (clampDesignFrequency (48000.0, 30000.0f), 20640.0f);
    EXPECT_EQ (clampDesignFrequency (48000.0, 5.0f), 20.0f);
}

// For both signs, gains of 9e-6 dB must give exact identity coefficients for the peak and both
// shelves, while 1e-5 dB must not. The point at which a gain counts as flat therefore lies between
// these two values.
TEST (FilterDesign, TinyGainsAreFlatInFloat)
{
    const float flat = 0.000009f;
    const float notFlat = 0.00001f;

    for (const float sign : { 1.0f, -1.0f })
    {
        EXPECT_TRUE (isIdentity (makePeakFilter (48000.0, 1000.0f, 1.0f, sign * flat)));
        EXPECT_TRUE (isIdentity (makeShelfFilter (48000.0, 1000.0f, sign * flat, false)));
        EXPECT_TRUE (isIdentity (makeShelfFilter (48000.0, 1000.0f, sign * flat, true)));

        EXPECT_FALSE (isIdentity (makePeakFilter (48000.0, 1000.0f, 1.0f, sign * notFlat)));
        EXPECT_FALSE (isIdentity (makeShelfFilter (48000.0, 1000.0f, sign * notFlat, false)));
        EXPECT_FALSE (isIdentity (makeShelfFilter (48000.0, 1000.0f, sign * notFlat, true)));
    }

    // Zero gain is flat whatever the frequency, and a broken gain stays harmless.
    EXPECT_TRUE (isIdentity (makePeakFilter (48000.0, floatNaN, 1.0f, 0.0f)));
    // A NaN or infinite gain must give identity rather than non-finite coefficients.
    EXPECT_TRUE (isIdentity (makePeakFilter (48000.0, 1000.0f, 1.0f, floatNaN)));
    EXPECT_TRUE (isIdentity (makeShelfFilter (48000.0, 1000.0f, floatInfinity, true)));
}

// A q of zero, a negative q and a NaN q must still give finite peak and band-pass coefficients.
// Only finiteness is checked, not the resulting response.
TEST (FilterDesign, DegenerateQStillGivesFiniteCoefficients)
{
    for (const float q : { 0.0f, -1.0f, floatNaN })
    {
        for (const auto& c : { makePeakFilter (48000.0, 1000.0f, q, 6.0f), makeBandPassFilter (48000.0, 1000.0f, q) })
        {
            EXPECT_TRUE (std::isfinite (c.b0) && std::isfinite (c.b1) && std::isfinite (c.b2)
                         && std::isfinite (c.a1) && std::isfinite (c.a2))
                << "q " << q;
        }
    }
}

// The reference recursion runs in double on the float design. DoubleBiquad, loaded with the same
// values, must match it to 1e-9. The float Biquad, fed the input cast to float, must match it to
// 1e-4 over 4000 samples of noise.
TEST (BiquadSection, ProcessesLikeTheDifferenceEquationInBothPrecisions)
{
    const auto design = makePeakFilter (48000.0, 2000.0f, 1.5f, 9.0f);
    Biquad single;
    single.setCoefficients (design);
    DoubleBiquad twin;
    twin.b0 = design.b0;
    twin.b1 = design.b1;
    twin.b2 = design.b2;
    twin.a1 = design.a1;
    twin.a2 = design.a2;

    // The fixed seed 7 makes the noise, and any failure, repeatable.
    std::mt19937 random (7);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    for (int n = 0; n < 4000; ++n)
    {
        const double x = noise (random);
        const double y = design.b0 * x + design.b1 * x1 + design.b2 * x2 - design.a1 * y1 - design.a2 * y2;
        // Histories shift only after y is computed, so y uses the previous two inputs and outputs.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;

        // ASSERT stops at the first sample that diverges instead of reporting thousands of
        // failures; n names that sample.
        ASSERT_NEAR (twin.process (x), y, 1.0e-9) << n;
        ASSERT_NEAR (single.process (static_cast<float> (x)), y, 1.0e-4) << n;
    }
}

// A default section of either precision passes samples through unchanged.
TEST (BiquadSection, DefaultPassesThroughAndNewCoefficientsKeepTheState)
{
    Biquad section;
    DoubleBiquad twin;
    for (const float x : { 1.0f, -0.5f, 0.25f, 0.0f })
    {
        EXPECT_EQ (section.process (x), x);
        EXPECT_EQ (twin.process (x), static_cast<double> (x));
    }

    section.setCoefficients (makeBandPassFilter (48000.0, 1000.0f, 1.0f));
    // One impulse sample leaves non-zero values in z1 and z2.
    section.process (1.0f);
    const float z1 = section.z1;
    const float z2 = section.z2;
    // Changing the coefficients must leave z1 and z2 alone, so a running filter carries on without
    // a reset.
    section.setCoefficients (makeBandPassFilter (48000.0, 2000.0f, 1.0f));
    EXPECT_EQ (section.z1, z1);
    EXPECT_EQ (section.z2, z2);
    // Guards the two checks above: had the states been zero, the equalities would hold even if
    // setCoefficients cleared them.
    EXPECT_NE (z1, 0.0f);

    // Reset is assignment of a fresh section: identity with zero states.
    section = {};
    EXPECT_EQ (section.process (0.75f), 0.75f);
}

// prepare(48000) must reproduce the listed shelf and high-pass values to within 1e-10. The
// high-pass numerator must be exactly 1, -2, 1, and the states checked must start at zero.
TEST (KWeighting, FortyEightKilohertzDesignMatchesThePublishedCoefficients)
{
    KWeightingFilter filter;
    filter.prepare (48000.0);

    EXPECT_NEAR (filter.shelf.b0, 1.53512485958697, 1.0e-10);
    EXPECT_NEAR (filter.shelf.b1, -2.69169618940638, 1.0e-10);
    EXPECT_NEAR (filter.shelf.b2, 1.19839281085285, 1.0e-10);
    EXPECT_NEAR (filter.shelf.a1, -1.69065929318241, 1.0e-10);
    EXPECT_NEAR (filter.shelf.a2, 0.73248077421585, 1.0e-10);

    EXPECT_EQ (filter.highPass.b0, 1.0);
    EXPECT_EQ (filter.highPass.b1, -2.0);
    EXPECT_EQ (filter.highPass.b2, 1.0);
    EXPECT_NEAR (filter.highPass.a1, -1.99004745483398, 1.0e-10);
    EXPECT_NEAR (filter.highPass.a2, 0.99007225036621, 1.0e-10);

    EXPECT_EQ (filter.shelf.z1, 0.0);
    EXPECT_EQ (filter.highPass.z2, 0.0);
}

// Parameterised over the same three rates as the design tests.
class KWeightingAtRate : public ::testing::TestWithParam<double>
{
};

// A full-scale 997 Hz sine in one channel of a stereo pair reads -3.01 LKFS.
TEST_P (KWeightingAtRate, FullScaleSineInOneChannelReadsMinus3Point01Lkfs)
{
    const double rate = GetParam();
    KWeightingFilter left, right;
    left.prepare (rate);
    right.prepare (rate);

    // The first second lets the filters settle and is discarded. The following three seconds are
    // measured.
    const int settle = static_cast<int> (rate);
    const int measured = static_cast<int> (rate * 3.0);
    double sumSquares = 0.0;

    for (int n = 0; n < settle + measured; ++n)
    {
        const double l = left.process (std::sin (2.0 * pi * 997.0 * n / rate));
        // The right filter only ever sees silence, yet its zeros still count in the two-channel
        // sum.
        const double r = right.process (0.0);
        if (n >= settle)
            sumSquares += l * l + r * r;
    }

    // The sum of squares over both channels, divided by the sample count, is the sum of each
    // channel's mean square. An unweighted full-scale sine has a mean square of 0.5, and
    // 10·log10(0.5) ≈ -3.01. The expected -3.01 therefore holds only if the weighting lifts 997 Hz
    // by about the 0.691 dB the formula subtracts.
    const double loudness = -0.691 + 10.0 * std::log10 (sumSquares / measured);
    EXPECT_NEAR (loudness, -3.01, 0.02);
}

TEST_P (KWeightingAtRate, LowFrequenciesAreRemovedAndHighOnesLifted)
{
    const double rate = GetParam();
    KWeightingFilter filter;
    filter.prepare (rate);

    // Evaluates each stage's transfer function at the same z and multiplies the two results,
    // because the shelf and high-pass run in series.
    const auto gainDbAt = [&] (double frequency) {
        const auto z1 = std::polar (1.0, -2.0 * pi * frequency / rate);
        const auto z2 = z1 * z1;
        const auto stage = [&] (const DoubleBiquad& s) {
            return (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
        };
        return 20.0 * std::log10 (std::abs (stage (filter.shelf) * stage (filter.highPass)));
    };

    // At 10 Hz the cascade must cut more than 10 dB, and at 10 kHz it must boost by about 4 dB ±
    // 0.5.
    EXPECT_LT (gainDbAt (10.0), -10.0);
    EXPECT_NEAR (gainDbAt (10000.0), 4.0, 0.5);
}

TEST (KWeighting, PrepareAndResetClearTheState)
{
    KWeightingFilter filter;
    EXPECT_EQ (filter.process (0.5), 0.5); // two identity sections before prepare

    filter.prepare (48000.0);
    // 100 samples of 1.0 leave non-zero state behind, which reset and prepare must each clear.
    for (int n = 0; n < 100; ++n)
        filter.process (1.0);
    const double designedB0 = filter.shelf.b0;

    // reset keeps the designed coefficients and only zeroes the states, so a zero input gives
    // exactly zero out.
    filter.reset();
    EXPECT_EQ (filter.shelf.b0, designedB0);
    EXPECT_EQ (filter.process (0.0), 0.0);

    filter.process (1.0);
    // Running prepare again after a non-zero sample must also clear the states.
    filter.prepare (48000.0);
    EXPECT_EQ (filter.process (0.0), 0.0);
}

// Runs every KWeightingAtRate test once per rate in sampleRates.
INSTANTIATE_TEST_SUITE_P (Rates, KWeightingAtRate, ::testing::ValuesIn (sampleRates));
