/*
 * Tests the OxilLook look-and-feel by painting controls into a RecordingCanvas, which records
 * glyphs and fills, and comparing the recorded heights, kerning, colours and bounds. The helpers
 * in the anonymous namespace paint a TextButton, a rotary knob or a linear slider and reduce the
 * recording to the few values a test checks. Most tests set the look's textScale to 1.5 before
 * drawing. The expected text heights are then base heights times that scale: for example, 18 px
 * for a button with no role is 12 × 1.5. The arrow role and the knob's value digits are the
 * exceptions and stay unscaled. Tooltip tests compare getTooltipBounds with a reference TextLayout
 * built from a 13 px font and a 420 px width limit.
 */
#include "OxilLook.h"
#include "Palette.h"
#include "RecordingContext.h"
#include "TextScaling.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// One run of consecutive glyphs that share a height, with the kerning of the run's first glyph.
struct Drawn
{
    float height;
    float kerning;
};

// Glyph heights and kerning of everything a button paints (background and text).
std::vector<Drawn> paintButton (OxilLook& look, const juce::String& role, const juce::String& text)
{
    // A real TextButton is painted, so the look's background and text drawing both run; the button
    // is 160×30 on a 200×40 canvas.
    juce::TextButton button (text);
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 160, 30);
    // An empty role leaves the property unset, which is how the "" case tests a button with no
    // role at all.
    if (role.isNotEmpty())
        button.getProperties().set (buttonRoleProperty, role);

    RecordingCanvas canvas (200, 40);
    button.paintEntireComponent (canvas.g, false);
    // The button detaches from the look before it goes out of scope, because the look outlives
    // this call.
    button.setLookAndFeel (nullptr);

    std::vector<Drawn> drawn;
    // Glyphs whose heights differ by at most 0.001 fold into one entry, so "Vel" at one size gives
    // a single Drawn. A new entry starts only when the height changes.
    for (const auto& glyph : canvas.context.glyphs)
        if (drawn.empty() || std::abs (drawn.back().height - glyph.height) > 0.001f)
            drawn.push_back ({ glyph.height, glyph.kerning });
    return drawn;
}

// Draws a 332 px knob of range 0..100 showing value onto canvas (340 px square).
void drawKnob (OxilLook& look, RecordingCanvas& canvas, double value)
{
    // The knob only supplies its range and style to drawRotarySlider; with range 0..100, value 35
    // gives a proportion of 0.35.
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setRange (0.0, 100.0);
    knob.setValue (value, juce::dontSendNotification);
    knob.setBounds (0, 0, 332, 332);

    // The look draws straight onto canvas.g without painting a component, so only what
    // drawRotarySlider itself emits is recorded.
    look.drawRotarySlider (canvas.g, 0, 0, 332, 332, (float) knob.valueToProportionOfLength (value),
                           0.0f, 0.0f, knob);
}

// Glyph numbers drawn at the knob's 50 px value height.
std::vector<int> knobValueGlyphs (OxilLook& look, double value)
{
    RecordingCanvas canvas (340, 340);
    drawKnob (look, canvas, value);
    // Keeping only 50 px glyphs drops the caption and scale labels, which are drawn at other
    // heights.
    return canvas.context.glyphsAtHeight (50.0f);
}

// Horizontal extent of the gradient fill of a linear slider.
juce::Range<float> sliderFill (double minimum, double maximum, float sliderPos, bool* hasCentreMark = nullptr)
{
    // A fresh look is used, so the text scale stays at its default.
    OxilLook look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange (minimum, maximum);

    RecordingCanvas canvas (240, 40);
    // The track runs from x = 20 to 220, so its middle is 120; sliderPos is the thumb's x in
    // canvas coordinates.
    look.drawLinearSlider (canvas.g, 20, 0, 200, 26, sliderPos, 0.0f, 0.0f, juce::Slider::LinearHorizontal, slider);

    juce::Range<float> extent;
    if (hasCentreMark != nullptr)
        *hasCentreMark = false;

    for (const auto& fill : canvas.context.fills)
    {
        // If several gradient fills are recorded, the last one sets the extent.
        if (fill.fill.isGradient())
            extent = { fill.bounds.getX(), fill.bounds.getRight() };

        // A fill exactly 1 px wide and 7 px tall counts as the centre mark.
        if (hasCentreMark != nullptr && fill.bounds.getHeight() == 7.0f && fill.bounds.getWidth() == 1.0f)
            *hasCentreMark = true;
    }

    return extent;
}
} // namespace

// Roles with an empty expected list must paint no glyphs at all. The gear case is checked on its
// own symbol height rather than on the "Vel" text.
TEST (OxilLook, ButtonTextHeightAndKerningPerRoleAtTextScaleOnePointFive)
{
    OxilLook look;
    look.textScale = 1.5f;

    struct Case { const char* role; std::vector<Drawn> expected; };
    const Case cases[] = {
        { "arrow",     { { 20.0f, 0.0f } } },     // 20 px never scales
        { "tab",       { { 15.75f, 0.06f } } },
        { "group",     { { 15.75f, 0.06f } } },
        { "pill",      { { 15.75f, 0.06f } } },
        { "ab",        { { 15.75f, 0.0f } } },
        { "character", { { 18.0f, 0.06f } } },
        { "safety",    { { 18.0f, 0.0f } } },
        { "preset",    { { 18.0f, 0.0f } } },
        { "",          { { 18.0f, 0.0f } } },     // no role at all
        { "unknown",   { { 18.0f, 0.0f } } },
        { "gear",      { { 19.5f, 0.0f } } },     // its "Aa" symbol, not the button text
        { "motion",    { { 14.25f, 0.1f } } },    // "MOTION" beside the waves
        { "power",     {} },
        { "palette",   {} },
        { "undo",      {} },
        { "redo",      {} },
    };

    for (const auto& c : cases)
    {
        const auto drawn = paintButton (look, c.role, "Vel");
        // ASSERT stops this case on a size mismatch, before the loop indexes expected out of
        // range.
        ASSERT_EQ (drawn.size(), c.expected.size()) << "role '" << c.role << "'";

        for (size_t i = 0; i < drawn.size(); ++i)
        {
            EXPECT_NEAR (drawn[i].height, c.expected[i].height, 1.0e-3f) << "role '" << c.role << "'";
            EXPECT_NEAR (drawn[i].kerning, c.expected[i].kerning, 1.0e-6f) << "role '" << c.role << "'";
        }
    }

    // currentTextScale is a global that the look changes only inside scopes while painting; after
    // all sixteen paints it must be back at 1.
    EXPECT_FLOAT_EQ (currentTextScale, 1.0f) << "the look's scopes close after painting";
}

// The expected glyphs come from a 50 px plain font, whatever the textScale is. 34.5 must show 35
// and 34.49 must show 34, so halves round up rather than truncate.
TEST (OxilLook, KnobValueRoundsHalvesAwayFromZeroAndNeverScales)
{
    OxilLook look;
    look.textScale = 1.5f;
    const auto digitsFont = makeFont (50.0f, juce::Font::plain, 0.0f);

    EXPECT_EQ (knobValueGlyphs (look, 34.5), glyphNumbersFor (digitsFont, "35"));
    EXPECT_EQ (knobValueGlyphs (look, 34.49), glyphNumbersFor (digitsFont, "34"));
    EXPECT_EQ (knobValueGlyphs (look, 0.0), glyphNumbersFor (digitsFont, "0"));
    EXPECT_EQ (knobValueGlyphs (look, 100.0), glyphNumbersFor (digitsFont, "100"));
}

// At scale 1.5 the caption is 15.75 px (10.5 × 1.5) and the scale ends are 15 px (10 × 1.5), while
// the value stays at 50. A total of 12 glyphs (2 + 6 + 4) shows that nothing else is drawn as
// text.
TEST (OxilLook, KnobCaptionAndScaleFollowTheTextScale)
{
    OxilLook look;
    look.textScale = 1.5f;

    RecordingCanvas canvas (340, 340);
    drawKnob (look, canvas, 35.0);

    const auto& glyphs = canvas.context.glyphs;
    auto countAt = [&glyphs] (float h)
    {
        return std::count_if (glyphs.begin(), glyphs.end(), [h] (const auto& g) { return std::abs (g.height - h) < 1.0e-3f; });
    };

    EXPECT_EQ (countAt (50.0f), 2);    // "35"
    EXPECT_EQ (countAt (15.75f), 6);   // "WARMTH"
    EXPECT_EQ (countAt (15.0f), 4);    // "0" and "100"
    EXPECT_EQ ((long) glyphs.size(), 12L);
}

TEST (OxilLook, KnobAccentFollowsThePalette)
{
    // At p = 0 the value colour is the accent itself; the pointer dot is filled with it.
    for (const auto& [code, accent] : std::map<int, juce::Colour> { { 0, sage },
                                                                     { 2, juce::Colour (0xffaab9b6) },
                                                                     { 7, sage } })
    {
        OxilLook look;
        // Each palette gets a fresh look, so one iteration cannot affect the next.
        look.selectedPalette = code;
        RecordingCanvas canvas (340, 340);
        drawKnob (look, canvas, 0.0);

        // The pointer dot is recognised as a solid, non-gradient fill 4.8 px wide in the accent
        // colour.
        const bool pointerInAccent = std::any_of (canvas.context.fills.begin(), canvas.context.fills.end(), [&] (const auto& f)
        {
            return ! f.fill.isGradient() && f.fill.colour == accent
                && std::abs (f.bounds.getWidth() - 4.8f) < 0.01f;
        });
        EXPECT_TRUE (pointerInAccent) << "palette " << code;
    }
}

// When the range crosses zero, the gradient spans the track middle (120) and the thumb in either
// order; otherwise it starts at the track's left end (20). The end is always 0.1 past the larger
// x. For example, -6..12 at 50 gives 50..120.1, and 1..12 at 20 still gives a 0.1 px fill.
TEST (OxilLook, LinearSliderFillStartsAtTheTrackMiddleWhenTheRangeCrossesZero)
{
    // Track from x = 20 to 220; its middle is 120.
    struct Case { double minimum, maximum; float pos; float from, to; bool centreMark; };
    const Case cases[] = {
        { -6.0, 12.0, 200.0f, 120.0f, 200.1f, true },  // not symmetric, still the middle
        { -6.0, 12.0, 50.0f,  50.0f,  120.1f, true },
        { -100.0, 100.0, 120.0f, 120.0f, 120.1f, true },
        { 0.0, 100.0, 150.0f, 20.0f, 150.1f, false },
        { 1.0, 12.0, 20.0f, 20.0f, 20.1f, false },
    };

    for (const auto& c : cases)
    {
        bool centreMark = false;
        const auto extent = sliderFill (c.minimum, c.maximum, c.pos, &centreMark);
        EXPECT_NEAR (extent.getStart(), c.from, 0.01f) << c.minimum << ".." << c.maximum << " at " << c.pos;
        EXPECT_NEAR (extent.getEnd(), c.to, 0.01f) << c.minimum << ".." << c.maximum << " at " << c.pos;
        EXPECT_EQ (centreMark, c.centreMark) << c.minimum << ".." << c.maximum;
    }
}

// Each pass sets textScale and calls lookAndFeelChanged, which lays the box's label out again.
TEST (OxilLook, ComboBoxTextIsScaledOnceAndFollowsScaleChanges)
{
    OxilLook look;
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.addItemList ({ "Sine", "Triangle" }, 1);
    box.setSelectedItemIndex (0, juce::dontSendNotification);
    box.setBounds (0, 0, 200, 26);

    for (const float scale : { 1.5f, 1.0f, 1.2f })
    {
        look.textScale = scale;
        box.lookAndFeelChanged(); // repositions the text as a real look change does

        RecordingCanvas canvas (220, 40);
        box.paintEntireComponent (canvas.g, false);
        EXPECT_EQ (canvas.context.glyphHeights().size(), 1u);
        // 11.5 × scale rather than 11.5 × scale² shows the scale is applied once; at 1.5, a double
        // application would give 25.875.
        EXPECT_NEAR (canvas.context.glyphHeights().front(), 11.5f * scale, 1.0e-3f) << "scale " << scale;
    }

    // A scale change alone (no relayout) must not leave the text at a stale size.
    look.textScale = 0.9f;
    // No lookAndFeelChanged here: painting alone must pick up 0.9 and give 10.35 px.
    RecordingCanvas canvas (220, 40);
    box.paintEntireComponent (canvas.g, false);
    EXPECT_NEAR (canvas.context.glyphHeights().front(), 11.5f * 0.9f, 1.0e-3f);

    // The box detaches before it goes out of scope, because the look outlives it.
    box.setLookAndFeel (nullptr);
}

// Each getter returns its base height times 1.5: popup 14 → 21, combo box 11.5 → 17.25, and the
// label's own 10 px font → 15.
TEST (OxilLook, FontGettersMultiplyByTheTextScale)
{
    OxilLook look;
    look.textScale = 1.5f;
    juce::ComboBox box;
    juce::Label label ("l", "x");
    label.setFont (makeFont (10.0f, juce::Font::plain, 0.0f));

    EXPECT_NEAR (look.getPopupMenuFont().getHeight(), 21.0f, 1.0e-4f);
    EXPECT_NEAR (look.getComboBoxFont (box).getHeight(), 17.25f, 1.0e-4f);
    EXPECT_NEAR (look.getLabelFont (label).getHeight(), 15.0f, 1.0e-4f);
}

// The text box holds the unscaled 11.5 px font; scaling appears only when getLabelFont is asked,
// which gives 11.5 × 1.5 = 17.25.
TEST (OxilLook, SliderValueBoxIsNamedCentredAndScaledWhenDrawn)
{
    OxilLook look;
    look.textScale = 1.5f;
    juce::Slider slider ("drive detail");
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 80, 23);
    slider.setLookAndFeel (&look);

    // The test takes ownership of the returned label and deletes it at the end of the scope.
    std::unique_ptr<juce::Label> box (look.createSliderTextBox (slider));
    EXPECT_EQ (box->getName(), "drive detail value");
    EXPECT_EQ (box->getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 11.5f);
    EXPECT_NEAR (look.getLabelFont (*box).getHeight(), 17.25f, 1.0e-4f);

    slider.setLookAndFeel (nullptr);
}

// The box sits 24 px right of and 8 px below the given point, so (100, 100) becomes (124, 108).
// Near an edge it is shifted only along that axis until it fits inside the parent, never moved to
// the other side of the point.
TEST (OxilLook, TooltipSitsBelowRightAndIsPushedInsideNeverFlipped)
{
    OxilLook look;
    const juce::Rectangle<int> parent (0, 0, 800, 600);

    const auto box = look.getTooltipBounds ("Drive: choose", { 100, 100 }, parent);
    EXPECT_EQ (box.getPosition(), juce::Point<int> (124, 108));

    juce::AttributedString reference;
    reference.append ("Drive: choose", makeFont (13.0f, juce::Font::plain, 0.0f));
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (reference, 420.0f);
    // The size is the reference text layout plus a 26 px horizontal margin and a 10 px vertical
    // margin.
    EXPECT_EQ (box.getWidth(), (int) layout.getWidth() + 26);
    EXPECT_EQ (box.getHeight(), (int) layout.getHeight() + 10);

    const auto nearRight = look.getTooltipBounds ("Drive: choose", { 790, 100 }, parent);
    EXPECT_EQ (nearRight.getRight(), 800);
    EXPECT_EQ (nearRight.getY(), 108) << "only moved sideways";
    EXPECT_EQ (nearRight.getWidth(), box.getWidth());

    const auto nearBottom = look.getTooltipBounds ("Drive: choose", { 100, 595 }, parent);
    EXPECT_EQ (nearBottom.getBottom(), 600);
    EXPECT_EQ (nearBottom.getX(), 124);
}

// The long tip may use at most 420 px of text width plus the margin. Its text must be at least two
// single-line heights tall, less 1 px for rounding. At scale 1.5 it grows taller within the same
// width limit.
TEST (OxilLook, LongTooltipsWrapIntoBalancedLinesAndGrowWithTheTextScale)
{
    OxilLook look;
    const juce::Rectangle<int> parent (0, 0, 2000, 2000);
    const juce::String tip = "Res Sensitivity: click the value to type. Hold Shift while dragging for fine control. "
                             "Double-click resets this control.";

    const auto oneLine = look.getTooltipBounds ("Short", { 0, 0 }, parent);
    const auto wrapped = look.getTooltipBounds (tip, { 0, 0 }, parent);

    EXPECT_LE (wrapped.getWidth(), 420 + 26);
    EXPECT_GE (wrapped.getHeight() - 10, 2 * (oneLine.getHeight() - 10) - 1) << "at least two lines";

    look.textScale = 1.5f;
    const auto larger = look.getTooltipBounds (tip, { 0, 0 }, parent);
    EXPECT_GT (larger.getHeight(), wrapped.getHeight());
    EXPECT_LE (larger.getWidth(), 420 + 26);
}

TEST (OxilLook, TooltipTextIsCentredInItsBox)
{
    OxilLook look;
    const juce::String tip ("Ratio: choose");
    const auto box = look.getTooltipBounds (tip, { 0, 0 }, { 0, 0, 1000, 1000 });

    RecordingCanvas canvas (box.getWidth() + 10, box.getHeight() + 10);
    look.drawTooltip (canvas.g, tip, box.getWidth(), box.getHeight());

    ASSERT_FALSE (canvas.context.glyphs.empty());
    // A first glyph at x ≈ 13 shows the text is inset by half the 26 px margin; its 13 px height
    // matches the font used for the bounds at scale 1.
    EXPECT_NEAR (canvas.context.glyphs.front().x, 13.0f, 1.0f) << "half of the 26 px margin on the left";
    EXPECT_NEAR (canvas.context.glyphs.front().height, 13.0f, 1.0e-3f);
}
