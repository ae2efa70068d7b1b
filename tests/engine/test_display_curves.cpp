// The three pure curves the editor draws with: LFO shapes, the tone and air
// response and the static saturation transfer.
#include "SoundEngine.h"
#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;

namespace
{
// One expected LFO output: the shape index, the phase fed in and the value the shape must give
// there, checked to within 1.0e-5.
struct ShapePoint
{
    int shape;
    float phase;
    float expected;
};

TEST (LfoShapeValue, KnownPointsOfEveryShape)
{
    // Phases outside 0..1 wrap to their fractional cycle before the shape is read, for example Saw
    // Up at 1.25 reads as 0.25 and at -0.25 as 0.75, Sine at 3.5 reads as 0.5 and gives its peak
    // 1, and Square at -0.75 reads as 0.25, inside its high first half.
    const ShapePoint points[] = {
        { 0, 0.0f, 0.0f },  { 0, 0.5f, 1.0f },  { 0, 0.25f, 0.5f },                   // Sine
        { 1, 0.0f, 0.0f },  { 1, 0.25f, 0.5f }, { 1, 0.5f, 1.0f }, { 1, 0.75f, 0.5f }, // Triangle
        { 2, 0.3f, 0.3f },  { 2, 0.0f, 0.0f },                                        // Saw Up
        { 3, 0.3f, 0.7f },  { 3, 0.0f, 1.0f },                                        // Saw Down
        { 4, 0.0f, 1.0f },  { 4, 0.49f, 1.0f }, { 4, 0.5f, 0.0f }, { 4, 0.99f, 0.0f }, // Square
        { 5, 0.0f, 1.0f },  { 5, 0.5f, 0.04f }, { 5, 0.625f, 0.0f }, { 5, 0.9f, 0.0f }, // Pump
        { 2, 1.25f, 0.25f }, { 2, -0.25f, 0.75f }, { 2, 7.5f, 0.5f },                  // phase wraps
        { 0, 3.5f, 1.0f },  { 4, -0.75f, 1.0f },
    };

    // Each point is reported with its shape and phase so a failing row in the table can be found.
    for (const auto& point : points)
        EXPECT_NEAR (SoundEngine::lfoShapeValue (point.shape, point.phase), point.expected, 1.0e-5f)
            << "shape " << point.shape << " phase " << point.phase;
}

// Only indices -3 and 9 are compared, at sixteen phases a sixteenth apart: -3 must give exactly
// what shape 0 gives and 9 exactly what shape 6 gives.
TEST (LfoShapeValue, OutOfRangeShapesCountAsSineAndRandom)
{
    for (float phase = 0.0f; phase < 1.0f; phase += 0.0625f)
    {
        EXPECT_EQ (SoundEngine::lfoShapeValue (-3, phase), SoundEngine::lfoShapeValue (0, phase));
        EXPECT_EQ (SoundEngine::lfoShapeValue (9, phase), SoundEngine::lfoShapeValue (6, phase));
    }
}

// Shape 6 holds one fixed level for each quarter cycle, and the same four levels repeat in every
// cycle, negative cycles included.
TEST (LfoShapeValue, RandomIsTheSameFourStepsInEveryCycle)
{
    const float levels[4] = { 0.122274578f, 0.107135892f, 0.029505074f, 0.014366388f };

    for (int cycle = -2; cycle <= 3; ++cycle)
        for (int step = 0; step < 4; ++step)
            for (float within : { 0.0f, 0.1f, 0.2f, 0.24f })
            {
                // For example cycle -2, step 1 and within 0.1 give phase -1.65, which wraps to
                // 0.35 and so must read the second level; within stops at 0.24 so the phase never
                // crosses into the next quarter.
                const float phase = static_cast<float> (cycle) + static_cast<float> (step) * 0.25f + within;
                EXPECT_NEAR (SoundEngine::lfoShapeValue (6, phase), levels[step], 1.0e-6f)
                    << "cycle " << cycle << " step " << step << " within " << within;
            }
}

// Every shape from -1 to 8, both in and out of range, must stay finite and inside 0..1 for NaN,
// infinite, huge and tiny negative phases.
TEST (LfoShapeValue, NonFinitePhasesGiveAValueInRange)
{
    for (int shape = -1; shape <= 8; ++shape)
        for (float phase : { floatNaN, floatInfinity, -floatInfinity, 1.0e30f, -1.0e30f, -1.0e-12f })
        {
            const float value = SoundEngine::lfoShapeValue (shape, phase);
            EXPECT_TRUE (std::isfinite (value)) << "shape " << shape << " phase " << phase;
            EXPECT_GE (value, 0.0f);
            EXPECT_LE (value, 1.0f);
        }

    // A phase a hair below zero is the very end of a cycle, which is its start again.
    EXPECT_EQ (SoundEngine::lfoShapeValue (4, -1.0e-12f), 1.0f);
    // The same hair-below-zero phase lands in the first quarter of the Random shape, so it must
    // read the first of the four levels.
    EXPECT_NEAR (SoundEngine::lfoShapeValue (6, -1.0e-12f), 0.122274578f, 1.0e-6f);
}

// With warmth 0 the curve must be exactly 0 dB at every frequency, even with extreme gains, tone
// and air, so the comparison is exact rather than near.
TEST (ToneCurveDb, WarmthZeroIsFlatWhateverTheGains)
{
    EngineParameters params;
    params.warmth = 0.0f;
    params.tone = 80.0f;
    params.lowGain = 12.0f;
    params.midGain = -12.0f;
    params.highGain = 9.0f;
    params.air = 100.0f;

    for (float f : { 20.0f, 100.0f, 1000.0f, 5000.0f, 12000.0f, 20000.0f })
        EXPECT_EQ (SoundEngine::toneCurveDb (params, f), 0.0f) << f;
}

// 1 - 0.65 * 0.65 is 0.5775, and times 2 dB that is 1.155 dB at 1500 Hz; at 20 Hz the default
// curve must stay within 0.01 dB of flat.
TEST (ToneCurveDb, DefaultRecordLiftsTheMidPeak)
{
    const EngineParameters params;
    // midGain 2 dB times the default warmth amount 1 - 0.65^2; the other sections are flat.
    EXPECT_NEAR (SoundEngine::toneCurveDb (params, 1500.0f), 2.0f * (1.0f - 0.65f * 0.65f), 0.002f);
    EXPECT_NEAR (SoundEngine::toneCurveDb (params, 1500.0f), 1.155f, 0.001f);
    EXPECT_NEAR (SoundEngine::toneCurveDb (params, 20.0f), 0.0f, 0.01f);
}

// Frequencies below 20 Hz and above 20 kHz give exactly the value at the nearest end, and at 20 Hz
// the 6 dB low shelf is within 0.1 dB of its full gain.
TEST (ToneCurveDb, FrequenciesClampToTheAudibleRange)
{
    EngineParameters params;
    params.warmth = 100.0f;
    params.lowGain = 6.0f;
    params.highGain = -5.0f;
    params.air = 60.0f;

    EXPECT_EQ (SoundEngine::toneCurveDb (params, 10.0f), SoundEngine::toneCurveDb (params, 20.0f));
    EXPECT_EQ (SoundEngine::toneCurveDb (params, 30000.0f), SoundEngine::toneCurveDb (params, 20000.0f));
    EXPECT_NEAR (SoundEngine::toneCurveDb (params, 20.0f), 6.0f, 0.1f);
}

// Tone tilts the two shelves in opposite directions, and air adds its own high shelf on top.
TEST (ToneCurveDb, ShelvesTiltWithTone)
{
    EngineParameters params;
    params.warmth = 100.0f;
    params.midGain = 0.0f;
    params.tone = 100.0f; // +6 dB at the top, -6 dB at the bottom
    EXPECT_NEAR (SoundEngine::toneCurveDb (params, 20.0f), -6.0f, 0.1f);
    EXPECT_NEAR (SoundEngine::toneCurveDb (params, 20000.0f), 6.0f, 0.2f);

    params.tone = 0.0f;
    params.air = 100.0f; // 9 dB air shelf
    EXPECT_NEAR (SoundEngine::toneCurveDb (params, 20000.0f), 9.0f, 0.3f);
    EXPECT_NEAR (SoundEngine::toneCurveDb (params, 8000.0f), 4.5f, 0.2f); // a shelf is half way at its corner
}

// Each of the eight fields in turn takes each wild value while the rest keep their defaults with
// warmth 100, and every frequency, NaN and infinite ones included, must still give a finite dB
// value.
TEST (ToneCurveDb, NeverReturnsANonFiniteValue)
{
    const float wild[] = { floatNaN, floatInfinity, -floatInfinity, 1.0e30f, -1.0e30f, 0.0f, -50.0f };

    for (float value : wild)
    {
        for (int member = 0; member < 8; ++member)
        {
            EngineParameters params;
            params.warmth = 100.0f;
            float* fields[] = { &params.tone,    &params.lowGain, &params.midGain, &params.midFreq,
                                &params.highGain, &params.air,     &params.airFreq, &params.warmth };
            *fields[member] = value;

            for (float f : { floatNaN, floatInfinity, -floatInfinity, 20.0f, 1000.0f, 1.0e9f })
                EXPECT_TRUE (std::isfinite (SoundEngine::toneCurveDb (params, f)))
                    << "member " << member << " value " << value << " frequency " << f;
        }
    }
}

// For every character and drive, an input of 0 maps to 0, and inputs beyond plus or minus 1 are
// clamped first, so 5 gives exactly what 1 gives.
TEST (DriveTransfer, ZeroStaysZeroAndInputIsClamped)
{
    for (int character = 0; character < 3; ++character)
        for (float drive : { 0.0f, 35.0f, 100.0f })
        {
            EngineParameters params;
            params.character = character;
            params.drive = drive;
            params.warmth = 100.0f;
            EXPECT_NEAR (SoundEngine::driveTransfer (params, 0.0f), 0.0f, 1.0e-7f);
            EXPECT_EQ (SoundEngine::driveTransfer (params, 5.0f), SoundEngine::driveTransfer (params, 1.0f));
            EXPECT_EQ (SoundEngine::driveTransfer (params, -5.0f), SoundEngine::driveTransfer (params, -1.0f));
        }
}

// Drive 0 or warmth 0 each leave the transfer as a plain clamp: 0.5 stays 0.5 and 3 becomes
// exactly 1.
TEST (DriveTransfer, DriveZeroOrWarmthZeroIsTheClampedIdentity)
{
    EngineParameters noDrive;
    noDrive.drive = 0.0f;
    noDrive.warmth = 100.0f;

    EngineParameters noWarmth;
    noWarmth.drive = 100.0f;
    noWarmth.warmth = 0.0f;

    for (const auto& params : { noDrive, noWarmth })
    {
        EXPECT_EQ (SoundEngine::driveTransfer (params, 0.5f), 0.5f);
        EXPECT_EQ (SoundEngine::driveTransfer (params, -0.25f), -0.25f);
        EXPECT_EQ (SoundEngine::driveTransfer (params, 3.0f), 1.0f);
        EXPECT_EQ (SoundEngine::driveTransfer (params, -3.0f), -1.0f);
    }
}

// At full drive and warmth, every character must rise steadily with its input, bend its two halves
// differently and pull full scale below 0.5.
TEST (DriveTransfer, MonotonicAsymmetricAndNormalisedForEveryCharacter)
{
    for (int character = 0; character < 3; ++character)
    {
        EngineParameters params;
        params.character = character;
        params.drive = 100.0f;
        params.warmth = 100.0f;

        float previous = SoundEngine::driveTransfer (params, -1.0f);
        for (int step = 1; step <= 400; ++step)
        {
            // x runs from -0.995 to 1.0 in steps of 0.005; the 1.0e-6 slack allows for rounding
            // where the curve is nearly flat.
            const float x = -1.0f + static_cast<float> (step) / 200.0f;
            const float y = SoundEngine::driveTransfer (params, x);
            EXPECT_GE (y, previous - 1.0e-6f) << "character " << character << " x " << x; // flat tanh rounds
            previous = y;
        }

        // The bias bends the two half waves differently.
        EXPECT_GT (std::abs (SoundEngine::driveTransfer (params, 0.5f) + SoundEngine::driveTransfer (params, -0.5f)), 1.0e-4f)
            << character;

        // Full scale is squeezed far below itself at full drive.
        EXPECT_LT (SoundEngine::driveTransfer (params, 1.0f), 0.5f) << character;
    }
}

// Drives that are NaN, infinite, negative or above range, and characters -4 and 9, must still give
// finite output for every input, including NaN and infinite ones.
TEST (DriveTransfer, WildRecordsAndInputsStayFinite)
{
    for (float drive : { floatNaN, floatInfinity, -floatInfinity, -20.0f, 500.0f })
        for (int character : { -4, 0, 9 })
        {
            EngineParameters params;
            params.drive = drive;
            params.character = character;
            params.warmth = 100.0f;
            for (float x : { floatNaN, floatInfinity, -floatInfinity, 0.3f })
                EXPECT_TRUE (std::isfinite (SoundEngine::driveTransfer (params, x)));
        }

    // A drive that is not finite or below zero counts as 0: the clamped identity.
    EngineParameters params;
    // A NaN drive is treated as drive 0, so 0.4 must come back exactly 0.4.
    params.drive = floatNaN;
    params.warmth = 100.0f;
    EXPECT_EQ (SoundEngine::driveTransfer (params, 0.4f), 0.4f);
}
} // namespace
