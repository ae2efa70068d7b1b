#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A software renderer that also notes what is drawn: every glyph with the font it was drawn in
// and where, and every filled path or rectangle with its fill.
class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Glyph
    {
        int glyphNumber;
        float height;
        float kerning;
        int styleFlags;
        float x;
        juce::Colour colour;
        juce::String typefaceName;
        float baselineY;
        // The glyph's advance in the font that drew it, extra kerning included, as a line's last
        // glyph gets it (no pair kerning with a following character).
        float advance;

        float right() const noexcept { return x + advance; }
    };

    struct Fill
    {
        juce::Rectangle<float> bounds;
        juce::FillType fill;
    };

    explicit RecordingContext (const juce::Image& image);

    void setFill (const juce::FillType& fillType) override;
    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override;
    void fillRect (const juce::Rectangle<float>& r) override;
    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override;

    std::vector<Glyph> glyphs;
    std::vector<Fill> fills;

    // Distinct glyph heights in drawing order.
    std::vector<float> glyphHeights() const;

    // Glyph numbers drawn at a height (within 0.01).
    std::vector<int> glyphsAtHeight (float height) const;

private:
    juce::FillType currentFill;
};

// A recording context over its own transparent image, with a Graphics on top.
struct RecordingCanvas
{
    explicit RecordingCanvas (int width = 600, int height = 400);

    juce::Image image;
    RecordingContext context;
    juce::Graphics g;
};

// Glyph numbers a font gives a text (the reference for recorded glyphs).
std::vector<int> glyphNumbersFor (const juce::Font& font, const juce::String& text);
