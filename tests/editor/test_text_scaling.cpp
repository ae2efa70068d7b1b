#include "RecordingContext.h"
#include "TextScaling.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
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
    void SetUp() override { takeTextOverflowCount(); }
    void TearDown() override { takeTextOverflowCount(); }
};
} // namespace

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

    EXPECT_NEAR (drawnHeight (12.0f), 12.0f, 1.0e-4f) << "outside any scope small text keeps its height";
}

TEST_F (TextScaling, NestedScopesRestoreInReverseOrder)
{
    {
        const ScopedTextScale outer (1.5f);
        {
            const ScopedTextScale inner (0.9f);
            EXPECT_NEAR (drawnHeight (10.0f), 9.0f, 1.0e-4f);
        }
        EXPECT_NEAR (drawnHeight (10.0f), 15.0f, 1.0e-4f);
    }

    EXPECT_NEAR (drawnHeight (10.0f), 10.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (currentTextScale, 1.0f);
}

TEST_F (TextScaling, AnotherThreadDrawsAtItsOwnScale)
{
    const ScopedTextScale scope (1.5f);
    float otherThreadHeight = 0.0f;

    std::thread other ([&] { otherThreadHeight = drawnHeight (10.0f); });
    other.join();

    EXPECT_NEAR (otherThreadHeight, 10.0f, 1.0e-4f);
    EXPECT_NEAR (drawnHeight (10.0f), 15.0f, 1.0e-4f);
}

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
    const juce::Typeface::Ptr unnamed = new juce::CustomTypeface();

    for (const auto& typeface : { juce::Typeface::Ptr(), unnamed })
    {
        const auto font = displayFontOn (typeface, 14.0f);
        const auto expected = makeFont (14.0f, juce::Font::plain, 0.1f);

        EXPECT_EQ (font.getTypefaceName(), expected.getTypefaceName());
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.1f);
        EXPECT_FALSE (font.getTypefacePtr()->getName().isEmpty());
    }
}

TEST_F (TextScaling, MakeFontKeepsHeightStyleAndKerning)
{
    const auto font = makeFont (11.5f, juce::Font::bold, 0.06f);

    EXPECT_FLOAT_EQ (font.getHeight(), 11.5f);
    EXPECT_TRUE (font.isBold());
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.06f);
    EXPECT_NEAR (makeFont (0.0f, juce::Font::plain, 0.0f).getHeight(), 0.1f, 1.0e-6f) << "height limited from below";
}

TEST_F (TextScaling, OverflowCountsOnlyScaledTextPastHalfAUnit)
{
    const juce::String text ("Res Sensitivity");
    const ScopedTextScale scope (1.25f);
    const float width = measureTextWidth (makeFont (11.5f * 1.25f, juce::Font::plain, 0.02f), text);

    struct Case { float nominal, areaWidth; int counted; };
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

TEST (SpecialCharacters, EverySymbolHasARealGlyphInTheDefaultSans)
{
    // A missing character falls back to the font's "no glyph" outline; a private-use code
    // point shows what that looks like.
    const auto font = makeFont (24.0f, juce::Font::plain, 0.0f);

    auto outlineOf = [&font] (const juce::String& text)
    {
        juce::GlyphArrangement arrangement;
        arrangement.addLineOfText (font, text, 0.0f, 0.0f);
        juce::Path outline;
        if (arrangement.getNumGlyphs() == 1)
            arrangement.getGlyph (0).createPath (outline);
        return outline;
    };

    const auto missing = outlineOf (juce::String (juce::CharPointer_UTF8 ("\xee\x80\x80"))); // U+E000

    const char* symbols[] = { "\xe2\x80\xb9",   // single left-pointing angle quotation mark
                              "\xe2\x80\xba",   // single right-pointing angle quotation mark
                              "\xe2\x86\x92",   // rightwards arrow
                              "\xe2\x80\x94",   // em dash
                              "\xe2\x97\x82",   // black left-pointing small triangle
                              "\xe2\x96\xb8" }; // black right-pointing small triangle

    for (const auto* symbol : symbols)
    {
        const auto text = juce::String (juce::CharPointer_UTF8 (symbol));
        ASSERT_EQ (text.length(), 1);

        const auto outline = outlineOf (text);
        EXPECT_FALSE (outline.isEmpty()) << text;
        EXPECT_NE (outline.toString(), missing.toString()) << "no glyph for U+" << juce::String::toHexString ((int) text[0]);
    }
}
