/*
 * Tests the Mod page's text helpers and the LFO curve it draws. Readouts round and clamp their
 * inputs: depths print as signed integers, out-of-range target, rate and shape codes clamp to the
 * ends of their tables, and NaN counts as zero or inactive. The shape points are checked against
 * SoundEngine::lfoShapeValue, so the drawn curve follows the engine's own shape function.
 */
#include "ModPage.h"
#include "SoundEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// A three-byte UTF-8 sequence placed at the start of every target readout.
const juce::String arrow (juce::CharPointer_UTF8 ("\xe2\x86\x92"));
}

TEST (ModPage, TargetReadoutsAndNameClamps)
{
    struct DepthCase { float depth; const char* text; };
    // Magnitudes below 1, including -0.99, print "0" with no sign; larger ones are rounded and
    // signed, so 49.5 becomes "+50".
    for (const auto& c : { DepthCase { 0.0f, "0" }, { 0.5f, "0" }, { -0.99f, "0" }, { 1.0f, "+1" }, { -1.0f, "-1" },
                           { 50.0f, "+50" }, { -20.0f, "-20" }, { 49.5f, "+50" }, { -49.5f, "-50" }, { 100.0f, "+100" },
                           { std::numeric_limits<float>::quiet_NaN(), "0" } })
        EXPECT_EQ (depthText (c.depth), c.text) << c.depth;

    struct TargetCase { int target; float depth; juce::String text; };
    // Target codes clamp to 0..9, so 12 reads VOLUME and -1 reads OXIL. The percentage follows
    // depthText, so a depth of 0.5 shows 0%.
    const TargetCase targets[] = {
        { 9, 50.0f, arrow + " VOLUME +50%" },  { 0, -20.0f, arrow + " OXIL -20%" },
        { 0, 0.0f, arrow + " OXIL 0%" },       { 5, 0.5f, arrow + " DE-RESONATE 0%" },
        { 12, 5.0f, arrow + " VOLUME +5%" },   { -1, 5.0f, arrow + " OXIL +5%" },
        { 4, -100.0f, arrow + " MULTIBAND -100%" },
    };
    for (const auto& c : targets)
        EXPECT_EQ (targetReadoutText (c.target, c.depth), c.text) << c.target << " " << c.depth;

    struct NameCase { int code; const char* rate; const char* shape; };
    // Codes below 0 give the first rate and shape, and codes above 7 give the last ones.
    for (const auto& c : { NameCase { -1, "1/32", "SINE" }, { 0, "1/32", "SINE" }, { 2, "1/8", "SAW UP" },
                           { 5, "1 BAR", "PUMP" }, { 6, "2 BARS", "RANDOM" }, { 7, "4 BARS", "RANDOM" },
                           { 8, "4 BARS", "RANDOM" }, { 1000, "4 BARS", "RANDOM" } })
    {
        EXPECT_EQ (lfoRateName (c.code), c.rate) << c.code;
        EXPECT_EQ (lfoShapeName (c.code), c.shape) << c.code;
    }

    ASSERT_EQ (modulationTargetNames().size(), 10);
    EXPECT_EQ (modulationTargetNames()[0], "Oxil");
    EXPECT_EQ (modulationTargetNames()[9], "Volume");
    // The same address on both calls shows the list is built once and then reused.
    EXPECT_EQ (&modulationTargetNames(), &modulationTargetNames()) << "one list, made once";

    EXPECT_EQ (timingReadoutText (5.0f, 150.0f), "ATK 5ms   REL 150ms");
    // Times round to whole milliseconds with halves going up: 0.5 → 1 and 2.5 → 3.
    EXPECT_EQ (timingReadoutText (0.5f, 2.5f), "ATK 1ms   REL 3ms");

    struct ActiveCase { float depth; bool active; };
    // Only magnitudes above 0.01 count as active; exactly ±0.01 does not, and neither does NaN.
    for (const auto& c : { ActiveCase { 0.0f, false }, { 0.01f, false }, { -0.01f, false }, { 0.011f, true },
                           { -0.5f, true }, { std::numeric_limits<float>::quiet_NaN(), false } })
        EXPECT_EQ (modulationIsActive (c.depth), c.active) << c.depth;
}

TEST (ModPage, ShapePointsFollowTheEnginesCurveAtTheDepth)
{
    const juce::Rectangle<float> region (10.0f, 20.0f, 256.0f, 100.0f); // mid 70, full depth 36 px

    // Saw Up at full depth rises over the first 64 points and returns to the start at the right
    // edge, because phase 1 wraps to 0.
    const auto saw = lfoShapePoints (codeOf (LfoShape::SawUp), 100.0f, region);
    // There are 65 points, k = 0..64, spaced 256 / 64 = 4 px apart, so the last one lands on the
    // right edge at x = 266.
    ASSERT_EQ (saw.size(), 65u);
    for (size_t k = 0; k < saw.size(); ++k)
        EXPECT_NEAR (saw[k].x, 10.0f + 4.0f * (float) k, 1.0e-4f);
    for (size_t k = 1; k < 64; ++k)
        EXPECT_LT (saw[k].y, saw[k - 1].y) << k;
    // Saw Up starts at value 0, so y = 70 - (0 - 0.5) × 36 = 88.
    EXPECT_NEAR (saw[0].y, 70.0f + 18.0f, 1.0e-4f);
    EXPECT_NEAR (saw[64].y, saw[0].y, 1.0e-4f);

    // Any shape: y = mid - (value - 0.5) x sign x |depth| x 0.36 h; a negative depth turns it over,
    // a depth of 0 lies flat on the middle line.
    struct Case { int shape; float depth; };
    for (const auto& c : { Case { 0, 100.0f }, { 5, 50.0f }, { 5, -50.0f }, { 6, 80.0f }, { 4, -100.0f }, { 1, 0.0f },
                           { 2, 250.0f } })
    {
        const auto points = lfoShapePoints (c.shape, c.depth, region);
        // The depth is clamped to ±100 %, so 250 draws the same as 100.
        const auto d = std::clamp (c.depth * 0.01f, -1.0f, 1.0f);
        for (size_t k = 0; k < points.size(); ++k)
        {
            const auto value = SoundEngine::lfoShapeValue (c.shape, (float) k / 64.0f);
            // sign × |d| equals d, so a negative depth flips the curve about y = 70 and a depth of
            // 0 puts every point on it.
            const auto expected = 70.0f - (value - 0.5f) * (d < 0.0f ? -1.0f : 1.0f) * std::abs (d) * 36.0f;
            EXPECT_NEAR (points[k].y, expected, 1.0e-4f) << "shape " << c.shape << " depth " << c.depth << " k " << k;
        }
    }
}
