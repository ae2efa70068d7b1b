/*
 * Draws the editor's controls in its own style: buttons chosen by a "role" component property, the
 * warmth rotary knob, linear sliders, combo boxes, labels and tooltips. drawButtonBackground sends
 * each button to a shape helper by its role. drawButtonText either skips the text or picks a
 * height and kerning for the role. Text heights are nominal values multiplied by textScale, either
 * through a ScopedTextScale opened at the start of a draw call or directly in the font getters.
 * Label fonts stay unscaled, and getLabelFont scales them when the label draws. The knob's
 * value-independent layers come from the knobBase sprite, and the value-dependent parts are
 * painted over it on each call.
 */
#include "OxilLook.h"

#include "Halo.h"
#include "Palette.h"
#include "TextScaling.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float knobHalfSweep = 2.3561945f; // 135 degrees either side of 12 o'clock
// Full sweep, twice knobHalfSweep (270 degrees). A proportional value p maps to the angle
// knobSweep * p - knobHalfSweep, so p = 0 lands at -135 degrees and p = 1 at +135 degrees from 12
// o'clock.
constexpr float knobSweep = 4.712389f;

// Curved joints and rounded caps are used for every arc, chevron and icon stroke, so their ends
// look soft rather than square.
juce::PathStrokeType roundStroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

// A component without the property gives a void var, whose text is empty. An empty role matches no
// role name, so such a button falls through to the plain hover fill and the default text style.
juce::String roleOf (const juce::Component& component)
{
    return component.getProperties()[buttonRoleProperty].toString();
}

// These roles are drawn as a rounded pill with a faint sage fill while toggled on.
bool isPillRole (const juce::String& role)
{
    return role == "character" || role == "tab" || role == "group"
        || role == "safety" || role == "pill" || role == "ab";
}

// Indices 1 and 2 get their own colours. Any other index gets the default, including a missing
// property, which reads as 0.
juce::Colour swatchColour (int paletteIndex)
{
    if (paletteIndex == 1) return juce::Colour (0xff9f9d6c);
    if (paletteIndex == 2) return juce::Colour (0xff7f908c);
    return juce::Colour (0xff849e78);
}

// Insets by half a pixel on each side so a thin outline stroked along the edge stays inside the
// component. Sizes below 1 clamp to 0; e.g. 40 x 20 gives (0.5, 0.5, 39, 19).
juce::Rectangle<float> shrunkBounds (float width, float height)
{
    return { 0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f) };
}

// An 11 px dot centred in the button: fully opaque when on or hovered, 0.55 alpha otherwise. The
// on state adds a 17.4 px ring around it, which shares the dot's centre because 3.2 + 11 + 3.2 =
// 17.4.
void drawPaletteDot (juce::Graphics& g, juce::Button& button, juce::Rectangle<float> b, bool on, bool over)
{
    const auto colour = swatchColour ((int) button.getProperties()[paletteIndexProperty]);
    const auto dot = juce::Rectangle<float> (11.0f, 11.0f).withCentre (b.getCentre());

    g.setColour (colour.withAlpha (on || over ? 1.0f : 0.55f));
    g.fillEllipse (dot);

    if (on)
    {
        g.setColour (colour.withAlpha (0.6f));
        g.drawEllipse (dot.getX() - 3.2f, dot.getY() - 3.2f, 17.4f, 17.4f, 0.7f);
    }
}

void drawPill (juce::Graphics& g, juce::Rectangle<float> b, bool on, bool over)
{
    // A corner radius of half the height makes both ends fully round.
    const float corner = b.getHeight() * 0.5f;

    if (on)
    {
        g.setColour (sage.withAlpha (0.1f));
        g.fillRoundedRectangle (b, corner);
    }

    // When off and not hovered the outline has zero alpha, so a resting pill shows nothing but its
    // text.
    const auto outline = on ? sage.withAlpha (0.32f) : paper.withAlpha (over ? 0.15f : 0.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (b, corner, 0.7f);
}

// The settings button is the bold letters "Aa" rather than an icon. Their alpha rises from 0.75 to
// 0.95 on hover and to 1 while pressed.
void drawGear (juce::Graphics& g, juce::Rectangle<float> b, bool over, bool down)
{
    if (over)
    {
        g.setColour (sage.withAlpha (0.1f));
        g.fillRoundedRectangle (b, b.getHeight() * 0.5f);
    }

    const float alpha = down ? 1.0f : (over ? 0.95f : 0.75f);
    drawScaledText (g, "Aa", b, 13.0f, paper.withAlpha (alpha), juce::Justification::centred, 0.0f, juce::Font::bold);
}

void drawPower (juce::Graphics& g, juce::Rectangle<float> b, bool on, bool over)
{
    const auto centre = b.getCentre();

    // The disc behind the symbol is faintest when on (bypassed) and strongest on hover. It is
    // inset 2 px with sizes clamped at 0 so tiny buttons don't get a negative ellipse.
    g.setColour (sage.withAlpha (on ? 0.025f : (over ? 0.16f : 0.08f)));
    g.fillEllipse (b.getX() + 2.0f, b.getY() + 2.0f,
                   juce::jmax (b.getWidth() - 4.0f, 0.0f), juce::jmax (b.getHeight() - 4.0f, 0.0f));

    // The button is bound to "bypass": on means bypassed, so the symbol dims.
    g.setColour (on ? moss.withAlpha (0.55f) : sage);

    juce::Path arc;
    // The arc leaves a gap of 0.65 rad on each side of 12 o'clock (angle 0) and sits 0.7 px low.
    // The stroke drawn next passes through that gap, from 8.5 px to 1 px above the centre.
    arc.addCentredArc (centre.x, centre.y + 0.7f, 7.0f, 7.0f, 0.0f, 0.65f, 2.0f * pi - 0.65f, true);
    g.strokePath (arc, roundStroke (1.4f));
    g.drawLine (centre.x, centre.y - 8.5f, centre.x, centre.y - 1.0f, 1.4f);
}

void drawUndoRedo (juce::Graphics& g, juce::Button& button, juce::Rectangle<float> b,
                   bool isUndo, bool over, bool down)
{
    // A disabled button gets no hover fill and a dim moss colour, whatever the mouse does.
    const bool enabled = button.isEnabled();

    if (over && enabled)
    {
        g.setColour (sage.withAlpha (down ? 0.14f : 0.08f));
        g.fillRoundedRectangle (b, b.getHeight() * 0.5f);
    }

    // d mirrors the drawing horizontally: 1 for undo, -1 for redo, so one routine draws both.
    const float d = isUndo ? 1.0f : -1.0f;
    const auto centre = b.getCentre();
    const auto colour = enabled ? paper.withAlpha (over ? 0.95f : 0.7f) : moss.withAlpha (0.28f);

    juce::Path arc;
    // For undo the arc runs from -1.9 to 1.2 rad. For redo both angles change sign, giving the
    // mirror image.
    arc.addCentredArc (centre.x, centre.y + 1.5f, 6.5f, 6.0f, 0.0f, -1.9f * d, 1.2f * d, true);
    g.setColour (colour);
    g.strokePath (arc, roundStroke (1.3f));

    // The arrow head sits at the arc's start point. Its tip is 4.2 px to the left for undo and to
    // the right for redo, and its base spans 3.4 px above and below.
    const auto p = arc.getPointAlongPath (0.0f);
    juce::Path head;
    head.addTriangle (p.x - 4.2f * d, p.y, p.x + 1.6f * d, p.y - 3.4f, p.x + 1.6f * d, p.y + 3.4f);
    g.fillPath (head);
}

void drawMotion (juce::Graphics& g, juce::Rectangle<float> b, bool on, bool over)
{
    if (over)
    {
        g.setColour (sage.withAlpha (0.035f));
        g.fillRoundedRectangle (b, 14.0f);
    }

    // All parts of the icon take sage when on and a dimmed moss when off. The caption starts 38 px
    // in, and a 3 px dot sits at the right end.
    const auto c = on ? sage : moss.withAlpha (0.6f);
    const float centreY = b.getCentreY();

    for (int i = 0; i < 3; ++i)
    {
        juce::Path wave;

        for (int j = 0; j <= 20; ++j)
        {
            const float px = b.getX() + 8.0f + (float) j;
            // Rows sit at centreY - 5, centreY and centreY + 5. Each wave is 21 points 1 px apart
            // with amplitude 1.3 px and spans 0.28 * 20 = 5.6 rad, a little under one period.
            const float py = centreY - 5.0f + 5.0f * (float) i + 1.3f * std::sin (0.28f * (float) j);

            if (j == 0)
                wave.startNewSubPath (px, py);
            else
                wave.lineTo (px, py);
        }

        g.setColour (c.withMultipliedAlpha (0.8f));
        g.strokePath (wave, juce::PathStrokeType (0.8f));
    }

    drawScaledText (g, "MOTION", { b.getX() + 38.0f, b.getY(), juce::jmax (b.getWidth() - 38.0f, 0.0f), b.getHeight() },
                    9.5f, c, juce::Justification::centredLeft, 0.1f, juce::Font::plain);

    g.setColour (c);
    g.fillEllipse (b.getX() + b.getWidth() - 11.0f, centreY - 1.5f, 3.0f, 3.0f);
}

struct ButtonTextStyle
{
    float height;
    float kerning;
};

// Any other role, including none, gets 12 px with no kerning. "ab" shares the pill height but has
// no kerning.
ButtonTextStyle buttonTextStyle (const juce::String& role)
{
    if (role == "arrow")                                      return { 20.0f, 0.0f };
    if (role == "tab" || role == "group" || role == "pill")   return { 10.5f, 0.06f };
    if (role == "ab")                                         return { 10.5f, 0.0f };
    if (role == "character")                                  return { 12.0f, 0.06f };
    return { 12.0f, 0.0f };
}

// For these roles the background drawing is the whole button, so drawButtonText must not add the
// button's text over it.
bool roleDrawsNoText (const juce::String& role)
{
    return role == "power" || role == "motion" || role == "palette"
        || role == "gear" || role == "undo" || role == "redo";
}

// Angles are in radians, clockwise from 12 o'clock, as addCentredArc takes them. The path starts a
// new sub-path at the first angle, so nothing joins it to a previous point.
juce::Path centredArc (float cx, float cy, float radius, float from, float to)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    return arc;
}

// The knob's parts that do not move with its value: shadow, track, body, rim and face.
void paintKnobBase (juce::Graphics& g, float cx, float cy, float R)
{
    // Shadow: stacked rings darken toward a centre 8 px below the knob's.
    for (int n = 16; n >= 1; --n)
    {
        const float fn = (float) n;
        // Layer n has alpha (17 - n) * 0.009: 0.009 for the widest layer (n = 16) up to 0.144 for
        // the smallest (n = 1). Each layer is 2.6n px wider and 1.4n px taller than the knob.
        g.setColour (juce::Colours::black.withAlpha ((17.0f - fn) * 0.009f));
        g.fillEllipse (cx - R - 1.3f * fn, cy - R + 8.0f - 0.4f * fn, 2.0f * R + 2.6f * fn, 2.0f * R + 1.4f * fn);
    }

    g.setColour (juce::Colour (0xffb7c3af).withAlpha (0.08f));
    // The faint track covers the full sweep at radius R + 11. That is the radius the value arc
    // uses in drawRotarySlider, so the arc lies exactly over it.
    g.strokePath (centredArc (cx, cy, R + 11.0f, -knobHalfSweep, knobHalfSweep), roundStroke (2.0f));

    {
        // The body gradient runs diagonally from the knob's top-left corner to its bottom-right,
        // with two inner stops.
        juce::ColourGradient body (juce::Colour (0xff75816b), cx - R, cy - R,
                                   juce::Colour (0xff101a15), cx + R, cy + R, false);
        body.addColour (0.35, juce::Colour (0xff2c3c30));
        body.addColour (0.55, juce::Colour (0xff15231a));
        g.setGradientFill (body);
        g.fillEllipse (cx - R, cy - R, 2.0f * R, 2.0f * R);
    }

    // The rim is inset half a pixel so its 0.8 px stroke stays on the body.
    const float rim = juce::jmax (2.0f * R - 1.0f, 0.0f);
    g.setColour (juce::Colour (0xffc4d1b7).withAlpha (0.15f));
    g.drawEllipse (cx - R + 0.5f, cy - R + 0.5f, rim, rim, 0.8f);

    // The face is the body inset 5 px on every side. drawRotarySlider recomputes the same L, T and
    // D for the layers it draws over the face, so both places must change together.
    const float L = cx - R + 5.0f;
    const float T = cy - R + 5.0f;
    const float D = juce::jmax (2.0f * R - 10.0f, 0.0f);
    juce::ColourGradient face (juce::Colour (0xff394b37), L, T, juce::Colour (0xff19281f), L + D, T + D, false);
    face.addColour (0.36, juce::Colour (0xff2d412c));
    face.addColour (0.7, juce::Colour (0xff223322));
    g.setGradientFill (face);
    g.fillEllipse (L, T, D, D);
}
} // namespace

float textScaleOf (juce::Component& component)
{
    if (auto* look = dynamic_cast<OxilLook*> (&component.getLookAndFeel()))
        return look->textScale;

    return currentTextScale;
}

OxilLook::OxilLook()
{
    // Only the popup menu colours are set here; the controls below draw with palette colours
    // directly.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff1a2923));
    setColour (juce::PopupMenu::textColourId, paper);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff3c5140));
    setColour (juce::PopupMenu::highlightedTextColourId, paper);
}

//==============================================================================
void OxilLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                 float sliderPos, float, float, juce::Slider& slider)
{
    // Open for the whole call so every drawScaledText below follows this look's textScale.
    const ScopedTextScale scope (textScale);

    const float p = sliderPos;
    const float cx = (float) x + (float) width * 0.5f;
    const float cy = (float) y + (float) height * 0.5f;
    // Leaves a 20 px margin inside the smaller side. E.g. a 200 x 180 area gives R = 70 and a
    // value arc radius A = 81.
    const float R = (float) juce::jmin (width, height) * 0.5f - 20.0f;
    const float A = R + 11.0f;
    const auto accent = paletteAccentColour (selectedPalette);
    // The accent moves toward amber by 0.78 of the position: p = 0.5 goes 39 % of the way, and p =
    // 1 stops at 78 %.
    const auto V = accent.interpolatedWith (amber, juce::jlimit (0.0f, 1.0f, 0.78f * p));
    // p = 0 gives -135 degrees, p = 0.5 gives 0 (12 o'clock), and p = 1 gives +135 degrees.
    const float angle = knobSweep * p - knobHalfSweep;

    // Shadow, track, body, rim and face do not change with the value: they come from an image.
    // The value arc lies wholly outside the body, so it may go on top of them.
    knobBase.draw (g, { cx - R - 23.0f, cy - R - 14.0f, 2.0f * R + 46.0f, 2.0f * R + 40.0f },
                   LayerSprite::deviceOriginOf (slider, g.getInternalContext().getPhysicalPixelScaleFactor()),
                   [cx, cy, R] (juce::Graphics& layer) { paintKnobBase (layer, cx, cy, R); });

    // The arc is skipped at the very bottom, where it would have almost no length. It is stroked
    // twice: a wide faint glow under a thin bright line.
    if (p > 0.0001f)
    {
        const auto valueArc = centredArc (cx, cy, A, -knobHalfSweep, angle);
        g.setColour (V.withAlpha (0.1f));
        g.strokePath (valueArc, roundStroke (8.0f));
        g.setColour (V.withAlpha (0.8f));
        g.strokePath (valueArc, roundStroke (2.1f));
    }

    const float L = cx - R + 5.0f;
    const float T = cy - R + 5.0f;
    const float D = juce::jmax (2.0f * R - 10.0f, 0.0f);
    // The glow sits toward the face's upper left. Its alpha rises from 0.08 at p = 0 to 0.15 at p
    // = 1.
    fillRadialHalo (g, { L + 12.0f, T + 7.0f, 0.8f * D, 0.55f * D }, V.withAlpha (0.07f * p + 0.08f));

    g.setColour (juce::Colour (0xffe6efda).withAlpha (0.06f));
    // A short highlight arc just inside the face edge, from -1.45 to 0.2 rad, on the upper left.
    g.strokePath (centredArc (cx, cy, R - 6.0f, -1.45f, 0.2f), juce::PathStrokeType (1.0f));

    const float inner = juce::jmax (D - 8.0f, 0.0f);
    g.setColour (ink.withAlpha (0.3f));
    g.drawEllipse (L + 4.0f, T + 4.0f, inner, inner, 0.6f);

    // The pointer dot sits 19 px in from the knob edge. Screen y grows downward, so subtracting r
    // * cos puts angle 0 straight up.
    const float r = R - 19.0f;
    const float px = cx + r * std::sin (angle);
    const float py = cy - r * std::cos (angle);
    fillRadialHalo (g, { px - 12.0f, py - 12.0f, 24.0f, 24.0f }, V.withAlpha (0.22f));
    g.setColour (V);
    g.fillEllipse (px - 2.4f, py - 2.4f, 4.8f, 4.8f);

    // Halves round away from zero, so 34.5 reads 35.
    const auto valueText = juce::String ((juce::int64) std::llround (slider.getValue()));
    // The number sits in a fixed 140 x 62 box centred on the knob, whatever R is.
    drawScaledText (g, valueText, { cx - 70.0f, cy - 29.0f, 140.0f, 62.0f }, 50.0f, paper,
                    juce::Justification::centred, 0.0f, juce::Font::plain);

    // The caption brightens to paper while the mouse is over the knob or the knob is being
    // dragged.
    const auto captionColour = slider.isMouseOverOrDragging (false) ? paper : moss.brighter (0.1f);
    drawScaledText (g, "WARMTH", { cx - 90.0f, cy + 35.0f, 180.0f, 22.0f }, 10.5f, captionColour,
                    juce::Justification::centred, 0.2f, juce::Font::plain);

    const auto scaleColour = moss.withAlpha (0.65f);
    // Both end labels sit 0.72 * A below the centre. The arc ends at cos(135 degrees) * -A, about
    // 0.71 * A below, so the labels line up with the ends of the sweep.
    drawScaledText (g, "0", { cx - A - 7.0f, cy + 0.72f * A, 25.0f, 18.0f }, 10.0f, scaleColour,
                    juce::Justification::centredLeft, 0.0f, juce::Font::plain);
    drawScaledText (g, "100", { cx + A - 36.0f, cy + 0.72f * A, 33.0f, 18.0f }, 10.0f, scaleColour,
                    juce::Justification::centredRight, 0.0f, juce::Font::plain);

    if (slider.hasKeyboardFocus (false))
    {
        // The focus ring lies 19 px outside the knob body, giving a diameter of 2R + 38.
        const float ring = juce::jmax (2.0f * R + 38.0f, 0.0f);
        g.setColour (sage.withAlpha (0.35f));
        g.drawEllipse (cx - R - 19.0f, cy - R - 19.0f, ring, ring, 1.0f);
    }
}

void OxilLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                 float sliderPos, float, float, const juce::Slider::SliderStyle,
                                 juce::Slider& slider)
{
    const float left = (float) x;
    const float w = (float) width;
    const float cy = (float) y + (float) height * 0.5f;
    const float s = sliderPos;

    g.setColour (paper.withAlpha (0.09f));
    // The track is a 2 px bar across the full width, centred vertically.
    g.fillRoundedRectangle (left, cy - 1.0f, w, 2.0f, 1.0f);

    // A range across zero fills from the track's middle, even when 0 is not the middle value.
    const bool bipolar = slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
    // Example: a range of -12..12 on a 200 px track puts origin at left + 100. A thumb at left +
    // 150 fills 100..150, and one at left + 50 fills 50..100.
    const float origin = bipolar ? left + w * 0.5f : left;

    // The gradient spans the whole track, so a fill's colour depends on where it lies rather than
    // on its length.
    g.setGradientFill (juce::ColourGradient (sage.withAlpha (0.45f), left, cy,
                                             amber.withAlpha (0.65f), left + w, cy, false));
    // The extra 0.1 px keeps a fill of zero length from having zero width.
    g.fillRoundedRectangle (juce::jmin (s, origin), cy - 1.0f, std::abs (s - origin) + 0.1f, 2.0f, 1.0f);

    if (bipolar)
    {
        g.setColour (paper.withAlpha (0.3f));
        // The tick marks the fill origin of a bipolar range.
        g.fillRect (origin - 0.5f, cy - 3.5f, 1.0f, 7.0f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // The shadow is 12 px, centred 2 px below the 9 px thumb, and is drawn first so the thumb
    // covers its top.
    g.fillEllipse (s - 6.0f, cy - 4.0f, 12.0f, 12.0f);

    g.setColour (paper.withAlpha (slider.isMouseOverOrDragging (false) ? 1.0f : 0.85f));
    g.fillEllipse (s - 4.5f, cy - 4.5f, 9.0f, 9.0f);
    g.setColour (ink.withAlpha (0.2f));
    g.drawEllipse (s - 4.5f, cy - 4.5f, 9.0f, 9.0f, 0.7f);
}

juce::Label* OxilLook::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);

    // Unscaled here: getLabelFont applies the text scale whenever the label draws.
    label->setFont (makeFont (sliderValueTextHeight, juce::Font::plain, 0.0f));
    // Derives the label's name from the slider's; e.g. a slider named "Mix" gets a label named
    // "Mix value".
    label->setName (slider.getName() + " value");
    label->setJustificationType (juce::Justification::centred);
    return label;
}

//==============================================================================
void OxilLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                     bool over, bool down)
{
    const ScopedTextScale scope (textScale);

    const auto b = shrunkBounds ((float) button.getWidth(), (float) button.getHeight());
    const bool on = button.getToggleState();
    const auto role = roleOf (button);

    // Each known role gets exactly one drawing. Any other button shows only a rounded sage fill,
    // and only while hovered or pressed.
    if (role == "palette")
        drawPaletteDot (g, button, b, on, over);
    else if (isPillRole (role))
        drawPill (g, b, on, over);
    else if (role == "gear")
        drawGear (g, b, over, down);
    else if (role == "power")
        drawPower (g, b, on, over);
    else if (role == "undo" || role == "redo")
        drawUndoRedo (g, button, b, role == "undo", over, down);
    else if (role == "motion")
        drawMotion (g, b, on, over);
    else if (down || over)
    {
        g.setColour (sage.withAlpha (down ? 0.12f : 0.06f));
        g.fillRoundedRectangle (b, 10.0f);
    }

    // The focus outline is added on top for every role, 1 px inside the shrunk bounds.
    if (button.hasKeyboardFocus (false))
    {
        g.setColour (sage.withAlpha (0.6f));
        g.drawRoundedRectangle (b.getX() + 1.0f, b.getY() + 1.0f,
                                juce::jmax (b.getWidth() - 2.0f, 0.0f), juce::jmax (b.getHeight() - 2.0f, 0.0f),
                                10.0f, 1.0f);
    }
}

void OxilLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const ScopedTextScale scope (textScale);

    const auto role = roleOf (button);

    // Returning here leaves the role's background as the button's only drawing.
    if (roleDrawsNoText (role))
        return;

    const auto style = buttonTextStyle (role);
    // Toggled-on buttons use full paper. The rest use moss, brightened more on hover.
    const auto colour = button.getToggleState() ? paper
                                                : moss.brighter (button.isMouseOver (false) ? 0.3f : 0.05f);

    // The text is centred in the whole button. Height and kerning come from the role, and the open
    // scale applies textScale.
    drawScaledText (g, button.getButtonText(), button.getLocalBounds().toFloat(), style.height, colour,
                    juce::Justification::centred, style.kerning, juce::Font::plain);
}

//==============================================================================
juce::Font OxilLook::getPopupMenuFont()
{
    // Menu and combo fonts are scaled here, when they are requested, rather than when they are
    // drawn.
    return makeFont (popupMenuTextHeight * textScale, juce::Font::plain, 0.0f);
}

void OxilLook::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                             int, int, int, int, juce::ComboBox& box)
{
    const ScopedTextScale scope (textScale);

    // The box counts as hot while hovered or while its popup is open, so it stays lit during a
    // selection.
    const bool hot = box.isMouseOver (false) || box.isPopupActive();
    const auto b = shrunkBounds ((float) width, (float) height);

    g.setColour (paper.withAlpha (hot ? 0.055f : 0.035f));
    g.fillRoundedRectangle (b, 9.0f);
    g.setColour (paper.withAlpha (hot ? 0.14f : 0.075f));
    g.drawRoundedRectangle (b, 9.0f, 0.7f);

    // The chevron is a 6 px wide V pointing down, 11 px in from the right edge. That is inside the
    // strip positionComboBoxText keeps free of the label.
    const float kx = b.getX() + b.getWidth() - 11.0f;
    const float ky = b.getY() + b.getHeight() * 0.5f;
    juce::Path chevron;
    chevron.startNewSubPath (kx - 3.0f, ky - 1.0f);
    chevron.lineTo (kx, ky + 2.0f);
    chevron.lineTo (kx + 3.0f, ky - 1.0f);

    g.setColour (moss.withAlpha (isButtonDown || box.isPopupActive() ? 1.0f : 0.75f));
    g.strokePath (chevron, roundStroke (1.3f));
}

juce::Font OxilLook::getComboBoxFont (juce::ComboBox&)
{
    return makeFont (comboBoxTextHeight * textScale, juce::Font::plain, 0.0f);
}

void OxilLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label runs from 4 px in to 20 px short of the right edge, leaving room for the chevron.
    label.setBounds (4, 1, box.getWidth() - 24, box.getHeight() - 2);

    // The label keeps the nominal height; getLabelFont scales it when drawing, so the text is
    // 11.5 x textScale once, and follows later scale changes.
    label.setFont (makeFont (comboBoxTextHeight, juce::Font::plain, 0.0f));
}

juce::Font OxilLook::getLabelFont (juce::Label& label)
{
    // The font a label holds is scaled when it draws, so labels given nominal heights follow
    // textScale changes without being refreshed. Any font set on a label must therefore be
    // nominal.
    const auto font = label.getFont();
    return font.withHeight (font.getHeight() * textScale);
}

//==============================================================================
juce::TextLayout OxilLook::layoutTooltip (const juce::String& text, float maxWidth)
{
    // A single attributed run in the tooltip text colour at the scaled tooltip height, wrapped
    // with balanced line lengths to at most maxWidth.
    juce::AttributedString attributed;
    attributed.append (text, makeFont (tooltipTextHeight * textScale, juce::Font::plain, 0.0f),
                       findColour (juce::TooltipWindow::textColourId));

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (attributed, maxWidth);
    return layout;
}

juce::Rectangle<int> OxilLook::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                 juce::Rectangle<int> parentArea)
{
    // The box is the text layout plus 26 px of width and 10 px of height. E.g. a 200 x 16 layout
    // gives a 226 x 26 box at the mouse position + (24, 8).
    const auto layout = layoutTooltip (tipText, tooltipMaxTextWidth);

    // Always below-right of the mouse; near an edge the box is pushed inside, never flipped.
    return juce::Rectangle<int> (screenPos.x + 24, screenPos.y + 8,
                                 (int) layout.getWidth() + 26, (int) layout.getHeight() + 10)
        .constrainedWithin (parentArea);
}

void OxilLook::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;

    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);

    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (shrunkBounds (w, h), 5.0f, 1.0f);

    // The wrap width is the box width less 22 px. With the 26 px added in getTooltipBounds, that
    // is 4 px more than the measured text width, and the text block is centred in the box.
    const auto layout = layoutTooltip (text, w - 22.0f);
    const auto textBlock = juce::Rectangle<float> (layout.getWidth(), layout.getHeight())
                               .withCentre ({ w * 0.5f, h * 0.5f });
    layout.draw (g, textBlock);
}
