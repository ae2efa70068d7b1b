#include "CompPage.h"
#include "DrivePage.h"
#include "SoundEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
EngineParameters withDrive (float drive, float warmth, int character)
{
    EngineParameters settings;
    settings.drive = drive;
    settings.warmth = warmth;
    settings.character = character;
    return settings;
}
} // namespace

TEST (DrivePage, TransferSpanAndOutputScale)
{
    // Without drive (or warmth) the transfer is the identity: the search stops at
    // 100^(59/60) x 0.01, about 0.93, so the span is the whole input range and the scale 1.
    for (const auto& settings : { withDrive (0.0f, 100.0f, 1), withDrive (100.0f, 0.0f, 1) })
    {
        const auto view = transferViewFor (settings);
        EXPECT_FLOAT_EQ (view.span, 1.0f);
        EXPECT_NEAR (view.outputScale, 1.0f, 1.0e-6f);
        EXPECT_EQ (spanReadoutText (view.span), "IN 0 dB");
    }

    // More saturation bends the curve at lower inputs: the span shrinks, never below 0.06, and
    // the scale always fits the larger end of the curve to the view.
    float previousSpan = 2.0f;
    for (float drive : { 20.0f, 50.0f, 80.0f, 100.0f })
    {
        const auto settings = withDrive (drive, 100.0f, codeOf (Character::Amber));
        const auto view = transferViewFor (settings);
        EXPECT_LT (view.span, previousSpan) << drive;
        EXPECT_GE (view.span, 0.06f) << drive;
        previousSpan = view.span;

        const auto ends = std::max (std::abs (SoundEngine::driveTransfer (settings, view.span)),
                                    std::abs (SoundEngine::driveTransfer (settings, -view.span)));
        EXPECT_NEAR (view.outputScale * ends, 1.0f, 1.0e-5f) << drive;
    }

    // The span is 1.7 times the first of 61 log-spaced inputs reaching 92 % of full-scale output.
    const auto settings = withDrive (60.0f, 70.0f, codeOf (Character::Velvet));
    const auto reference = std::abs (SoundEngine::driveTransfer (settings, 1.0f));
    float knee = 1.0f;
    for (int i = 0; i <= 60; ++i)
    {
        const auto o = std::pow (100.0f, (float) i / 60.0f) * 0.01f;
        if (std::abs (SoundEngine::driveTransfer (settings, o)) >= 0.92f * reference) { knee = o; break; }
    }
    EXPECT_FLOAT_EQ (transferViewFor (settings).span, std::clamp (1.7f * knee, 0.06f, 1.0f));
}

TEST (DrivePage, SpanReadout)
{
    struct Case { float span; const char* text; };
    for (const auto& c : { Case { 1.0f, "IN 0 dB" }, { 0.5f, "IN -6 dB" }, { 0.06f, "IN -24 dB" },
                           { 0.25f, "IN -12 dB" }, { 0.0f, "IN -100 dB" }, { -1.0f, "IN -100 dB" } })
        EXPECT_EQ (spanReadoutText (c.span), c.text) << c.span;
}

TEST (CompPage, StaticLawWithMakeupScaledByTheAmount)
{
    EngineParameters settings;
    settings.threshold = -18.0f;
    settings.ratio = 2.0f;
    settings.makeup = 6.0f;

    struct Case { float compression, ratio, input, output; };
    const Case cases[] = {
        { 50.0f, 2.0f, -30.0f, -27.0f },   // below the threshold: unchanged plus half the makeup
        { 50.0f, 2.0f, -10.0f, -11.0f },   // -18 + 8 / 2 + 3
        { 50.0f, 2.0f, 0.0f, -6.0f },
        { 0.0f, 2.0f, -10.0f, -14.0f },    // no makeup shown at amount 0, but the curve still bends
        { 0.0f, 4.0f, -2.0f, -14.0f },
        { 100.0f, 0.5f, -10.0f, -4.0f },   // a ratio below 1 counts as 1
        { 300.0f, 2.0f, 0.0f, -3.0f },     // the amount is clamped to 100 %
        { 0.0f, 2.0f, -70.0f, -60.0f },    // clamped to -60 ..
        { 100.0f, 1.0f, -2.0f, 0.0f },     // .. and to 0
    };

    for (const auto& c : cases)
    {
        settings.compression = c.compression;
        settings.ratio = c.ratio;
        EXPECT_NEAR (compressorLawFor (settings).outputFor (c.input), c.output, 1.0e-5f)
            << "amount " << c.compression << " ratio " << c.ratio << " in " << c.input;
    }

    settings.ratio = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (std::isfinite (compressorLawFor (settings).outputFor (-10.0f)));
}

TEST (CompPage, GainReductionReadout)
{
    struct Case { float reduction; const char* text; };
    for (const auto& c : { Case { 3.2f, "GR -3.2 dB" }, { 0.04f, "GR 0.0 dB" }, { 0.0f, "GR 0.0 dB" },
                           { -1.0f, "GR 0.0 dB" }, { 12.345f, "GR -12.3 dB" },
                           { std::numeric_limits<float>::quiet_NaN(), "GR 0.0 dB" } })
        EXPECT_EQ (gainReductionText (c.reduction), c.text) << c.reduction;
}

TEST (ScopeRing, IndexOfTheKthNewestPairStaysInTheRing)
{
    struct Case { std::uint32_t count; int k; std::uint32_t index; };
    for (const auto& c : { Case { 1u, 0, 0u }, { 5u, 3, 1u }, { 0u, 0, 1023u }, { 1024u, 0, 1023u }, { 1025u, 0, 0u },
                           { 2u, 5, 1020u }, { 0xFFFFFFFFu, 0, 1022u }, { 0u, 511, 512u }, { 300u, 511, 812u } })
        EXPECT_EQ (scopeRingIndex (c.count, c.k), c.index) << c.count << " " << c.k;
}
