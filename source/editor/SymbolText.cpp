#include "SymbolText.h"

#include "BinaryData.h"

namespace
{
// A run of the text that is either all symbols or free of them.
template <typename RunFunction>
void forEachRun (const juce::String& text, RunFunction&& takeRun)
{
    auto runStart = text.getCharPointer();

    while (! runStart.isEmpty())
    {
        const bool symbols = isEmbeddedSymbol (*runStart);
        auto runEnd = runStart;

        while (! runEnd.isEmpty() && isEmbeddedSymbol (*runEnd) == symbols)
            ++runEnd;

        takeRun (juce::String (runStart, runEnd), symbols);
        runStart = runEnd;
    }
}
} // namespace

bool isEmbeddedSymbol (juce::juce_wchar character) noexcept
{
    // The code points of resources/OxilSymbols.ttf.
    switch (character)
    {
        case 0x2013: case 0x2014: // en and em dash
        case 0x2022: case 0x2026: // bullet, ellipsis
        case 0x2039: case 0x203a: // single angle quotation marks
        case 0x2190: case 0x2191: case 0x2192: case 0x2193: // arrows
        case 0x25b4: case 0x25b8: case 0x25be: case 0x25c2: // small triangles
            return true;
        default:
            return false;
    }
}

bool containsEmbeddedSymbol (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (isEmbeddedSymbol (*p))
            return true;

    return false;
}

juce::Typeface::Ptr symbolTypeface()
{
    static const juce::Typeface::Ptr typeface =
        juce::Typeface::createSystemTypefaceFor (BinaryData::OxilSymbols_ttf, (size_t) BinaryData::OxilSymbols_ttfSize);

    return typeface;
}

juce::Font symbolFontFor (const juce::Font& textFont)
{
    return juce::Font (symbolTypeface())
        .withHeight (textFont.getHeight())
        .withExtraKerningFactor (textFont.getExtraKerningFactor());
}

juce::GlyphArrangement arrangeLineWithSymbols (const juce::Font& font, const juce::String& text, float maxWidth)
{
    juce::GlyphArrangement line;
    const auto symbolFont = symbolFontFor (font);
    float x = 0.0f;

    forEachRun (text, [&] (const juce::String& run, bool symbols)
    {
        const auto& runFont = symbols ? symbolFont : font;
        line.addCurtailedLineOfText (runFont, run, x, 0.0f, maxWidth - x, false);
        x += runFont.getStringWidthFloat (run);
    });

    return line;
}

float lineWidthWithSymbols (const juce::Font& font, const juce::String& text)
{
    if (! containsEmbeddedSymbol (text))
        return font.getStringWidthFloat (text);

    const auto symbolFont = symbolFontFor (font);
    float width = 0.0f;

    forEachRun (text, [&] (const juce::String& run, bool symbols)
    {
        width += (symbols ? symbolFont : font).getStringWidthFloat (run);
    });

    return width;
}

void drawLineWithSymbols (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                          juce::Justification justification)
{
    if (! containsEmbeddedSymbol (text))
    {
        g.drawText (text, area, justification, false);
        return;
    }

    const auto font = g.getCurrentFont();
    auto line = arrangeLineWithSymbols (font, text, area.getWidth());

    if (line.getNumGlyphs() == 0)
        return;

    line.justifyGlyphs (0, line.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                        justification);

    // Vertically the line goes where drawText puts the text font alone: justifyGlyphs' rule
    // (top wins over bottom, no vertical flag centres) applied to the text font's box, so the
    // symbol typeface's own ascent and descent never move it.
    const juce::Rectangle<float> box (0.0f, -font.getAscent(), 0.0f, font.getHeight()); // baseline at 0
    float baseline = area.getY();
    if (justification.testFlags (juce::Justification::top))
        baseline -= box.getY();
    else if (justification.testFlags (juce::Justification::bottom))
        baseline += area.getHeight() - box.getBottom();
    else
        baseline += (area.getHeight() - box.getHeight()) * 0.5f - box.getY();

    line.moveRangeOfGlyphs (0, -1, 0.0f, baseline - line.getGlyph (0).getBaselineY());
    line.draw (g);
}
