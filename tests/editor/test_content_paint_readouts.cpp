/*
 * Checks the functions that turn parameter values and meter readings into the panel's words,
 * colours and bar positions, mostly as a table of cases run through one call each. The tables test
 * each boundary from both sides, and they feed NaN, negative and out-of-range inputs to fix what
 * each function falls back to. The last test paints one meter row into a RecordingCanvas. It then
 * checks that the recorded tick rectangle sits where meterRowReadout places it, which ties the
 * readout arithmetic to the drawing.
 */
#include "Palette.h"
#include "PanelPainter.h"
#include "PanelReadouts.h"
#include "RecordingContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

const juce::String dash (juce::CharPointer_UTF8 ("\xe2\x80\x94"));

// Writes a reading into every compressor, band and notch slot, so no case inherits values from the
// case before it; the array sizes match the three band and five notch slots that the loops fill.
void setMeters (MeterScopeData& meters, float compressorReduction, std::array<float, 3> bandGains,
                std::array<float, 5> notchCuts)
{
    meters.compressorReductionDb.store (compressorReduction);
    for (int i = 0; i < 3; ++i)
        meters.bandGainDb[i].store (bandGains[(size_t) i]);
    for (int i = 0; i < 5; ++i)
        meters.notchCutDb[i].store (notchCuts[(size_t) i]);
}
} // namespace

TEST (PanelReadouts, StatusLineByWarmthAndBypass)
{
    struct Case { float warmth; bool bypassed; const char* text; float alpha; };
    // Each threshold is tested from both sides: below 0.01 reads CLEAN, from 0.01 SOFTLY WARM,
    // from 0.4 IN THE OXIL and from 0.76 FULL OF COLOUR, all at alpha 0.75; bypass overrides any
    // warmth with BYPASSED at alpha 0.45.
    const Case cases[] = {
        { 0.0f, false, "CLEAN", 0.75f },         { 0.0099f, false, "CLEAN", 0.75f },
        { 0.01f, false, "SOFTLY WARM", 0.75f },  { 0.2f, false, "SOFTLY WARM", 0.75f },
        { 0.3999f, false, "SOFTLY WARM", 0.75f }, { 0.4f, false, "IN THE OXIL", 0.75f },
        { 0.5f, false, "IN THE OXIL", 0.75f },   { 0.7599f, false, "IN THE OXIL", 0.75f },
        { 0.76f, false, "FULL OF COLOUR", 0.75f }, { 0.9f, false, "FULL OF COLOUR", 0.75f },
        { 0.0f, true, "BYPASSED", 0.45f },       { 0.9f, true, "BYPASSED", 0.45f },
    };

    for (const auto& c : cases)
    {
        const auto status = warmthStatusLine (c.warmth, c.bypassed);
        EXPECT_EQ (status.text, c.text) << c.warmth << (c.bypassed ? " bypassed" : "");
        EXPECT_FLOAT_EQ (status.alpha, c.alpha) << c.warmth;
    }
}

TEST (PanelReadouts, HaloColourFollowsPaletteCharacterWarmthAndBypass)
{
    // Bypass: the halo is the accent itself, whatever warmth and character.
    const auto bypassed = panelToneFor (1.0f, 1.0f, 1.0f, 100.0);
    // The arguments are raw palette, raw character, raw bypass and the warmth knob on its 0 to 100
    // scale; tone.warmth comes back normalised, so a knob of 100 reads 1.0.
    EXPECT_FLOAT_EQ (bypassed.haloAmount, 0.0f);
    EXPECT_EQ (bypassed.halo, juce::Colour (0xffbeb990));
    EXPECT_EQ (bypassed.accent, juce::Colour (0xffbeb990));
    EXPECT_FLOAT_EQ (bypassed.warmth, 1.0f) << "the status line still reads the knob";

    // Amber pulls 0.88 of the way toward amber at full warmth, Velvet and Haze 0.58.
    struct Case { float character; float pull; };
    // Only a character of exactly 1 gets the 0.88 pull; 0, 2, 7 and NaN all get 0.58.
    for (const auto& c : { Case { 0.0f, 0.58f }, { 1.0f, 0.88f }, { 2.0f, 0.58f }, { 7.0f, 0.58f }, { notANumber, 0.58f } })
    {
        const auto tone = panelToneFor (0.0f, c.character, 0.0f, 100.0);
        EXPECT_EQ (tone.halo, sage.interpolatedWith (amber, c.pull)) << c.character;
    }

    // The pull scales with the knob, so Amber's 0.88 at a knob of 50 becomes 0.44, and a knob of 0
    // leaves the halo at sage.
    EXPECT_EQ (panelToneFor (0.0f, 1.0f, 0.0f, 50.0).halo, sage.interpolatedWith (amber, 0.44f));
    EXPECT_EQ (panelToneFor (0.0f, 1.0f, 0.0f, 0.0).halo, sage);
    EXPECT_FALSE (panelToneFor (0.0f, 0.0f, 0.5f, 50.0).bypassed) << "bypass is on only above 0.5";

    // Palettes: Smoke's accent and gradient; 3, -1 and NaN draw Sage.
    struct PaletteCase { float raw; int code; juce::uint32 accent; juce::uint32 start; };
    // The code is the raw value truncated, so 2.9 gives 2. Codes 3 and -1 are kept as they are,
    // yet their accent and gradient start equal palette 0's. NaN reads -1 and 1.0e30 reads 3.
    const PaletteCase palettes[] = {
        { 0.0f, 0, 0xffa9c496, 0xff1c2b23 }, { 1.0f, 1, 0xffbeb990, 0xff2a2c21 }, { 2.9f, 2, 0xffaab9b6, 0xff252c2b },
        { 3.0f, 3, 0xffa9c496, 0xff1c2b23 }, { -1.0f, -1, 0xffa9c496, 0xff1c2b23 }, { notANumber, -1, 0xffa9c496, 0xff1c2b23 },
        { 1.0e30f, 3, 0xffa9c496, 0xff1c2b23 },
    };

    for (const auto& c : palettes)
    {
        const auto tone = panelToneFor (c.raw, 0.0f, 0.0f, 35.0);
        EXPECT_EQ (tone.palette, c.code) << c.raw;
        EXPECT_EQ (tone.accent.getARGB(), c.accent) << c.raw;
        EXPECT_EQ (backgroundColoursFor (tone.palette).start.getARGB(), c.start) << c.raw;
    }

    // Smoke's middle and end stops, which the table above does not check.
    const auto smoke = backgroundColoursFor (2);
    EXPECT_EQ (smoke.middle.getARGB(), 0xff1d2525u);
    EXPECT_EQ (smoke.end.getARGB(), 0xff151c1du);
}

TEST (PanelReadouts, ModulationBadgeAboveOnePercentOfEitherDepth)
{
    struct Case { float lfo, env; bool shown; };
    // The badge shows only when either depth's magnitude is above 1: exactly 1 and -1 stay hidden,
    // 1.01 and -20 show, and NaN stays hidden.
    for (const auto& c : { Case { 0.0f, 0.0f, false }, { 0.5f, 0.0f, false }, { 0.0f, 0.5f, false }, { 1.0f, -1.0f, false },
                           { -20.0f, 0.0f, true }, { 0.0f, -20.0f, true }, { 1.01f, 0.0f, true }, { notANumber, 0.0f, false } })
        EXPECT_EQ (showsModulationBadge (c.lfo, c.env), c.shown) << c.lfo << " " << c.env;
}

TEST (PanelReadouts, ReductionReadoutByGroup)
{
    MeterScopeData meters;

    struct Case
    {
        int group;
        float compressor;
        std::array<float, 3> bands;
        std::array<float, 5> notches;
        bool shown;
        const char* label;
        const char* value;
    };

    // Groups 0, 4 and 5 show no readout even when readings are present. Group 1 shows the
    // compressor reduction, clamped at zero, so 3.26 prints -3.3 dB while -2 and 0.04 print 0.0
    // dB. Group 2 shows the deepest band cut, -9.26 among -6 and -1. Group 3 shows the largest
    // positive notch cut, 4.44; when every cut is negative it shows 0.0.
    const Case cases[] = {
        { 0, 5.0f, { -3.0f, 0.0f, 0.0f }, { 4.0f, 0, 0, 0, 0 }, false, "", "" },
        { 4, 5.0f, { -3.0f, 0.0f, 0.0f }, { 4.0f, 0, 0, 0, 0 }, false, "", "" },
        { 5, 5.0f, { -3.0f, 0.0f, 0.0f }, { 4.0f, 0, 0, 0, 0 }, false, "", "" },
        { 1, 0.0f, {}, {}, true, "GAIN REDUCTION", "0.0 dB" },
        { 1, 3.26f, {}, {}, true, "GAIN REDUCTION", "-3.3 dB" },
        { 1, -2.0f, {}, {}, true, "GAIN REDUCTION", "0.0 dB" },
        { 1, 0.04f, {}, {}, true, "GAIN REDUCTION", "0.0 dB" },
        { 2, 0.0f, { 2.0f, -1.5f, 0.0f }, {}, true, "MB REDUCTION", "-1.5 dB" },
        { 2, 0.0f, { 2.0f, 1.0f, 0.5f }, {}, true, "MB REDUCTION", "0.0 dB" },
        { 2, 0.0f, { -6.0f, -9.26f, -1.0f }, {}, true, "MB REDUCTION", "-9.3 dB" },
        { 3, 0.0f, {}, { 1.0f, 4.44f, 0.0f, 2.0f, -3.0f }, true, "RES REDUCTION", "-4.4 dB" },
        { 3, 0.0f, {}, { -1.0f, -4.0f, 0.0f, 0.0f, 0.0f }, true, "RES REDUCTION", "0.0 dB" },
    };

    for (const auto& c : cases)
    {
        setMeters (meters, c.compressor, c.bands, c.notches);
        const auto readout = reductionReadoutFor (c.group, meters);
        EXPECT_EQ (readout.shown, c.shown) << "group " << c.group;

        if (c.shown)
        {
            EXPECT_EQ (readout.label, c.label);
            // reductionDb stays non-negative; reductionValueText adds the minus sign and one
            // decimal, and prints zero without a sign.
            EXPECT_GE (readout.reductionDb, 0.0f);
            EXPECT_EQ (reductionValueText (readout.reductionDb), c.value) << "group " << c.group;
        }
    }
}

TEST (PanelReadouts, FooterTexts)
{
    struct MixCase { double value; const char* text; };
    // Mix truncates rather than rounds: 72.9 shows 72% and 0.99 shows 0%.
    for (const auto& c : { MixCase { 72.9, "72%" }, { 100.0, "100%" }, { 0.0, "0%" }, { 0.99, "0%" }, { 35.5, "35%" } })
        EXPECT_EQ (mixReadoutText (c.value), c.text) << c.value;

    struct OutputCase { double value; const char* text; };
    // Output prints one decimal with an explicit plus for positive values; anything that rounds to
    // 0.0, such as 0.02 or -0.04, shows without a sign, while -0.06 rounds to -0.1.
    for (const auto& c : { OutputCase { 1.5, "+1.5 dB" }, { -3.0, "-3.0 dB" }, { 0.02, "0.0 dB" }, { -0.04, "0.0 dB" },
                           { 0.3, "+0.3 dB" }, { 12.0, "+12.0 dB" }, { -0.06, "-0.1 dB" }, { 0.0, "0.0 dB" } })
        EXPECT_EQ (outputReadoutText (c.value), c.text) << c.value;

    struct ImpactCase { float value; juce::String text; };
    // Below 0.05 LU in magnitude, or NaN, the impact shows the dash; 0.05 itself rounds up to +0.1
    // LU.
    const ImpactCase impacts[] = {
        { 0.03f, "IMPACT " + dash }, { 0.0f, "IMPACT " + dash }, { -0.049f, "IMPACT " + dash }, { notANumber, "IMPACT " + dash },
        { -0.8f, "IMPACT -0.8 LU" }, { 1.24f, "IMPACT +1.2 LU" }, { 0.05f, "IMPACT +0.1 LU" }, { -6.0f, "IMPACT -6.0 LU" },
    };
    for (const auto& c : impacts)
        EXPECT_EQ (impactReadoutText (c.value), c.text) << c.value;
}

TEST (PanelReadouts, MeterRowFillTickAndReading)
{
    struct Case { float level, hold, fill, tick; bool hot; juce::String text; };
    // The bar spans 48 dB: fill and tick are 1 + dB/48, clamped to 0..1, where dB is 20·log10 of
    // the level. Level 0.5 is -6.0206 dB, giving a fill of 1 - 6.0206/48; hold 0.01 is -40 dB,
    // giving a tick of 1/6; level 2 clamps to 1. The tick turns hot somewhere between hold 0.889
    // (-1.02 dB) and hold 0.9 (-0.92 dB).
    const Case cases[] = {
        { 1.0f, 1.0f, 1.0f, 1.0f, true, "0.0" },
        { 0.5f, 0.9f, 1.0f - 6.0206f / 48.0f, 1.0f - 0.91515f / 48.0f, true, "-0.9" },
        { 0.0f, 0.0005f, 0.0f, 0.0f, false, dash },                 // -66 dBFS: below the bar, no tick, no reading
        { 0.0f, 0.01f, 0.0f, 1.0f / 6.0f, false, "-40.0" },
        { 2.0f, 0.889f, 1.0f, 1.0f - 1.0218f / 48.0f, false, "-1.0" },
        { -0.5f, 0.001f, 0.0f, 0.0f, false, dash },                 // -60 dB exactly reads as the dash
        { notANumber, notANumber, 0.0f, 0.0f, false, dash },
        { 0.00390625f, 0.0011f, 0.0f, 0.0f, false, "-59.2" },      // -48.2 dBFS: no bar yet a reading
    };

    for (const auto& c : cases)
    {
        const auto row = meterRowReadout (c.level, c.hold);
        EXPECT_NEAR (row.fill, c.fill, 1.0e-4f) << c.level;
        EXPECT_NEAR (row.tick, c.tick, 1.0e-4f) << c.hold;
        EXPECT_EQ (row.tickIsHot, c.hot) << c.hold;
        EXPECT_EQ (row.text, c.text) << c.hold;
    }
}

TEST (PanelPainting, MeterRowDrawsItsTickWhereTheReadoutPutsIt)
{
    // A hot tick (hold 0.9) is expected in amber and a cold one (hold 0.01) in paper, both at
    // alpha 0.8.
    struct Case { float hold; juce::Colour colour; float tick; };
    for (const auto& c : { Case { 0.9f, amber.withAlpha (0.8f), 1.0f - 0.91515f / 48.0f },
                           Case { 0.01f, paper.withAlpha (0.8f), 1.0f / 6.0f } })
    {
        RecordingCanvas canvas (400, 100);
        // Level 0 leaves the bar empty; exactly one recorded fill may carry the tick's colour.
        drawMeterRow (canvas.g, 65.0f, 50.0f, 0.0f, c.hold, "IN");

        // The bar starts 28 px right of x = 65 and is 118 px wide, and the tick starts 1 px before
        // its position; for hold 0.01 this is 65 + 28 + 118/6 - 1 ≈ 111.67, with the tick's top
        // 2.5 px above y = 50.
        const auto expectedX = 65.0f + 28.0f + 118.0f * c.tick - 1.0f;
        int ticks = 0;
        for (const auto& fill : canvas.context.fills)
            if (fill.fill.isColour() && fill.fill.colour == c.colour)
            {
                ++ticks;
                EXPECT_NEAR (fill.bounds.getX(), expectedX, 0.01f);
                EXPECT_NEAR (fill.bounds.getWidth(), 1.5f, 0.01f);
                EXPECT_NEAR (fill.bounds.getY(), 47.5f, 0.01f);
            }

        EXPECT_EQ (ticks, 1) << c.hold;
    }
}
