// The oversampled saturation residual heard through the whole engine: neutrality,
// harmonics per character, aliasing, dry/residual alignment, drive focus, air and
// the DC block.

#include "EngineTestSupport.h"
#include "SoundEngine.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>

using namespace enginetest;

namespace
{
constexpr double rate = defaultSampleRate;
constexpr int oneSecond = 48000;

struct Processed
{
    juce::AudioBuffer<float> output;
    int latency = 0;
};

Processed run (const EngineParameters& params, const juce::AudioBuffer<float>& input, int hostBlock = defaultMaxBlockSize)
{
    auto engine = std::make_unique<SoundEngine>();
    prepareEngine (*engine, params);
    Processed result;
    result.output = processedCopy (*engine, input, params, hostBlock);
    result.latency = engine->latencySamples;
    return result;
}

EngineParameters driven (float drive, int character)
{
    auto params = neutralParameters();
    params.drive = drive;
    params.character = character;
    return params;
}

// Level of harmonic n of a 1 kHz tone over the last half second of the output.
double harmonicDb (const juce::AudioBuffer<float>& output, int harmonic, int channel = 0)
{
    const int length = wholePeriodLength (1000.0, rate, oneSecond / 2);
    return toneLevelDb (output, channel, output.getNumSamples() - length, length, 1000.0 * harmonic);
}
} // namespace

TEST (Saturation, NeutralSettingsPassTheDelayedInput)
{
    struct Case
    {
        const char* name;
        float warmth, drive, air;
        float tolerance;
    };
    const Case cases[] = {
        { "warmth 0 silences the residual whatever the drive and air", 0.0f, 100.0f, 100.0f, 0.0f },
        { "drive 0 and air 0 leave nothing to add", 100.0f, 0.0f, 0.0f, 1.0e-6f },
    };

    auto input = makeNoise (0.5f, oneSecond, 7);
    input.addFrom (0, 0, makeSine (440.0, 0.3f, oneSecond), 0, 0, oneSecond);

    for (const auto& c : cases)
    {
        auto params = neutralParameters();
        params.warmth = c.warmth;
        params.drive = c.drive;
        params.air = c.air;

        const auto result = run (params, input);
        EXPECT_LE (maxDeviationFromDelayed (result.output, input, result.latency), c.tolerance) << c.name;
    }
}

TEST (Saturation, DriveAddsOddHarmonicsAndDriveZeroAddsNone)
{
    const auto tone = makeSine (1000.0, 0.2512f, oneSecond); // -12 dBFS

    for (int character = 0; character < characterCount; ++character)
    {
        const auto full = run (driven (100.0f, character), tone);
        EXPECT_GT (harmonicDb (full.output, 3), -30.0) << characterNames[character];

        const auto clean = run (driven (0.0f, character), tone);
        for (int harmonic : { 2, 3, 4, 5 })
            EXPECT_LT (harmonicDb (clean.output, harmonic), -120.0) << characterNames[character] << " harmonic " << harmonic;
    }
}

TEST (Saturation, EvenHarmonicFollowsTheCharacterBias)
{
    const auto tone = makeSine (1000.0, 0.2512f, oneSecond);

    for (float drive : { 35.0f, 100.0f })
    {
        const double velvet = harmonicDb (run (driven (drive, codeOf (Character::Velvet)), tone).output, 2);
        const double amber = harmonicDb (run (driven (drive, codeOf (Character::Amber)), tone).output, 2);
        const double haze = harmonicDb (run (driven (drive, codeOf (Character::Haze)), tone).output, 2);

        EXPECT_GT (amber, velvet + 2.0) << "drive " << drive;
        EXPECT_GT (velvet, haze + 2.0) << "drive " << drive;
        EXPECT_GT (haze, -90.0) << "even a small bias leaves a second harmonic, drive " << drive;
    }
}

TEST (Saturation, WarmthScalesTheResidual)
{
    // warmth 50 gives the amount 0.75: the added harmonic drops by 20 log10(0.75).
    const auto tone = makeSine (1000.0, 0.2512f, oneSecond);
    auto params = driven (100.0f, codeOf (Character::Velvet));

    const double full = harmonicDb (run (params, tone).output, 3);
    params.warmth = 50.0f;
    const double scaled = harmonicDb (run (params, tone).output, 3);

    EXPECT_NEAR (scaled - full, 20.0 * std::log10 (0.75), 0.01);
}

TEST (Saturation, SmallSignalGainFollowsVoicingDriveAndNormaliser)
{
    // For small signals the curve is linear with the slope of its normaliser, so the residual
    // adds (normaliser - 1) x share of the voiced input: a gain that depends on the
    // character's drive factor and tilt, the drive and the warmth amount.
    struct Case
    {
        int character;
        float drive, warmth;
    };
    const Case cases[] = {
        { codeOf (Character::Velvet), 100.0f, 100.0f },
        { codeOf (Character::Amber), 35.0f, 100.0f },
        { codeOf (Character::Haze), 60.0f, 100.0f },
        { codeOf (Character::Velvet), 20.0f, 50.0f },
    };
    struct Voicing
    {
        double factor, lowWeight, highWeight;
    };
    const Voicing voicings[] = { { 5.0, 0.55, 0.45 }, { 6.0, 0.25, 0.85 }, { 4.0, 0.9, 0.2 } };

    const double oversampledRate = 8.0 * rate;
    const auto onePole = [oversampledRate] (double corner, std::complex<double> zInverse) {
        const double c = 1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * corner / oversampledRate);
        return c / (1.0 - (1.0 - c) * zInverse);
    };

    for (const auto& c : cases)
    {
        auto params = driven (c.drive, c.character);
        params.warmth = c.warmth;
        const auto& voicing = voicings[c.character];
        const double gain = fromDb (c.drive * 0.18) * voicing.factor;
        const double normaliser = (gain / 4.0) / std::tanh (gain / 4.0);
        const double share = std::min (c.drive * 0.02, 1.0);
        const double w = c.warmth / 100.0;
        const double amount = 1.0 - (1.0 - w) * (1.0 - w);

        for (double frequency : { 100.0, 1000.0, 8000.0 })
        {
            const auto zInverse = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequency / oversampledRate);
            const auto low = onePole (210.0, zInverse);
            const auto high = 1.0 - onePole (4200.0, zInverse);
            const auto voiced = 1.0 - low - high + voicing.lowWeight * low + voicing.highWeight * high;
            const auto dcBlock = 1.0 - onePole (5.0, zInverse);
            const double expectedDb = toDb (std::abs (1.0 + amount * (normaliser - 1.0) * share * voiced * dcBlock));

            const auto input = makeSine (frequency, 0.001f, oneSecond / 2);
            const auto result = run (params, input);
            const int length = wholePeriodLength (frequency, rate, oneSecond / 4);
            const double measuredDb = toneLevelDb (result.output, 0, oneSecond / 2 - length, length, frequency) - toDb (0.001);

            // The oversampler's fractional-delay compensation shifts the residual's phase a
            // little at high frequencies.
            const double tolerance = frequency > 4000.0 ? 0.1 : 0.02;
            EXPECT_NEAR (measuredDb, expectedDb, tolerance) << characterNames[c.character] << " drive " << c.drive
                                                       << " warmth " << c.warmth << " at " << frequency << " Hz";
        }
    }
}

TEST (Saturation, HarmonicsAboveNyquistDoNotAlias)
{
    // 15 kHz at -6 dBFS: its third harmonic (45 kHz) would fold to 3 kHz at 48 kHz.
    // Amber at full drive clips so hard that its 51st harmonic (765 kHz) folds to 3 kHz
    // inside the eight-times rate itself (about -60 dBFS); it is checked at half drive.
    struct Case
    {
        int character;
        float drive;
    };
    const Case cases[] = {
        { codeOf (Character::Velvet), 100.0f },
        { codeOf (Character::Haze), 100.0f },
        { codeOf (Character::Amber), 50.0f },
    };

    const auto tone = makeSine (15000.0, 0.5012f, oneSecond);

    for (const auto& c : cases)
    {
        const auto result = run (driven (c.drive, c.character), tone);
        const int length = wholePeriodLength (3000.0, rate, oneSecond / 2);
        const int start = result.output.getNumSamples() - length;

        EXPECT_GT (toneLevelDb (result.output, 0, start, length, 15000.0), -12.0) << characterNames[c.character];
        EXPECT_LT (toneLevelDb (result.output, 0, start, length, 3000.0), -80.0) << characterNames[c.character];
    }
}

TEST (Saturation, ImpulsePeaksAtTheReportedLatencyWithoutPreEcho)
{
    for (float amplitude : { 0.25f, 0.5f, 1.0f })
    {
        constexpr int position = 1000;
        const auto impulse = makeImpulse (amplitude, position, 8192);
        const auto result = run (driven (100.0f, codeOf (Character::Amber)), impulse);

        int peakIndex = 0;
        for (int n = 0; n < result.output.getNumSamples(); ++n)
            if (std::abs (result.output.getSample (0, n)) > std::abs (result.output.getSample (0, peakIndex)))
                peakIndex = n;

        EXPECT_EQ (peakIndex, position + result.latency) << "amplitude " << amplitude;

        // A dry path out of step with the residual would show up as a separate copy of the impulse.
        const float peak = std::abs (result.output.getSample (0, peakIndex));
        EXPECT_LT (peakLevel (result.output, 0, 0, peakIndex - 1), 0.5f * peak) << "amplitude " << amplitude;
        EXPECT_EQ (peakLevel (result.output, 0, 0, position), 0.0f) << "nothing before the input arrives";
    }
}

TEST (Saturation, DriveFocusFollowsTransients)
{
    // A square wave of constant magnitude has no transients once the detectors settle:
    // focus -100 confines the drive to transients (so none is left), +100 to the parts
    // between them (all of it).
    const auto square = makeSquare (100.0, 0.5f, oneSecond);
    auto params = driven (100.0f, codeOf (Character::Velvet));
    const int settled = oneSecond / 2;

    const auto plain = run (params, square);
    EXPECT_GT (maxDeviationFromDelayed (plain.output, square, plain.latency, settled), 0.05f);

    params.driveFocus = 100.0f;
    const auto between = run (params, square);
    float worst = 0.0f;
    for (int n = settled; n < oneSecond; ++n)
        worst = std::max (worst, std::abs (between.output.getSample (0, n) - plain.output.getSample (0, n)));
    EXPECT_LT (worst, 1.0e-4f);

    params.driveFocus = -100.0f;
    const auto transientsOnly = run (params, square);
    EXPECT_LT (maxDeviationFromDelayed (transientsOnly.output, square, transientsOnly.latency, settled), 1.0e-4f);
}

TEST (Saturation, AirExciterAddsHarmonicsOnlyAboveItsFrequency)
{
    auto params = neutralParameters();
    params.air = 100.0f;
    params.airFreq = 3000.0f;

    // A 5 kHz tone lies above the air split and gains a third harmonic at 15 kHz ...
    const auto bright = run (params, makeSine (5000.0, 0.5f, oneSecond));
    const int length = wholePeriodLength (5000.0, rate, oneSecond / 2);
    const int start = oneSecond - length;
    EXPECT_GT (toneLevelDb (bright.output, 0, start, length, 15000.0), -60.0);

    // ... while a 100 Hz tone far below it stays almost clean.
    const auto low = run (params, makeSine (100.0, 0.5f, oneSecond));
    const int lowLength = wholePeriodLength (100.0, rate, oneSecond / 2);
    EXPECT_LT (toneLevelDb (low.output, 0, oneSecond - lowLength, lowLength, 300.0), -90.0);
}

TEST (Saturation, DcBlockRemovesTheConstantPartOfTheResidual)
{
    // Full drive bends a constant, but the residual's DC is blocked: the output settles
    // back to the input.
    const auto constant = makeConstant (0.4f, 4 * oneSecond);
    const auto result = run (driven (100.0f, codeOf (Character::Amber)), constant);

    EXPECT_NEAR (meanLevel (result.output, 0, 3 * oneSecond, oneSecond), 0.4, 1.0e-4);
    EXPECT_NEAR (meanLevel (result.output, 1, 3 * oneSecond, oneSecond), 0.4, 1.0e-4);
}

TEST (Saturation, MonoBufferSaturatesLikeEitherStereoSide)
{
    const auto stereo = makeSine (1000.0, 0.2512f, oneSecond / 2, rate, 2);
    const auto mono = makeSine (1000.0, 0.2512f, oneSecond / 2, rate, 1);
    const auto params = driven (80.0f, codeOf (Character::Haze));

    const auto stereoResult = run (params, stereo);
    const auto monoResult = run (params, mono);

    // Compares the mono channel with the stereo left side, sample for sample.
    EXPECT_EQ (maxDeviationFromDelayed (monoResult.output, stereoResult.output, 0), 0.0f);
}
