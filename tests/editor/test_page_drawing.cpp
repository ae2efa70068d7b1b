/*
 * Draws every scope page from one shared ScopePageData and checks behaviour common to all pages. A
 * fixed motion time must repeat the same picture, degenerate areas must draw without failing, and
 * silent input must collapse the Drive and Stereo displays. The pages table adapts the multiband
 * drawing, which takes no accent colour, to the common PageDrawing signature and marks which pages
 * animate. SetUp fills the meters and the four history arrays and points data at them. Each paint
 * call then sets only motionTime before drawing with the sage accent.
 */
#include "ClarityPage.h"
#include "CompPage.h"
#include "DrivePage.h"
#include "ModPage.h"
#include "MultibandPage.h"
#include "Palette.h"
#include "RecordingContext.h"
#include "SoundEngine.h"
#include "StereoPage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

namespace
{
using PageDrawing = std::function<void (juce::Graphics&, juce::Rectangle<float>, const ScopePageData&, juce::Colour)>;

struct Page
{
    const char* name;
    PageDrawing draw;
    bool moves; // animated by the motion time
};

// Order matters: pages[4] is Stereo, which the goniometer test picks by index.
const Page pages[] = {
    { "Drive", drawDrivePage, true },
    { "Comp", drawCompPage, true },
    { "Multiband", [] (juce::Graphics& g, juce::Rectangle<float> area, const ScopePageData& data, juce::Colour)
                   { drawMultibandPage (g, area, data); }, false },
    { "Clarity", drawClarityPage, true },
    { "Stereo", drawStereoPage, true },
    { "Mod", drawModPage, true },
};

// A display block and histories with something on every page: a ring of a stereo tone, a busy
// compressor, moving bands, active notches and a running LFO.
class PageDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The right channel has a smaller amplitude and a 0.7 rad phase offset, so the left/right
        // pairs trace a figure rather than a line.
        for (std::uint32_t n = 0; n < 1500; ++n)
            writeScopePair (meters, 0.6f * std::sin (0.05f * (float) n), 0.4f * std::sin (0.05f * (float) n + 0.7f));

        meters.compressorLevelDb.store (-14.0f);
        meters.compressorReductionDb.store (3.2f);
        meters.lfoValue.store (0.7f);
        meters.lfoPhase.store (0.3f);
        meters.focusGain.store (1.3f);
        meters.transientAmount.store (0.4f);

        // The band levels are -30, -22 and -14 dB.
        for (int b = 0; b < 3; ++b)
            meters.bandLevelDb[b].store (-30.0f + 8.0f * (float) b);

        for (int k = 0; k < 5; ++k)
        {
            // The notch cuts run from 1 to 5 dB, at 900, 1800 … 4500 Hz.
            meters.notchCutDb[k].store (1.0f + (float) k);
            meters.notchFrequency[k].store (900.0f * (float) (k + 1));
        }

        for (int j = 0; j < scopeHistoryLength; ++j)
        {
            input[(size_t) j] = -30.0f + 10.0f * std::sin (0.1f * (float) j);
            envelope[(size_t) j] = 0.5f + 0.4f * std::sin (0.13f * (float) j);
            output[(size_t) j] = -20.0f + 6.0f * std::sin (0.07f * (float) j);
            reduction[(size_t) j] = 4.0f + 3.0f * std::sin (0.09f * (float) j);
        }

        data.settings.lfoDepth = 60.0f;
        data.settings.envDepth = -40.0f;
        data.settings.noise = 40.0f;
        data.meters = &meters;
        data.inputHistory = input.data();
        data.envelopeHistory = envelope.data();
        data.outputHistory = output.data();
        data.gainReductionHistory = reduction.data();
        data.smoothedBandGains = bandGains.data();
    }

    juce::Image paint (const Page& page, double motionTime, juce::Rectangle<float> area = { 18.0f, 30.0f, 860.0f, 200.0f })
    {
        // The true argument clears the image to transparent, so only what the page drew shows up
        // in the pixels.
        juce::Image image (juce::Image::ARGB, 900, 250, true);
        juce::Graphics g (image);
        data.motionTime = motionTime;
        page.draw (g, area, data, sage);
        return image;
    }

    // Assumes both images have the same size; every image here is 900×250.
    static bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    MeterScopeData meters;
    std::array<float, scopeHistoryLength> input {}, envelope {}, output {}, reduction {};
    std::array<float, 3> bandGains { 3.0f, -2.0f, 0.02f };
    ScopePageData data;
};
} // namespace

// Painting twice at 2.0 must match pixel for pixel. At 2.37 only pages marked moves may differ,
// and Multiband must still match.
TEST_F (PageDrawingTest, AStillMotionClockGivesTheSamePictureAndAMovingOneAnother)
{
    for (const auto& page : pages)
    {
        const auto first = paint (page, 2.0);
        EXPECT_TRUE (samePixels (first, paint (page, 2.0))) << page.name;
        EXPECT_EQ (samePixels (first, paint (page, 2.37)), ! page.moves) << page.name;
    }
}

// Succeeds if no page fails while drawing into an empty, tiny, zero-sized or negative area; there
// is no picture to compare.
TEST_F (PageDrawingTest, DegenerateAreasDrawWithoutHarm)
{
    // The frame hands a panel narrower than its margins a negative inner area.
    const juce::Rectangle<float> areas[] = { {}, { 0.5f, 0.5f, 1.0f, 1.0f }, { 10.0f, 10.0f, 0.0f, 120.0f },
                                             { 18.5f, 30.5f, -36.0f, -44.0f }, { 10.0f, 10.0f, 400.0f, 0.0f } };

    for (const auto& page : pages)
        for (const auto& area : areas)
            paint (page, 1.0, area);

    SUCCEED();
}

TEST_F (PageDrawingTest, SilencePutsEveryDriveSignalDotOnTheRestingPoint)
{
    // Enough silent pairs are written that every pair the page draws is zero.
    for (int n = 0; n < 1024; ++n)
        writeScopePair (meters, 0.0f, 0.0f);

    RecordingCanvas canvas (900, 250);
    const juce::Rectangle<float> area (18.0f, 30.0f, 860.0f, 200.0f);
    drawDrivePage (canvas.g, area, data, sage);

    // px (0) sits in the middle of the transfer view, py (T (0)) = py (0) at mid-height.
    const juce::Point<float> rest (18.0f + 0.5f * 0.34f * 860.0f, 130.0f);
    int dots = 0;

    for (const auto& fill : canvas.context.fills)
    {
        const auto alpha = fill.fill.colour.getFloatAlpha();
        // Signal dots are picked out as sage fills with alpha below 0.81, narrower than 3.7 px and
        // centred below y = 60.
        if (fill.fill.isColour() && fill.fill.colour.withAlpha (1.0f) == sage && alpha < 0.81f
            && fill.bounds.getWidth() < 3.7f && fill.bounds.getCentreY() > 60.0f)
        {
            ++dots;
            EXPECT_NEAR (fill.bounds.getCentreX(), rest.x, 0.05f);
            EXPECT_NEAR (fill.bounds.getCentreY(), rest.y, 0.05f);
        }
    }

    EXPECT_EQ (dots, 64);
}

TEST_F (PageDrawingTest, SilenceCollapsesTheGoniometerOntoItsCentre)
{
    // Each call repaints the page, so it sees whatever the meters hold at that moment.
    auto goniometerInk = [this]
    {
        const auto image = paint (pages[4], 1.0);
        // Count lit pixels in the goniometer away from its centre, its labels and the left width
        // arc of the tape region, which reaches into it.
        int lit = 0;
        for (int y = 45; y < 228; ++y)
            for (int x = 40; x < 190; ++x)
                if (std::abs (x - 147) > 4 || std::abs (y - 130) > 4)
                    if (image.getPixelAt (x, y).getAlpha() > 40)
                        ++lit;
        return lit;
    };

    EXPECT_GT (goniometerInk(), 200) << "a stereo tone draws a figure";

    for (int n = 0; n < 1024; ++n)
        writeScopePair (meters, 0.0f, 0.0f);

    EXPECT_EQ (goniometerInk(), 0);
}
