/*
 * Checks the pure helpers behind the multiband and clarity pages: the per-band gain readout, the
 * air shelf, the notch bells and the curve points built from both. Each test feeds fixed values
 * through a helper and compares the result with figures worked out by hand, so no component or
 * processor is created. The curve test reads its expected notch sum back through
 * clarityNotchCutDb, which ties the curve to that helper rather than to fixed numbers.
 */
#include "ClarityPage.h"
#include "MultibandPage.h"
#include "Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (MultibandPage, BandGainTextArrowAndColour)
{
    // Each case gives the raw gain, the gain shown after limiting to ±18 dB, the direction,
    // whether an arrow is drawn, the accent colour, the text colour before its alpha, and the
    // readout. The arrow and accent text appear at 0.06 dB but not at a magnitude of 0.05 dB. At
    // zero or above the accent is sage and below zero it is amber. Without an arrow the text falls
    // back to paper.
    struct Case { float gain; float shown; bool upward; bool arrow; juce::Colour colour; juce::Colour text; const char* readout; };
    const Case cases[] = {
        { 2.0f, 2.0f, true, true, sage, sage, "+2.0 dB" },
        { -1.5f, -1.5f, false, true, amber, amber, "-1.5 dB" },
        { 0.04f, 0.04f, true, false, sage, paper, "0.0 dB" },
        { -0.03f, -0.03f, false, false, amber, paper, "0.0 dB" },
        { -0.05f, -0.05f, false, false, amber, paper, "-0.1 dB" },   // JUCE rounds -0.05 to one decimal as -0.1
        { 0.0f, 0.0f, true, false, sage, paper, "0.0 dB" },
        { 0.06f, 0.06f, true, true, sage, sage, "+0.1 dB" },
        { 25.0f, 18.0f, true, true, sage, sage, "+18.0 dB" },
        { -40.0f, -18.0f, false, true, amber, amber, "-18.0 dB" },
    };

    for (const auto& c : cases)
    {
        const auto view = bandGainViewFor (c.gain);
        EXPECT_FLOAT_EQ (view.gainDb, c.shown) << c.gain;
        EXPECT_EQ (view.upward, c.upward) << c.gain;
        EXPECT_EQ (view.arrow, c.arrow) << c.gain;
        EXPECT_EQ (view.colour, c.colour) << c.gain;
        // The text colour carries 0.85 alpha in every case, whichever base colour is chosen.
        EXPECT_EQ (view.textColour, c.text.withAlpha (0.85f)) << c.gain;
        EXPECT_EQ (view.text, c.readout) << c.gain;
    }
}

namespace
{
// Only warmth, air and the air frequency are set for the air shelf; every other setting keeps its
// default.
EngineParameters airSettings (float warmth, float air, float airFrequency)
{
    EngineParameters settings;
    settings.warmth = warmth;
    settings.air = air;
    settings.airFreq = airFrequency;
    return settings;
}

NotchReadings notches (std::array<float, 5> cuts, std::array<float, 5> frequencies)
{
    return { cuts, frequencies };
}
} // namespace

TEST (ClarityPage, AirRisesSmoothlyOverTwoOctavesAboveItsFrequency)
{
    // Full warmth and air: G = 9 dB.
    const auto full = airSettings (100.0f, 100.0f, 4000.0f);

    struct Case { float frequency, db; };
    // The rise spans two octaves, 4 kHz to 16 kHz here. At 8 kHz t = 0.5, which gives half of 9
    // dB. At 5656.854 Hz, half an octave up, t = 0.25, so the level is 0.0625 × 2.5 = 0.15625 of 9
    // dB. At and below 4 kHz the level is 0, and above 16 kHz it stays at 9 dB.
    for (const auto& c : { Case { 3999.0f, 0.0f }, { 4000.0f, 0.0f }, { 8000.0f, 4.5f }, { 16000.0f, 9.0f },
                           { 20000.0f, 9.0f }, { 5656.854f, 9.0f * 0.15625f } })   // t = 0.25: t^2 (3 - 2t)
        EXPECT_NEAR (clarityAirDb (full, c.frequency), c.db, 1.0e-3f) << c.frequency;

    // Warmth 50: amount 1 - 0.25 = 0.75; warmth 0 or air 0 give no air at all.
    EXPECT_NEAR (clarityAirDb (airSettings (50.0f, 100.0f, 4000.0f), 16000.0f), 6.75f, 1.0e-4f);
    EXPECT_EQ (clarityAirDb (airSettings (0.0f, 100.0f, 4000.0f), 16000.0f), 0.0f);
    EXPECT_EQ (clarityAirDb (airSettings (100.0f, 0.0f, 4000.0f), 16000.0f), 0.0f);
    // A frequency that is no number gives no air, not NaN.
    EXPECT_EQ (clarityAirDb (airSettings (100.0f, 100.0f, std::numeric_limits<float>::quiet_NaN()), 16000.0f), 0.0f);
}

TEST (ClarityPage, NotchBellsAndTheCurveTheyShape)
{
    // The third notch, at 99 Hz, lies below 100 Hz and is ignored, and the last two have zero
    // depth.
    const auto two = notches ({ 6.0f, 3.0f, 9.0f, 0.0f, 0.0f }, { 2000.0f, 8000.0f, 99.0f, 0.0f, 0.0f });

    // A bell of exp(-octaves^2 / 0.32) per notch at or above 100 Hz.
    EXPECT_NEAR (clarityNotchCutDb (two, 2000.0f), 6.0f + 3.0f * std::exp (-4.0f / 0.32f), 1.0e-4f);
    // 4 kHz is one octave from both the 2 kHz notch and the 8 kHz notch, so each bell adds exp(-1
    // / 0.32) of its depth.
    EXPECT_NEAR (clarityNotchCutDb (two, 4000.0f), 6.0f * std::exp (-1.0f / 0.32f) + 3.0f * std::exp (-1.0f / 0.32f), 1.0e-4f);
    EXPECT_NEAR (clarityNotchCutDb (notches ({ 9.0f, 0, 0, 0, 0 }, { 99.0f, 0, 0, 0, 0 }), 500.0f), 0.0f, 1.0e-6f)
        << "a notch below 100 Hz adds nothing";

    // With warmth 0 the curve is the negative sum of the bells alone, 500 Hz to 16 kHz across
    // the area, +-12 dB over its height.
    const juce::Rectangle<float> area (10.0f, 20.0f, 640.0f, 240.0f);
    const auto points = clarityCurvePoints (airSettings (0.0f, 100.0f, 3000.0f), two, area);
    // 500 Hz to 16 kHz is five octaves split into 64 steps, which gives 65 points. 640 px / 64 =
    // 10 px a step, so point 16 lands at 10 + 160 = 170.
    ASSERT_EQ (points.size(), 65u);
    EXPECT_FLOAT_EQ (points.front().x, 10.0f);
    EXPECT_NEAR (points.back().x, 650.0f, 1.0e-3f);
    EXPECT_NEAR (points[16].x, 170.0f, 1.0e-3f) << "even steps of 5/64 octave";

    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto f = 500.0f * std::pow (32.0f, (float) i / 64.0f);
        // The centre line is at 20 + 240 / 2 = 140. A cut moves the point down by its share of 24
        // dB across 240 px; for example, 6 dB moves it 60 px.
        EXPECT_NEAR (points[i].y, 140.0f + clarityNotchCutDb (two, f) / 24.0f * 240.0f, 1.0e-3f) << f;
    }

    // Deep cuts and strong air are clamped to the area.
    const auto deep = clarityCurvePoints (airSettings (0.0f, 0.0f, 3000.0f), notches ({ 40.0f, 0, 0, 0, 0 }, { 2000.0f, 0, 0, 0, 0 }), area);
    // Point 26 is 500 × 2^(130/64) ≈ 2044 Hz. A 40 dB cut there would fall far below the area, so
    // y is held at the bottom edge, 20 + 240 = 260.
    EXPECT_FLOAT_EQ (deep[26].y, 260.0f) << "2044 Hz, next to the notch";
    const auto bright = clarityCurvePoints (airSettings (100.0f, 100.0f, 3000.0f), notches ({}, {}), area);
    // 16 kHz is more than two octaves above 3 kHz, so the full 9 dB of air lifts the end to 140 −
    // 90 = 50. At 500 Hz, below the air frequency, the curve stays on the centre line.
    EXPECT_NEAR (bright.back().y, 140.0f - 9.0f / 24.0f * 240.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (bright.front().y, 140.0f);
}
