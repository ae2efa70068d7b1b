/*
 * Checks the stereo page's drawing and readout helpers: the goniometer point mapping, the hiss dot
 * count and its random seed, the width arc angle, the wow wave amplitude and two readout strings.
 * Each helper is a free function on plain values, so each test is a table of inputs and expected
 * outputs. The tables include NaN, infinite and out-of-range inputs.
 */
#include "StereoPage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (StereoPage, GoniometerMapsSideAcrossAndMidUpward)
{
    const juce::Point<float> centre (100.0f, 80.0f);
    constexpr float gw = 150.0f, h = 160.0f;
    // The same scale applies to both axes. The tests need only its value, which is checked at the
    // end against the full-scale mono height.
    constexpr float k = 0.509112f * 0.62f;

    struct Case { float left, right; juce::Point<float> expected; };
    // The cases fit x = centre.x + k · gw · (left − right) and y = centre.y − k · h · (left +
    // right). The side signal spreads across and the mid signal rises upward, because screen y
    // grows downward.
    const Case cases[] = {
        { 0.0f, 0.0f, centre },                                             // silence collapses onto the centre
        { 1.0f, 1.0f, { 100.0f, 80.0f - 2.0f * k * h } },                   // full-scale mono: about 0.63 h up
        { 0.5f, 0.5f, { 100.0f, 80.0f - k * h } },                          // equal samples stay on the vertical
        { 0.5f, -0.5f, { 100.0f + k * gw, 80.0f } },                        // opposite samples on the horizontal
        { -0.5f, 0.5f, { 100.0f - k * gw, 80.0f } },
        { 1.0f, 0.0f, { 100.0f + k * gw, 80.0f - k * h } },
    };

    for (const auto& c : cases)
    {
        const auto point = goniometerPoint (c.left, c.right, centre, gw, h);
        EXPECT_NEAR (point.x, c.expected.x, 1.0e-3f) << c.left << " " << c.right;
        EXPECT_NEAR (point.y, c.expected.y, 1.0e-3f) << c.left << " " << c.right;
    }

    EXPECT_NEAR (2.0f * k, 0.6313f, 1.0e-4f);
}

TEST (StereoPage, HissDotCountAndSeed)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();

    struct CountCase { float noise; int dots; };
    // The count is held between 1 and 60. Negative noise and NaN give one dot, while 98.4, 100,
    // 1000 and infinity all give 60.
    for (const auto& c : { CountCase { 0.0f, 1 }, { 3.0f, 2 }, { 50.0f, 31 }, { 98.4f, 60 }, { 100.0f, 60 },
                           { 1000.0f, 60 }, { -5.0f, 1 }, { nan, 1 }, { std::numeric_limits<float>::infinity(), 60 } })
        EXPECT_EQ (hissDotCount (c.noise), c.dots) << c.noise;

    // (round (10 t) x 0x9E3779B1 modulo 2^32) XOR 0x9E3779B9, halves away from zero.
    struct SeedCase { double time; juce::uint32 seed; };
    // 0.06, 0.1 and 0.14 all round to 1 once scaled by ten, so they share one seed. NaN gives the
    // same seed as time 0.
    for (const auto& c : { SeedCase { 0.0, 0x9E3779B9u }, { 0.1, 0x00000008u }, { 0.14, 0x00000008u }, { 0.06, 0x00000008u },
                           { 0.25, 0x449114AAu }, { -0.25, 0xBB6EEB54u }, { 1234.5, 0x3F1C31D0u },
                           { 1.0e9, 0x28CBDDB9u }, { (double) nan, 0x9E3779B9u } })
        EXPECT_EQ (hissSeed (c.time), c.seed) << c.time;
}

TEST (StereoPage, WidthArcsWaveAndReadouts)
{
    struct ArcCase { float width, halfAngle; };
    // The half angle rises linearly from 0.175 at width 0 to 0.6 at width 150; for example, 75
    // gives 0.175 + 0.425 / 2 = 0.3875. Above 150 it stays at 0.6. Negative widths and NaN keep
    // the minimum.
    for (const auto& c : { ArcCase { 0.0f, 0.175f }, { 150.0f, 0.6f }, { 300.0f, 0.6f }, { 75.0f, 0.3875f },
                           { -10.0f, 0.175f }, { std::numeric_limits<float>::quiet_NaN(), 0.175f } })
        EXPECT_NEAR (widthArcHalfAngle (c.width), c.halfAngle, 1.0e-6f) << c.width;

    struct WaveCase { bool motion; float amount, amplitude; };
    // With motion off or the amount at zero, the wave keeps its 1.6 base. An amount of 50 gives
    // 9.1 and 100 gives 16.6. An amount of 0.001 still reads as the base within 1e-5.
    for (const auto& c : { WaveCase { false, 50.0f, 1.6f }, { true, 0.001f, 1.6f }, { true, 0.0f, 1.6f },
                           { true, 50.0f, 9.1f }, { true, 100.0f, 16.6f } })
    {
        EngineParameters settings;
        settings.motion = c.motion;
        settings.motionAmount = c.amount;
        EXPECT_NEAR (wowWaveAmplitude (settings), c.amplitude, 1.0e-5f) << c.motion << " " << c.amount;
    }

    EXPECT_EQ (widthReadoutText (108.0f), "108%");
    // The width readout rounds to a whole percent, so 99.5 shows as 100%.
    EXPECT_EQ (widthReadoutText (99.5f), "100%");
    EXPECT_EQ (widthReadoutText (0.4f), "0%");
    EXPECT_EQ (ceilingReadoutText (-1.0f), "CEIL -1.0");
    // The ceiling readout has one decimal: −12.25 shows as −12.2, and −0.04 shows as 0.0 without a
    // minus sign.
    EXPECT_EQ (ceilingReadoutText (-12.25f), "CEIL -12.2");
    EXPECT_EQ (ceilingReadoutText (-0.04f), "CEIL 0.0");
}
