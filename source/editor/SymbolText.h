#pragma once

#include <juce_graphics/juce_graphics.h>

// Arrows, triangles and dashes come from a small typeface embedded in the plug-in, so that they
// show whatever fonts the machine has (the default sans of many systems lacks some of them);
// every other character keeps the text's own font.

// The characters the embedded symbol typeface draws.
bool isEmbeddedSymbol (juce::juce_wchar character) noexcept;
bool containsEmbeddedSymbol (const juce::String& text);

// The embedded symbol typeface, decoded once per process.
juce::Typeface::Ptr symbolTypeface();

// A font on the symbol typeface with the height and kerning of a text font.
juce::Font symbolFontFor (const juce::Font& textFont);

// One line of text laid out as Graphics::drawText lays it out (glyphs past maxWidth are
// curtailed), the symbols set in the symbol font; the baseline is at y = 0, starting at x = 0.
juce::GlyphArrangement arrangeLineWithSymbols (const juce::Font& font, const juce::String& text, float maxWidth);

// Width of a line of text with its symbols in the symbol font.
float lineWidthWithSymbols (const juce::Font& font, const juce::String& text);

// Graphics::drawText (no ellipsis) in the context's current font and colour, with the symbols
// in the symbol font; the line sits where the text font alone would put it.
void drawLineWithSymbols (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                          juce::Justification justification);
