// The visualiser's frame: its accent colour, page titles and warmth readout, its grid, and
// the four histories and band gains the panel feeds it while the ADVANCED view shows.

#include "EditorFixture.h"
#include "Palette.h"
#include "RecordingContext.h"
#include "TextScaling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Gives direct access to the panel's ModuleScope and to the processor's meterScope readings, which
// the panel copies into the scope on each refresh.
class ModuleScopeFrameTest : public EditorFixture
{
protected:
    ModuleScope& scope() { return *content().scope; }

    void setMeters (float inputPeak, float outputPeak, float envelope, float reduction)
    {
        auto& m = processor().meterScope;
        m.inputPeak.store (inputPeak);
        m.outputPeak.store (outputPeak);
        m.envelopeValue.store (envelope);
        m.compressorReductionDb.store (reduction);
    }

    // Compares every entry of a history with one value within 1e-5, so a history filled flat on
    // its first feed can be checked in one call.
    static bool allEqual (const float (&history)[ModuleScope::historyLength], float value)
    {
        for (const float entry : history)
            if (std::abs (entry - value) > 1e-5f)
                return false;

        return true;
    }
};

struct AccentRow
{
    int palette;
    bool bypass;
    float warmth;
    int character;
    juce::Colour expected;
};
} // namespace

TEST_F (ModuleScopeFrameTest, AccentFollowsPaletteBypassWarmthAndCharacter)
{
    const juce::Colour olive (0xffbeb990), smoke (0xffaab9b6);
    // Without bypass the rows fit a blend from the palette's base colour towards amber of
    // warmth/100 times 0.58 for characters 0 and 2, or 0.88 for character 1. At warmth 50 that
    // gives 0.29 and 0.44. With bypass on, the plain base colour stays whatever the warmth.
    const AccentRow rows[] = {
        { 0, false, 0.0f, 0, sage },
        { 0, false, 100.0f, 1, sage.interpolatedWith (amber, 0.88f) },
        { 0, false, 100.0f, 0, sage.interpolatedWith (amber, 0.58f) },
        { 0, false, 100.0f, 2, sage.interpolatedWith (amber, 0.58f) },
        { 1, false, 50.0f, 0, olive.interpolatedWith (amber, 0.29f) },
        { 2, false, 50.0f, 1, smoke.interpolatedWith (amber, 0.44f) },
        { 2, true, 100.0f, 1, smoke },
        { 1, true, 35.0f, 0, olive },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.palette) + (row.bypass ? " bypassed " : " ") + juce::String (row.warmth)
                      + " " + juce::String (row.character));
        setPlainValue ("palette", (float) row.palette);
        setPlainValue ("bypass", row.bypass ? 1.0f : 0.0f);
        setPlainValue ("warmth", row.warmth);
        setPlainValue ("character", (float) row.character);

        const auto accent = scope().accentColour();
        EXPECT_EQ (accent.getARGB(), row.expected.getARGB());
        EXPECT_TRUE (accent.isOpaque());
    }
}

TEST_F (ModuleScopeFrameTest, FrameShowsPageTitleAndWarmth)
{
    const char* titles[] = { "SATURATION / TONE SHAPING", "COMPRESSOR", "3-BAND UPWARD + DOWNWARD",
                             "DYNAMIC RESONANCE SUPPRESSION / AIR",
                             "STEREO WIDTH / WOW & FLUTTER / HISS / CEILING", "LFO / ENVELOPE / DRIVE FOCUS" };
    setPlainValue ("warmth", 62.6f);

    for (const float textScale : { 1.0f, 1.3f })
    {
        content().applyTextScale (textScale);

        for (int page = 0; page < 6; ++page)
        {
            SCOPED_TRACE (titles[page]);
            editor().selectModuleGroup (page);
            EXPECT_EQ (ModuleScope::pageTitle (page), juce::String (titles[page]));

            RecordingCanvas canvas (scope().getWidth(), scope().getHeight());
            scope().paint (canvas.g);

            // Title and warmth readout are told apart by glyph height, 8.5 and 9.0 times the text
            // scale; at 1.3 those are 11.05 and 11.7.
            const float titleHeight = 8.5f * textScale;
            const float warmthHeight = 9.0f * textScale;
            // The title comes first at its height; the Multiband page writes its gain readouts
            // at the same size after it.
            const auto titleGlyphs = glyphNumbersFor (makeFont (titleHeight, juce::Font::plain, 0.14f), titles[page]);
            auto glyphs = canvas.context.glyphsAtHeight (titleHeight);
            ASSERT_GE (glyphs.size(), titleGlyphs.size());
            // Only the first title-length glyphs at that height are compared, because a page may
            // write more text at the same height after its title.
            glyphs.resize (titleGlyphs.size());
            EXPECT_EQ (glyphs, titleGlyphs);
            // 62.6 rounds to 63 in the readout.
            EXPECT_EQ (canvas.context.glyphsAtHeight (warmthHeight),
                       glyphNumbersFor (makeFont (warmthHeight, juce::Font::plain, 0.1f), "WARMTH  63%"));

            for (const auto& glyph : canvas.context.glyphs)
            {
                if (std::abs (glyph.height - warmthHeight) < 0.01f)
                {
                    EXPECT_EQ (glyph.colour.getARGB(), scope().accentColour().withAlpha (0.85f).getARGB());
                }
            }
        }
    }
}

TEST_F (ModuleScopeFrameTest, GridDrawsInnerLinesOnly)
{
    RecordingCanvas canvas (400, 200);
    // An area 300 wide and 120 high in 4 rows and 3 columns has inner horizontal lines every 30
    // from y 20 (50, 80, 110). Its inner vertical lines fall every 100 from x 10 (110, 210). Each
    // line is one pixel thick, horizontals come first, and the outer edges are left undrawn.
    scope().drawGridLines (canvas.g, { 10.0f, 20.0f, 300.0f, 120.0f }, 4, 3);

    std::vector<juce::Rectangle<float>> expected = {
        { 10.0f, 50.0f, 300.0f, 1.0f }, { 10.0f, 80.0f, 300.0f, 1.0f }, { 10.0f, 110.0f, 300.0f, 1.0f },
        { 110.0f, 20.0f, 1.0f, 120.0f }, { 210.0f, 20.0f, 1.0f, 120.0f },
    };

    ASSERT_EQ (canvas.context.fills.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (canvas.context.fills[i].bounds, expected[i]) << i;
        EXPECT_EQ (canvas.context.fills[i].fill.colour.getARGB(), paper.withAlpha (0.04f).getARGB());
    }

    RecordingCanvas single (400, 200);
    // One row and one column leave no inner line to draw.
    scope().drawGridLines (single.g, { 10.0f, 20.0f, 300.0f, 120.0f }, 1, 1);
    EXPECT_TRUE (single.context.fills.empty());
}

TEST_F (ModuleScopeFrameTest, NarrowPanelStillDraws)
{
    // Zero and tiny sizes must paint without failing; the test only needs paint to return.
    scope().setSize (0, 0);
    RecordingCanvas canvas (10, 10);
    scope().paint (canvas.g);
    scope().setSize (1, 3);
    scope().paint (canvas.g);
    SUCCEED();
}

TEST_F (ModuleScopeFrameTest, HistoriesFillFlatThenPushAndStandStillInMain)
{
    auto& p = content();
    auto& s = scope();
    // A peak of 0.5 is about -6.02 dB, the value the input history must hold.
    const float minus6 = 20.0f * std::log10 (0.5f);

    setMeters (0.5f, 0.0f, 0.3f, 2.0f);
    p.refresh(); // MAIN: the visualiser is not fed
    EXPECT_FALSE (s.historyPrimed);
    EXPECT_TRUE (allEqual (s.inputHistory, 0.0f));

    editor().setAdvancedView (true);
    p.motionTime = 1.25;
    // The first ADVANCED refresh primes each history by filling every slot with the current
    // reading instead of pushing one. This keeps the history from ramping up out of the zeroes
    // left while MAIN showed.
    p.refresh();
    EXPECT_TRUE (s.historyPrimed);
    EXPECT_TRUE (allEqual (s.inputHistory, minus6));
    EXPECT_TRUE (allEqual (s.outputHistory, -60.0f)); // silence reads as the -60 floor
    EXPECT_TRUE (allEqual (s.envelopeHistory, 0.3f));
    EXPECT_TRUE (allEqual (s.gainReductionHistory, 2.0f));
    EXPECT_DOUBLE_EQ (s.motionTime, 1.25);

    setMeters (1.0f, 1e-4f, 0.7f, 5.0f);
    // Each later refresh shifts a history one slot towards index 0 and writes the newest reading
    // at the end. An output peak of 1e-4 is -80 dB, which is held at the -60 floor.
    p.refresh();
    const int newest = ModuleScope::historyLength - 1;
    EXPECT_FLOAT_EQ (s.inputHistory[newest], 0.0f);
    EXPECT_FLOAT_EQ (s.inputHistory[newest - 1], minus6);
    EXPECT_FLOAT_EQ (s.inputHistory[0], minus6);
    EXPECT_FLOAT_EQ (s.outputHistory[newest], -60.0f); // -80 dB, floored
    EXPECT_FLOAT_EQ (s.envelopeHistory[newest], 0.7f);
    EXPECT_FLOAT_EQ (s.gainReductionHistory[newest], 5.0f);

    // MAIN leaves the histories and the motion time alone.
    editor().setAdvancedView (false);
    setMeters (0.25f, 0.25f, 0.1f, 9.0f);
    p.motionTime = 9.0;
    for (int i = 0; i < 5; ++i)
        p.refresh();
    EXPECT_FLOAT_EQ (s.inputHistory[newest], 0.0f);
    EXPECT_FLOAT_EQ (s.gainReductionHistory[newest], 5.0f);
    EXPECT_DOUBLE_EQ (s.motionTime, 1.25);

    // Back in ADVANCED they resume where they stopped, with no gap filled.
    editor().setAdvancedView (true);
    // The five refreshes made in MAIN pushed nothing, so this one adds just one entry after the
    // last ADVANCED reading.
    p.refresh();
    EXPECT_FLOAT_EQ (s.gainReductionHistory[newest], 9.0f);
    EXPECT_FLOAT_EQ (s.gainReductionHistory[newest - 1], 5.0f);
    EXPECT_FLOAT_EQ (s.gainReductionHistory[newest - 2], 2.0f);
    EXPECT_DOUBLE_EQ (s.motionTime, 9.0);

    // Cleared, the next refresh fills them flat again.
    editor().resetScopeHistory();
    // resetScopeHistory clears the primed flag, so this refresh fills every slot flat with the
    // current reading again.
    p.refresh();
    EXPECT_TRUE (allEqual (s.gainReductionHistory, 9.0f));
    EXPECT_TRUE (allEqual (s.envelopeHistory, 0.1f));
}

TEST_F (ModuleScopeFrameTest, BandGainsMove35PercentOfTheGap)
{
    auto& p = content();
    auto& gains = processor().meterScope.bandGainDb;
    gains[0].store (6.0f);
    gains[1].store (-3.0f);
    gains[2].store (0.0f);

    // In MAIN the band gains are not fed, so they stay at 0.
    p.refresh(); // MAIN: no change
    EXPECT_FLOAT_EQ (scope().smoothedBandGains[0], 0.0f);

    editor().setAdvancedView (true);
    // Each refresh moves a smoothed gain 35 % of the way to its target. For a target of 6 that is
    // 0 + 0.35 × 6 = 2.1, then 2.1 + 0.35 × 3.9 = 3.465. For -3 it is -1.05, then -1.7325.
    const float expected[][3] = { { 2.1f, -1.05f, 0.0f }, { 3.465f, -1.7325f, 0.0f } };

    for (const auto& row : expected)
    {
        p.refresh();
        for (int b = 0; b < 3; ++b)
            EXPECT_NEAR (scope().smoothedBandGains[b], row[b], 1e-5f) << b;
    }
}
