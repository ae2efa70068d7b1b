#pragma once

#include "EngineRecords.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// Drawing vocabulary shared by the visualiser pages.

inline constexpr int scopeHistoryLength = 120;

// Everything a page draws from besides its area and accent: the settings snapshot of this paint,
// the engine's display block and the visualiser's histories (entry 0 oldest, 119 newest).
struct ScopePageData
{
    EngineParameters settings;
    const MeterScopeData* meters = nullptr;
    const float* inputHistory = nullptr;
    const float* envelopeHistory = nullptr;
    const float* outputHistory = nullptr;
    const float* gainReductionHistory = nullptr;
    const float* smoothedBandGains = nullptr; // low, mid, high
    double motionTime = 0.0;
};

// Ring index of the k-th newest scope pair (k = 0 the newest) for a write count; the 32-bit
// count may have wrapped, and the index always stays within the ring.
std::uint32_t scopeRingIndex (std::uint32_t writeCount, int k) noexcept;

// The fixed +-4 % ripple the history traces carry along their length.
float historyRipple (int j) noexcept;

using PointList = std::vector<juce::Point<float>>;

// A history trace across a plot: entry j at x = j/119 of the width, its rippled value clamped
// to low..high (so the ripple never leaves the plot) and placed from the bottom edge (low) up to
// the top edge (high), or, when growsDown, from the top edge (low) down to the bottom (high).
PointList rippledHistoryTrace (const float* history, juce::Rectangle<float> plot, float low, float high,
                               bool growsDown);

// A polyline: the first point starts the sub-path, each further point adds a straight segment.
juce::Path polylineThrough (const PointList& points);

// The curve closed down (or up) to a horizontal baseline and filled.
void fillUnderCurve (juce::Graphics& g, const PointList& points, float baselineY, juce::Colour colour);

// Strokes with mitered joints and butt ends, or curved joints and rounded ends.
void strokeWithWidth (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width);
void strokeRounded (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width);

void fillDot (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour colour);

// Pixel row or column of a 1-pixel line at a coordinate: truncated toward zero, clamped first.
int pixelLine (float coordinate) noexcept;

// The split of the Drive and Comp pages: a transfer plot over the left 34 % and, after a 14
// point gap, a trace over the rest.
struct PlotAndTrace
{
    float plotWidth, traceX, traceWidth;
};

PlotAndTrace plotAndTraceOf (juce::Rectangle<float> area) noexcept;

// Faint grid of a page region: rows - 1 horizontal and columns - 1 vertical 1-pixel lines.
void drawScopeGrid (juce::Graphics& g, juce::Rectangle<float> area, int rows, int columns);

// Dashes along y from x0: dash long, every step, while the dash starts before x1 - dash.
void drawDashedLine (juce::Graphics& g, float y, float x0, float x1, float dash, float step);

// A page text: plain style, text-scaled below 20.
void drawPageText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float size,
                   juce::Colour colour, juce::Justification justification, float kerning);
