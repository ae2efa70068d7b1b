/*
 * Wraps JUCE's software renderer so that tests can see what was drawn. Each override first records
 * the call in the public glyphs or fills vectors and then forwards it, so the image is still
 * painted. setFill keeps the latest fill, and every later record carries it. RecordingCanvas
 * builds an image, a recording context on that image and a Graphics on that context.
 * glyphNumbersFor draws a text once on a fresh canvas and returns the glyph numbers that drawing
 * produced.
 */
#include "RecordingContext.h"

#include <algorithm>
#include <cmath>

RecordingContext::RecordingContext (const juce::Image& image)
    : juce::LowLevelGraphicsSoftwareRenderer (image)
{
}

void RecordingContext::setFill (const juce::FillType& fillType)
{
    // Stored before forwarding so that the fill and glyph records made after it are tagged with
    // the fill in force.
    currentFill = fillType;
    juce::LowLevelGraphicsSoftwareRenderer::setFill (fillType);
}

void RecordingContext::fillPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    // The bounds are taken after the transform, so a record holds where the path lands on the
    // image rather than its own coordinates.
    fills.push_back ({ path.getBoundsTransformed (transform), currentFill });
    juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, transform);
}

void RecordingContext::fillRect (const juce::Rectangle<float>& r)
{
    fills.push_back ({ r, currentFill });
    juce::LowLevelGraphicsSoftwareRenderer::fillRect (r);
}

void RecordingContext::drawGlyph (int glyphNumber, const juce::AffineTransform& transform)
{
    const auto& font = getFont();
    // The typefaces here number their glyphs by character, so the glyph's advance is that of its
    // character alone.
    const auto advance = font.getStringWidthFloat (juce::String::charToString ((juce::juce_wchar) glyphNumber));
    // Only the transform's translation is kept, so x and baselineY are the glyph's origin; any
    // scale or rotation is not recorded, and colour is the fill's plain colour.
    glyphs.push_back ({ glyphNumber, font.getHeight(), font.getExtraKerningFactor(), font.getStyleFlags(),
                        transform.getTranslationX(), currentFill.colour, font.getTypefacePtr()->getName(),
                        transform.getTranslationY(), advance });
    juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
}

std::vector<float> RecordingContext::glyphHeights() const
{
    std::vector<float> heights;

    // Keeps the first occurrence of each height, treating heights within 0.001 as one, so the
    // sizes come out in the order they were first drawn; the result is empty when nothing was
    // drawn.
    for (const auto& glyph : glyphs)
        if (std::none_of (heights.begin(), heights.end(),
                          [&] (float h) { return std::abs (h - glyph.height) < 0.001f; }))
            heights.push_back (glyph.height);

    return heights;
}

std::vector<int> RecordingContext::glyphsAtHeight (float height) const
{
    std::vector<int> numbers;

    // The tolerance here (0.01) is looser than the one in glyphHeights, so a height taken from
    // glyphHeights finds all of its glyphs.
    for (const auto& glyph : glyphs)
        if (std::abs (glyph.height - height) < 0.01f)
            numbers.push_back (glyph.glyphNumber);

    return numbers;
}

// The members are built in declaration order: image first, then the context on it, then the
// Graphics on the context.
RecordingCanvas::RecordingCanvas (int width, int height)
    : image (juce::Image::ARGB, width, height, true),
      context (image),
      g (context)
{
}

std::vector<int> glyphNumbersFor (const juce::Font& font, const juce::String& text)
{
    // A wide canvas with the baseline at y 100 leaves room for a line of text at ordinary sizes.
    RecordingCanvas canvas (1000, 200);
    canvas.g.setFont (font);
    canvas.g.drawSingleLineText (text, 10, 100);

    std::vector<int> numbers;
    for (const auto& glyph : canvas.context.glyphs)
        numbers.push_back (glyph.glyphNumber);
    return numbers;
}
