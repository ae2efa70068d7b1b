// A line with embedded symbols is laid out by hand, yet it must sit exactly where JUCE's
// drawText puts the same line without them, for every justification.

#include "RecordingContext.h"
#include "SymbolText.h"
#include "TextScaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using J = juce::Justification;

// Pairs a justification with a printable name, so that a failing placement case reports which
// flags it used rather than a bare number.
struct NamedJustification
{
    const char* name;
    juce::Justification justification;
};

// With and without vertical flags, and top and bottom together.
const NamedJustification justifications[] = {
    { "left", J (J::left) },
    { "right", J (J::right) },
    { "horizontallyCentred", J (J::horizontallyCentred) },
    { "horizontallyJustified", J (J::horizontallyJustified) },
    { "top", J (J::top) },
    { "topLeft", J (J::topLeft) },
    { "centredTop", J (J::centredTop) },
    { "topRight", J (J::topRight) },
    { "bottom", J (J::bottom) },
    { "bottomLeft", J (J::bottomLeft) },
    { "centredBottom", J (J::centredBottom) },
    { "bottomRight", J (J::bottomRight) },
    { "verticallyCentred", J (J::verticallyCentred) },
    { "centredLeft", J (J::centredLeft) },
    { "centred", J (J::centred) },
    { "centredRight", J (J::centredRight) },
    { "top|bottom", J (J::top | J::bottom) },
    { "top|bottom|right", J (J::top | J::bottom | J::right) },
    { "verticallyCentred|bottom", J (J::verticallyCentred | J::bottom) },
};

// A tall area, one shorter than the text, and one off the pixel grid.
const juce::Rectangle<float> areas[] = {
    { 10.0f, 20.0f, 300.0f, 40.0f },
    { 10.0f, 100.0f, 300.0f, 7.0f },
    { 12.5f, 150.25f, 280.0f, 23.3f },
};

// Draws one line through drawLineWithSymbols on a fresh recording canvas with the given font, then
// returns every glyph the canvas recorded, in drawing order. The placement test calls it twice,
// once for the text with symbols and once for the same text without, with identical font, area and
// justification.
std::vector<RecordingContext::Glyph> drawn (const juce::Font& font, const juce::String& text,
                                            juce::Rectangle<float> area, juce::Justification justification)
{
    RecordingCanvas canvas;
    canvas.g.setFont (font);
    drawLineWithSymbols (canvas.g, text, area, justification);
    return canvas.context.glyphs;
}

// Builds the juce::String from the bytes read as UTF-8, because the symbols are multi-byte
// sequences that a plain char* string would not decode.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}
} // namespace

// Establishes JUCE's vertical rule for drawText on plain text, so that the next test can take
// drawText's baseline as the reference.
TEST (SymbolLinePlacement, DrawTextCentresALineWithoutVerticalFlagsAndPutsTopBeforeBottom)
{
    // JUCE's own rule, measured on plain text: the line's box is the font's ascent over its descent.
    const auto font = makeFont (14.0f, juce::Font::plain, 0.0f);
    const juce::Rectangle<float> area (10.0f, 20.0f, 300.0f, 40.0f);
    const float atTop = area.getY() + font.getAscent();
    const float atBottom = area.getBottom() - font.getDescent();
    // Worked example: with a 14-high font in a 40-high area starting at y 20, the centred baseline
    // is 20 + 13 + ascent, which is 13 below the top baseline. When ascent and descent add up to
    // the height, it is also 13 above the bottom baseline.
    const float centred = area.getY() + (area.getHeight() - font.getHeight()) * 0.5f + font.getAscent();
    // Both margins exceed 5, so the three expected baselines lie far apart. Each case can then
    // match only one rule within its 1e-3 tolerance.
    ASSERT_GT (centred - atTop, 5.0f);
    ASSERT_GT (atBottom - centred, 5.0f);

    struct Case { juce::Justification justification; float baseline; };
    // Without a vertical flag the line is centred. With top and bottom together, top wins. With
    // verticallyCentred and bottom together, bottom wins.
    const Case cases[] = {
        { J (J::left), centred },
        { J (J::right), centred },
        { J (J::horizontallyCentred), centred },
        { J (J::top), atTop },
        { J (J::bottom), atBottom },
        { J (J::top | J::bottom), atTop },
        { J (J::verticallyCentred | J::bottom), atBottom },
    };

    for (const auto& c : cases)
    {
        RecordingCanvas canvas;
        canvas.g.setFont (font);
        canvas.g.drawText ("A-B", area, c.justification, false);

        // "A-B" records three glyphs. Checking the count first also keeps front() valid.
        ASSERT_EQ (canvas.context.glyphs.size(), 3u);
        EXPECT_NEAR (canvas.context.glyphs.front().baselineY, c.baseline, 1.0e-3f)
            << "flags " << c.justification.getFlags();
    }
}

// Runs every font, text, area and justification. Each glyph of the line with symbols must lie
// within 0.01 of the baseline that drawText gives the same line without them.
TEST (SymbolLinePlacement, ALineWithSymbolsSitsOnTheBaselineOfTheSameLineWithout)
{
    struct Text { juce::String withSymbols, withoutSymbols; };
    // Each pair draws the same number of glyphs, so the two recordings can be compared glyph count
    // for glyph count.
    const Text texts[] = {
        { utf8 ("A\xe2\x86\x92" "B"), "A>B" },                            // A→B
        { utf8 ("\xe2\x97\x82 PUNCH TAIL \xe2\x96\xb8"), "< PUNCH TAIL >" }, // ◂ … ▸
        { utf8 ("\xe2\x80\x94"), "-" },                                   // a lone em dash
    };
    // Two fonts with different height, style and kerning. The smaller one at 9.5 is shorter than
    // the 23.3-high area and taller than the 7-high one.
    const juce::Font fonts[] = {
        makeFont (14.0f, juce::Font::plain, 0.0f),
        makeFont (9.5f, juce::Font::bold, 0.08f),
    };

    for (const auto& font : fonts)
        for (const auto& text : texts)
            for (const auto& area : areas)
                for (const auto& j : justifications)
                {
                    const auto withSymbols = drawn (font, text.withSymbols, area, j.justification);
                    const auto without = drawn (font, text.withoutSymbols, area, j.justification);

                    // Comparing the sizes ties both drawings to the same glyph count.
                    // containsEmbeddedSymbol confirms that the first text really contains symbols,
                    // so it is laid out by hand rather than through drawText.
                    ASSERT_FALSE (without.empty());
                    ASSERT_EQ (withSymbols.size(), without.size()) << text.withSymbols;
                    ASSERT_TRUE (containsEmbeddedSymbol (text.withSymbols));

                    // A single line drawn by drawText puts all its glyphs on one baseline, so its
                    // first glyph gives the reference. The variable worst keeps the largest
                    // distance of any glyph with symbols from that baseline.
                    const float expected = without.front().baselineY;
                    float worst = 0.0f;
                    for (const auto& glyph : withSymbols)
                        worst = std::max (worst, std::abs (glyph.baselineY - expected));

                    EXPECT_LT (worst, 0.01f)
                        << j.name << ", \"" << text.withSymbols << "\" at height " << font.getHeight()
                        << " in " << area.toString() << ": baseline " << withSymbols.front().baselineY
                        << " instead of " << expected;
                }
}
