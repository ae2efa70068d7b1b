/*
 * Checks the fixed palette colours, the accent chosen for each palette code, and two drawing
 * helpers: a radial halo filled into an ellipse and a glowing stroke built from several passes.
 * The halo and stroke tests draw into real ARGB images and read pixel alpha back. The empty-area
 * test draws through a recording context, to see that no fill is issued and that the graphics
 * state is left as it was found.
 */
#include "Halo.h"
#include "Palette.h"
#include "RecordingContext.h"

#include <gtest/gtest.h>

TEST (Palette, ColoursAreOpaqueAndExact)
{
    struct Case { juce::Colour colour; juce::uint32 argb; };
    const Case cases[] = { { ink, 0xff0e1614 }, { paper, 0xffe0eadd }, { moss, 0xff7e9588 },
                           { sage, 0xffa9c496 }, { amber, 0xffd6b579 } };

    for (const auto& c : cases)
        EXPECT_EQ (c.colour.getARGB(), c.argb);
}

TEST (Palette, AccentPerPaletteCodeWithSageForAnythingElse)
{
    struct Case { int code; juce::uint32 argb; };
    // Codes 0, 1 and 2 have their own accents, and code 0 uses sage. Code 3, negative codes and
    // large codes all fall back to sage.
    const Case cases[] = { { 0, 0xffa9c496 }, { 1, 0xffbeb990 }, { 2, 0xffaab9b6 },
                           { 3, 0xffa9c496 }, { -1, 0xffa9c496 }, { 1000, 0xffa9c496 } };

    for (const auto& c : cases)
        EXPECT_EQ (paletteAccentColour (c.code).getARGB(), c.argb) << "code " << c.code;
}

namespace
{
// Truncates the coordinates, so the pixel read is the one whose square holds the point.
float alphaAt (const juce::Image& image, float x, float y)
{
    return image.getPixelAt ((int) x, (int) y).getFloatAlpha();
}
} // namespace

TEST (RadialHalo, AlphaFallsOffAlongTheRadiusFromTheColoursOwnAlpha)
{
    // A 400 x 240 area: radius 200 across, 120 down. Sample the middle of pixels on both axes.
    const juce::Rectangle<float> area (20.0f, 20.0f, 400.0f, 240.0f);
    // The image is the area plus a 20 px margin on every side. It starts fully transparent, so any
    // alpha read back comes from the halo.
    juce::Image image (juce::Image::ARGB, 440, 280, true);
    {
        juce::Graphics g (image);
        fillRadialHalo (g, area, amber.withAlpha (0.5f));
    }

    const auto centre = area.getCentre();

    struct Case { float fraction, alpha; };
    // The alpha starts at the colour's own 0.5 and falls steeply: 0.4 a quarter of the way out,
    // 0.2 at half, and almost nothing at 0.9.
    const Case cases[] = { { 0.0f, 0.5f }, { 0.25f, 0.4f }, { 0.5f, 0.2f }, { 0.75f, 0.04f }, { 0.9f, 0.005f } };

    for (const auto& c : cases)
    {
        // The same fractions are sampled along the 200 px horizontal radius and the 120 px
        // vertical radius, so the falloff follows the ellipse, not a circle.
        EXPECT_NEAR (alphaAt (image, centre.x + c.fraction * 200.0f, centre.y), c.alpha, 0.012f) << "across at " << c.fraction;
        EXPECT_NEAR (alphaAt (image, centre.x, centre.y + c.fraction * 120.0f), c.alpha, 0.012f) << "down at " << c.fraction;
    }

    EXPECT_EQ (alphaAt (image, area.getRight() - 1.0f, centre.y), 0.0f) << "nothing left at the rim";
    // Pixel (30, 30) lies inside the bounding box but outside the ellipse.
    EXPECT_EQ (alphaAt (image, area.getX() + 10.0f, area.getY() + 10.0f), 0.0f) << "nothing outside the ellipse";

    const auto middle = image.getPixelAt ((int) centre.x, (int) centre.y);
    // Red and green at the centre match amber itself, so the fill keeps the colour and varies only
    // the alpha.
    EXPECT_NEAR (middle.getFloatRed(), amber.getFloatRed(), 0.02f);
    EXPECT_NEAR (middle.getFloatGreen(), amber.getFloatGreen(), 0.02f);
}

TEST (RadialHalo, EmptyAreaDrawsNothingAndLeavesTheContextUsable)
{
    RecordingCanvas canvas (60, 60);

    fillRadialHalo (canvas.g, { 10.0f, 10.0f, 0.0f, 30.0f }, amber);
    fillRadialHalo (canvas.g, { 10.0f, 10.0f, 30.0f, 0.0f }, amber);
    fillRadialHalo (canvas.g, {}, amber);
    // Zero width, zero height and an empty rectangle each give a singular transform, and each call
    // returns without a fill.
    EXPECT_TRUE (canvas.context.fills.empty()) << "no fill under a singular transform";

    // The state is untouched: a plain fill still lands where it should.
    canvas.g.setColour (juce::Colours::white);
    canvas.g.fillRect (40, 40, 5, 5);

    // Any pixel set above or to the left of the test square would mean the halo calls left a
    // transform or clip behind.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ (canvas.image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;

    EXPECT_EQ (canvas.image.getPixelAt (42, 42).getAlpha(), 255);
}

TEST (HaloPath, WidestFaintestStrokeFirstAndOpaqueCoreLast)
{
    // Across a horizontal line through pixel centres: the three passes stack to
    // 1 - 0.94 x 0.82 x 0.1 in the core; only the widest (alpha 0.06) reaches 3 px out.
    juce::Image image (juce::Image::ARGB, 100, 40, true);
    {
        juce::Graphics g (image);
        juce::Path line;
        line.startNewSubPath (10.0f, 20.5f);
        line.lineTo (90.0f, 20.5f);
        // The colour's 0.2 alpha is not used; each pass sets its own alpha.
        strokeHaloPath (g, line, paper.withAlpha (0.2f));
    }

    const float core = image.getPixelAt (50, 20).getFloatAlpha();
    const float glow = image.getPixelAt (50, 23).getFloatAlpha();
    // 1 − 0.94 × 0.82 × 0.1 = 0.923, because all three passes cover the core.
    EXPECT_NEAR (core, 0.923f, 0.02f) << "each pass replaces the colour's own alpha";
    EXPECT_NEAR (glow, 0.06f, 0.01f);
    // Five pixels out lies beyond the widest pass.
    EXPECT_EQ (image.getPixelAt (50, 25).getAlpha(), 0);
}
