// The history traces of the Comp and Stereo pages carry a fixed ripple; at the ends of their
// ranges the ripple must not carry a point out of its plot.

#include "CompPage.h"
#include "StereoPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{
struct Levels
{
    const char* name;
    float levelDb;     // input and output level histories
    float reductionDb; // gain-reduction history
};

void expectInside (const PointList& points, juce::Rectangle<float> plot, const char* trace, const char* levels)
{
    ASSERT_EQ (points.size(), (size_t) scopeHistoryLength) << trace;

    for (size_t j = 0; j < points.size(); ++j)
    {
        const auto p = points[j];
        EXPECT_GE (p.x, plot.getX() - 1.0e-3f) << trace << " at " << levels << ", point " << j;
        EXPECT_LE (p.x, plot.getRight() + 1.0e-3f) << trace << " at " << levels << ", point " << j;
        EXPECT_GE (p.y, plot.getY() - 1.0e-3f) << trace << " at " << levels << ", point " << j;
        EXPECT_LE (p.y, plot.getBottom() + 1.0e-3f) << trace << " at " << levels << ", point " << j;
    }
}
} // namespace

TEST (HistoryTraces, EveryPointStaysInsideItsPlotAtSilenceAndFullScale)
{
    // The visualiser's inner area at the default layout, and one elsewhere.
    const juce::Rectangle<float> areas[] = { { 40.0f, 250.0f, 960.0f, 170.0f }, { 0.0f, 0.0f, 500.0f, 90.0f } };

    const Levels cases[] = {
        { "silence", -60.0f, 0.0f },
        { "full scale", 0.0f, 18.0f },
        { "beyond the plots", 6.0f, 30.0f },
        { "below the floor", -100.0f, -3.0f },
    };

    for (const auto& area : areas)
    {
        for (const auto& c : cases)
        {
            std::array<float, scopeHistoryLength> level {}, reduction {};
            level.fill (c.levelDb);
            reduction.fill (c.reductionDb);

            ScopePageData data;
            data.inputHistory = level.data();
            data.outputHistory = level.data();
            data.gainReductionHistory = reduction.data();

            // Comp: both traces share the plot right of the transfer view.
            const auto split = plotAndTraceOf (area);
            const juce::Rectangle<float> compPlot (split.traceX, area.getY(), split.traceWidth, area.getHeight());
            const auto comp = compTracesFor (area, data);
            expectInside (comp.reduction, compPlot, "Comp reduction", c.name);
            expectInside (comp.input, compPlot, "Comp input", c.name);

            // Stereo: the output region, the right 28 % of the page less 8.
            const juce::Rectangle<float> outputPlot (area.getX() + 0.72f * area.getWidth() + 8.0f, area.getY(),
                                                     0.28f * area.getWidth() - 8.0f, area.getHeight());
            expectInside (stereoOutputTrace (area, data), outputPlot, "Stereo output", c.name);
        }
    }
}

TEST (HistoryTraces, TheRippledValueIsClampedNotTheHistoryValue)
{
    // Away from the ends the ripple of +-4 % shows; the product, not the history value, is clamped.
    std::array<float, scopeHistoryLength> level {};
    level.fill (-30.0f);
    const juce::Rectangle<float> plot (0.0f, 0.0f, 119.0f, 60.0f);
    const auto points = rippledHistoryTrace (level.data(), plot, -60.0f, 0.0f, false);

    const auto [lowest, highest] = std::minmax_element (points.begin(), points.end(),
                                                        [] (auto a, auto b) { return a.y < b.y; });
    EXPECT_NEAR (highest->y - lowest->y, 2.0f * 0.04f * 30.0f, 0.05f);

    // At the floor, the points the ripple would carry below the plot lie on its bottom edge;
    // the others ripple upward into it.
    level.fill (-60.0f);
    const auto floorPoints = rippledHistoryTrace (level.data(), plot, -60.0f, 0.0f, false);
    for (int j = 0; j < scopeHistoryLength; ++j)
    {
        if (historyRipple (j) >= 1.0f)
            EXPECT_FLOAT_EQ (floorPoints[(size_t) j].y, plot.getBottom()) << j;
        else
            EXPECT_LT (floorPoints[(size_t) j].y, plot.getBottom()) << j;
    }
}
