/*
 * Tests the scaled-text helpers: drawScaledText multiplies nominal heights under 20 by the current
 * text scale, and ScopedTextScale sets that scale for one thread and restores it when the scope
 * ends. Other cases check how displayFont, displayFontOn and makeFont build fonts, when
 * drawScaledText adds to the overflow counter, and how embedded symbols are drawn and measured
 * next to the text font. Every case draws into a RecordingCanvas and reads back the recorded
 * glyphs' typeface, height, position and right edge. The fixture drains the overflow counter
 * before and after each of its tests, so counts from one fixture test do not reach the next.
 */
#include "RecordingContext.h"
#include "SymbolText.h"
#include "TextScaling.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Draws "Level" well inside a 500 by 80 area and returns the single height the canvas recorded. It
// returns -1 when glyphHeights() does not hold exactly one value, which fails any comparison
// against a positive height.
float drawnHeight (float nominalHeight)
{
    RecordingCanvas canvas;
    drawScaledText (canvas.g, "Level", { 10.0f, 10.0f, 500.0f, 80.0f }, nominalHeight, juce::Colours::white,
                    juce::Justification::centredLeft, 0.0f, juce::Font::plain);

    const auto heights = canvas.context.glyphHeights();
    return heights.size() == 1 ? heights.front() : -1.0f;
}

class TextScaling : public ::testing::Test
{
protected:
    // takeTextOverflowCount returns the count and resets it to zero. Calling it here discards
    // whatever earlier drawing left behind.
    void SetUp() override { takeTextOverflowCount(); }
    void TearDown() override { takeTextOverflowCount(); }
};
} // namespace

// Worked examples at scale 1.5: nominal 19.9 draws at 29.85 but 20.0 stays 20.0, so the cut lies
// exactly at 20. At scale 0.9, 12 draws at 10.8 while 24 is untouched.
TEST_F (TextScaling, HeightsBelowTwentyFollowTheScaleAndLargerOnesNever)
{
    struct Case { float scale, nominal, expected; };
    const Case cases[] = {
        { 1.5f, 10.0f, 15.0f },
        { 1.5f, 19.9f, 29.85f },
        { 1.5f, 20.0f, 20.0f },
        { 1.5f, 50.0f, 50.0f },
        { 0.9f, 12.0f, 10.8f },
        { 0.9f, 24.0f, 24.0f },
    };

    for (const auto& c : cases)
    {
        const ScopedTextScale scope (c.scale);
        EXPECT_NEAR (drawnHeight (c.nominal), c.expected, 1.0e-3f) << "scale " << c.scale << ", height " << c.nominal;
    }

    // Once the last scope has ended, the scale is back to 1.
    EXPECT_NEAR (drawnHeight (12.0f), 12.0f, 1.0e-4f) << "outside any scope small text keeps its height";
}

TEST_F (TextScaling, NestedScopesRestoreInReverseOrder)
{
    {
        const ScopedTextScale outer (1.5f);
        {
            const ScopedTextScale inner (0.9f);
            // The inner 0.9 replaces the outer 1.5 instead of multiplying it: 10 draws at 9, not
            // 13.5.
            EXPECT_NEAR (drawnHeight (10.0f), 9.0f, 1.0e-4f);
        }
        // Leaving the inner scope restores the 1.5 that it found.
        EXPECT_NEAR (drawnHeight (10.0f), 15.0f, 1.0e-4f);
    }

    EXPECT_NEAR (drawnHeight (10.0f), 10.0f, 1.0e-4f);
    // Reads the scale variable directly, to confirm that it is exactly 1 again and not merely
    // close enough to pass the height check.
    EXPECT_FLOAT_EQ (currentTextScale, 1.0f);
}

TEST_F (TextScaling, AnotherThreadDrawsAtItsOwnScale)
{
    const ScopedTextScale scope (1.5f);
    float otherThreadHeight = 0.0f;

    // The other thread draws while this thread's 1.5 scope is live and still gets the nominal 10.
    // Joining before the checks makes its result visible here.
    std::thread other ([&] { otherThreadHeight = drawnHeight (10.0f); });
    other.join();

    EXPECT_NEAR (otherThreadHeight, 10.0f, 1.0e-4f);
    EXPECT_NEAR (drawnHeight (10.0f), 15.0f, 1.0e-4f);
}

// Even under a 1.5 scope, displayFont keeps its 12 height and carries a 0.1 kerning factor.
// Drawing it with plain drawText records a single height of 12.
TEST_F (TextScaling, DisplayFontUsesTheEmbeddedTypefaceAndNeverScales)
{
    const ScopedTextScale scope (1.5f);

    const auto font = displayFont (12.0f);
    EXPECT_EQ (font.getTypefaceName(), "Michroma");
    EXPECT_FLOAT_EQ (font.getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.1f);

    RecordingCanvas canvas;
    canvas.g.setFont (font);
    canvas.g.drawText ("OXIL", juce::Rectangle<float> (0.0f, 0.0f, 300.0f, 40.0f), juce::Justification::centred, false);

    ASSERT_FALSE (canvas.context.glyphs.empty());
    EXPECT_EQ (canvas.context.glyphHeights(), std::vector<float> { 12.0f });
}

TEST_F (TextScaling, DisplayFontFallsBackToTheDefaultSansWithoutAUsableTypeface)
{
    // A CustomTypeface made without data has no usable name, which gives the second fallback case
    // next to the null pointer.
    const juce::Typeface::Ptr unnamed = new juce::CustomTypeface();

    // Both inputs must give the font that makeFont returns for the same height with 0.1 kerning.
    for (const auto& typeface : { juce::Typeface::Ptr(), unnamed })
    {
        const auto font = displayFontOn (typeface, 14.0f);
        const auto expected = makeFont (14.0f, juce::Font::plain, 0.1f);

        EXPECT_EQ (font.getTypefaceName(), expected.getTypefaceName());
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.1f);
        // The fallback must resolve to a typeface that has a name.
        EXPECT_FALSE (font.getTypefacePtr()->getName().isEmpty());
    }
}

TEST_F (TextScaling, MakeFontKeepsHeightStyleAndKerning)
{
    const auto font = makeFont (11.5f, juce::Font::bold, 0.06f);

    EXPECT_FLOAT_EQ (font.getHeight(), 11.5f);
    EXPECT_TRUE (font.isBold());
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.06f);
    // makeFont raises heights below 0.1 to 0.1, so a requested 0 comes back as 0.1.
    EXPECT_NEAR (makeFont (0.0f, juce::Font::plain, 0.0f).getHeight(), 0.1f, 1.0e-6f) << "height limited from below";
}

TEST_F (TextScaling, OverflowCountsOnlyScaledTextPastHalfAUnit)
{
    const juce::String text ("Res Sensitivity");
    const ScopedTextScale scope (1.25f);
    // The width is measured at the scaled height, 11.5 × 1.25, with the same kerning that
    // drawScaledText uses.
    const float width = measureTextWidth (makeFont (11.5f * 1.25f, juce::Font::plain, 0.02f), text);

    struct Case { float nominal, areaWidth; int counted; };
    // Worked cases: an area 0.45 narrower than the text is not counted, while 0.55 or 30 narrower
    // counts once. Nominal 20 in a 5-wide area is not counted, because text of that height is not
    // scaled.
    const Case cases[] = {
        { 11.5f, width, 0 },
        { 11.5f, width - 0.45f, 0 },
        { 11.5f, width - 0.55f, 1 },
        { 11.5f, width - 30.0f, 1 },
        { 20.0f, 5.0f, 0 }, // large text is never counted
    };

    for (const auto& c : cases)
    {
        RecordingCanvas canvas;
        drawScaledText (canvas.g, text, { 0.0f, 0.0f, c.areaWidth, 30.0f }, c.nominal, juce::Colours::white,
                        juce::Justification::centredLeft, 0.02f, juce::Font::plain);
        EXPECT_EQ (takeTextOverflowCount(), c.counted) << "height " << c.nominal << ", area " << c.areaWidth;
    }
}

// Three draws of "MULTIBAND" into a 10-wide area add one each. textOverflowCount reads the count
// without clearing it, while takeTextOverflowCount returns it and zeroes it.
TEST_F (TextScaling, OverflowCounterAddsOnePerDrawAndTakeResetsIt)
{
    RecordingCanvas canvas;

    for (int frame = 0; frame < 3; ++frame)
        drawScaledText (canvas.g, "MULTIBAND", { 0.0f, 0.0f, 10.0f, 20.0f }, 12.0f, juce::Colours::white,
                        juce::Justification::centred, 0.0f, juce::Font::plain);

    EXPECT_EQ (textOverflowCount(), 3);
    EXPECT_EQ (takeTextOverflowCount(), 3);
    EXPECT_EQ (takeTextOverflowCount(), 0);
    EXPECT_EQ (textOverflowCount(), 0);
}

TEST (SpecialCharacters, EverySymbolHasARealGlyphInTheEmbeddedTypeface)
{
    // The symbols come from the plug-in's own typeface, never from the machine's fonts. A
    // character a typeface lacks is drawn as its "no glyph" outline; a private-use code point
    // shows what that looks like.
    const auto font = symbolFontFor (makeFont (24.0f, juce::Font::plain, 0.0f));
    // The symbol font must come from the embedded typeface object itself, not from one that merely
    // matches its name.
    ASSERT_EQ (font.getTypefacePtr(), symbolTypeface());
    EXPECT_EQ (symbolTypeface()->getName(), "Oxil Symbols");

    // Lays out one character and returns its outline. When the layout does not give exactly one
    // glyph, the path stays empty, which fails the isEmpty check below.
    auto outlineOf = [&font] (juce::juce_wchar character)
    {
        juce::GlyphArrangement arrangement;
        arrangement.addLineOfText (font, juce::String::charToString (character), 0.0f, 0.0f);
        juce::Path outline;
        if (arrangement.getNumGlyphs() == 1)
            arrangement.getGlyph (0).createPath (outline);
        return outline;
    };

    // U+E000 is a private-use code point, so its outline is taken as the typeface's drawing for a
    // missing character.
    const auto missing = outlineOf (0xe000);

    // Every character the editor draws outside ASCII (see EditorTextsUseOnlyAsciiAndEmbeddedSymbols),
    // and the rest of the typeface's set.
    const juce::juce_wchar symbols[] = { 0x2039, 0x203a, 0x2192, 0x2014, 0x25c2, 0x25b8,
                                         0x2013, 0x2022, 0x2026, 0x2190, 0x2191, 0x2193, 0x25b4, 0x25be };

    for (const auto symbol : symbols)
    {
        const auto hex = juce::String::toHexString ((int) symbol);
        EXPECT_TRUE (isEmbeddedSymbol (symbol)) << "U+" << hex;

        const auto outline = outlineOf (symbol);
        EXPECT_FALSE (outline.isEmpty()) << "U+" << hex;
        // A symbol whose outline equals the missing-glyph outline is treated as having no glyph of
        // its own.
        EXPECT_NE (outline.toString(), missing.toString()) << "no glyph for U+" << hex;
    }
}

TEST (SpecialCharacters, SymbolsAreDrawnFromTheEmbeddedTypefaceAndTheRestFromTheTextFont)
{
    const auto hint = juce::String (juce::CharPointer_UTF8 ("PUNCH \xe2\x97\x82 \xe2\x96\xb8 TAIL"));
    const auto textFontName = makeFont (8.0f, juce::Font::plain, 0.08f).getTypefacePtr()->getName();
    ASSERT_NE (textFontName, symbolTypeface()->getName());

    RecordingCanvas canvas;
    drawScaledText (canvas.g, hint, { 0.0f, 0.0f, 300.0f, 18.0f }, 8.0f, juce::Colours::white,
                    juce::Justification::centredLeft, 0.08f, juce::Font::plain);

    // Spaces draw nothing: P U N C H, two triangles, T A I L.
    const auto& glyphs = canvas.context.glyphs;
    // Spaces record no glyph, so the 11 glyphs are P U N C H at 0 to 4, the two triangles at 5 and
    // 6, and T A I L at 7 to 10.
    ASSERT_EQ (glyphs.size(), 11u);
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const bool symbol = i == 5 || i == 6;
        EXPECT_EQ (glyphs[i].typefaceName, symbol ? symbolTypeface()->getName() : textFontName) << i;
        EXPECT_NEAR (glyphs[i].height, 8.0f, 1.0e-4f) << i;
        if (i > 0)
        {
            // The x positions must rise strictly, so that symbols and letters neither overlap nor
            // run backwards.
            EXPECT_GT (glyphs[i].x, glyphs[i - 1].x) << i;
        }
    }

    // The letters before the symbols sit where the text font alone puts them.
    RecordingCanvas plain;
    drawScaledText (plain.g, "PUNCH", { 0.0f, 0.0f, 300.0f, 18.0f }, 8.0f, juce::Colours::white,
                    juce::Justification::centredLeft, 0.08f, juce::Font::plain);
    ASSERT_EQ (plain.context.glyphs.size(), 5u);
    // Drawing "PUNCH" alone gives the reference positions: the first five glyphs of the hint must
    // land exactly there.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ (glyphs[i].x, plain.context.glyphs[i].x) << i;
}

TEST (SpecialCharacters, MeasuredWidthIsTheSpanOfTheDrawnGlyphs)
{
    // Drawn from x = 0, left-justified in room to spare: the line ends at the right edge of
    // its last glyph, in whichever font drew that glyph.
    struct Case { const char* text; float height; float kerning; int styleFlags; };
    const Case cases[] = {
        { "Level", 12.0f, 0.0f, juce::Font::plain },
        { "Res Sensitivity", 11.5f, 0.02f, juce::Font::plain },
        { "IMPACT +18.0 LU", 8.0f, 0.08f, juce::Font::plain },
        { "AVATAR WAVY Ty", 14.0f, 0.0f, juce::Font::bold }, // kerning pairs, where the font has them
        { "MULTIBAND", 10.0f, -0.03f, juce::Font::bold },
        { "PUNCH \xe2\x97\x82 \xe2\x96\xb8 TAIL", 8.0f, 0.08f, juce::Font::plain }, // ◂ ▸ inside
        { "A\xe2\x86\x92" "B", 13.0f, 0.0f, juce::Font::plain },                      // A→B
        { "Next \xe2\x80\xba", 11.0f, 0.05f, juce::Font::plain },                     // ends on ›
        { "\xe2\x80\xb9\xe2\x80\x94\xe2\x86\x92", 16.0f, 0.1f, juce::Font::bold }, // symbols only
    };

    for (const auto& c : cases)
    {
        const auto text = juce::String (juce::CharPointer_UTF8 (c.text));
        const auto font = makeFont (c.height, c.styleFlags, c.kerning);

        RecordingCanvas canvas (2000, 100);
        drawScaledText (canvas.g, text, { 0.0f, 0.0f, 1900.0f, 40.0f }, c.height, juce::Colours::white,
                        juce::Justification::centredLeft, c.kerning, c.styleFlags);

        const auto& glyphs = canvas.context.glyphs;
        // Spaces record no glyph, so the glyph count equals the text's length with its spaces
        // removed.
        ASSERT_EQ ((int) glyphs.size(), text.removeCharacters (" ").length()) << text << ": every glyph drawn";
        EXPECT_NEAR (glyphs.front().x, 0.0f, 1.0e-4f) << text;

        // measureTextWidth must match the right edge of the last glyph within 1e-3, whichever font
        // drew that glyph.
        EXPECT_NEAR (measureTextWidth (font, text), glyphs.back().right(), 1.0e-3f)
            << text << " at height " << c.height << ", kerning " << c.kerning;
    }
}
