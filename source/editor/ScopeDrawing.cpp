/*
 * Shared drawing helpers for the visualiser pages: ring indexing of scope pairs, rippled history
 * traces, paths, strokes, grids, dashes and page text.
 */
#include "ScopeDrawing.h"

#include "DisplayNumbers.h"
#include "Palette.h"
#include "TextScaling.h"

#include <cmath>

std::uint32_t scopeRingIndex (std::uint32_t writeCount, int k) noexcept
{
    // Unsigned arithmetic wraps by definition, so writeCount 0 with k 0 gives 0xFFFFFFFF, which
    // the mask brings back into the ring.
    return (writeCount - 1u - (std::uint32_t) k) & scopeRingMask;
}

float historyRipple (int j) noexcept
{
    // The factor runs between 0.96 and 1.04 and repeats about every 15.7 entries.
    return std::sin (0.4f * (float) j) * 0.04f + 1.0f;
}

PointList rippledHistoryTrace (const float* history, juce::Rectangle<float> plot, float low, float high,
                               bool growsDown)
{
    PointList points;
    points.reserve (scopeHistoryLength);

    for (int j = 0; j < scopeHistoryLength; ++j)
    {
        // The caller must pass high greater than low; with low -60, high 0 and entry 0 at -30, the
        // ripple is exactly 1 and the fraction is 0.5.
        const auto fraction = (clampedFinite (historyRipple (j) * history[j], low, high) - low) / (high - low);
        const auto py = growsDown ? plot.getY() + fraction * plot.getHeight()
                                  : plot.getBottom() - fraction * plot.getHeight();
        // Entry 0 sits on the left edge and entry 119 on the right edge.
        points.push_back ({ plot.getX() + (float) j / (float) (scopeHistoryLength - 1) * plot.getWidth(), py });
    }

    return points;
}

juce::Path polylineThrough (const PointList& points)
{
    juce::Path path;

    for (size_t i = 0; i < points.size(); ++i)
    {
        if (i == 0)
            path.startNewSubPath (points[i]);
        else
            path.lineTo (points[i]);
    }

    return path;
}

void fillUnderCurve (juce::Graphics& g, const PointList& points, float baselineY, juce::Colour colour)
{
    if (points.empty())
        return;

    juce::Path area;
    // The path starts and ends on the baseline below the first and last points, so the filled area
    // closes against it.
    area.startNewSubPath (points.front().x, baselineY);

    for (const auto& point : points)
        area.lineTo (point);

    area.lineTo (points.back().x, baselineY);
    area.closeSubPath();

    g.setColour (colour);
    g.fillPath (area);
}

void strokeWithWidth (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width)
{
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void strokeRounded (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width)
{
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void fillDot (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (centre.x - diameter * 0.5f, centre.y - diameter * 0.5f, diameter, diameter);
}

int pixelLine (float coordinate) noexcept
{
    // Clamping first keeps the float-to-int conversion within range for huge or off-screen
    // coordinates.
    return truncatedInt (coordinate, -65536, 65536);
}

PlotAndTrace plotAndTraceOf (juce::Rectangle<float> area) noexcept
{
    const auto plotWidth = 0.34f * area.getWidth();
    // For an area 300 wide: plotWidth 102, traceX x + 116, traceWidth 184.
    return { plotWidth, area.getX() + plotWidth + 14.0f, area.getWidth() - plotWidth - 14.0f };
}

void drawScopeGrid (juce::Graphics& g, juce::Rectangle<float> area, int rows, int columns)
{
    g.setColour (paper.withAlpha (0.04f));

    // Both loops start at 1, so the region's own edges are never drawn.
    for (int i = 1; i < rows; ++i)
        g.drawHorizontalLine (pixelLine (area.getY() + (float) i * area.getHeight() / (float) rows),
                              area.getX(), area.getRight());

    for (int j = 1; j < columns; ++j)
        g.drawVerticalLine (pixelLine (area.getX() + (float) j * area.getWidth() / (float) columns),
                            area.getY(), area.getBottom());
}

void drawDashedLine (juce::Graphics& g, float y, float x0, float x1, float dash, float step)
{
    // With x0 0, x1 20, dash 4 and step 8, dashes start at 0 and 8; 16 is not below 16, so the run
    // stops there.
    for (auto xs = x0; xs < x1 - dash; xs += step)
        g.drawHorizontalLine (pixelLine (y), xs, juce::jmin (x1, xs + dash));
}

void drawPageText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float size,
                   juce::Colour colour, juce::Justification justification, float kerning)
{
    drawScaledText (g, text, area, size, colour, justification, kerning, juce::Font::plain);
}
