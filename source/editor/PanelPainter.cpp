/*
 * Paints the main panel's own layers for one frame from a PanelPaintInput. paintPanel derives the
 * tone once. It then either lets the image cache draw the backdrop and adds only the animated
 * layers on top, or paints every layer in order when there is no cache or the cache declines.
 * After that it draws the fixed header texts, the layer for the current view (ADVANCED hint and
 * readout, or MAIN status and badge) and the footer with its two meter rows. The animated layers
 * depend only on the motion time t and the halo amount h, so a fixed t gives the same frame. All
 * coordinates are fixed design coordinates.
 */
#include "PanelPainter.h"

#include "Halo.h"
#include "Palette.h"
#include "PanelReadouts.h"
#include "TextScaling.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Thin wrapper over drawScaledText, with plain style unless styleFlags is given.
void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height,
               juce::Colour colour, juce::Justification justification, float kerning, int styleFlags = 0)
{
    drawScaledText (g, text, area, height, colour, justification, kerning, styleFlags);
}

// The third halo slides with the motion time but keeps its colour: a sprite when there are
// images. The fourth breathes with the motion time and is painted as it is.
void paintMovingHalos (juce::Graphics& g, const PanelTone& tone, float t, PanelImageCache* images)
{
    const auto h = tone.haloAmount;
    const juce::Rectangle<float> area (78.0f, 232.0f, 884.0f, 302.0f);
    // The slide is at most 22·h pixels either side of centre, and one full swing takes 2π/0.22 ≈
    // 28.6 s of motion time. With h = 0.5 it stays within ±11 px.
    const auto slide = 22.0f * h * std::sin (0.22f * t);
    // Alpha runs from 0.055 at h = 0 to 0.15 at h = 1.
    const auto colour = tone.halo.withAlpha (0.055f + 0.095f * h);

    // With a cache the sprite is drawn at the slide offset. Without one, the same area is shifted
    // by the slide and filled directly, so both paths place the halo alike.
    if (images != nullptr)
        images->slidingHalo.draw (g, area, slide, colour);
    else
        fillRadialHalo (g, area.translated (slide, 0.0f), colour);

    // The breathing term adds between 0 and 0.025·h of alpha, with a period of 2π/0.48 ≈ 13 s. At
    // h = 1 the alpha swings between 0.16 and 0.185.
    fillRadialHalo (g, { 251.0f, 258.0f, 538.0f, 234.0f },
                    tone.halo.withAlpha (0.06f + 0.1f * h + 0.025f * h * (0.5f + 0.5f * std::sin (0.48f * t))));
}

// In the MAIN view the drifting bands and the arcs around the knob, then the fifth halo.
void paintDriftingLayers (juce::Graphics& g, const PanelTone& tone, float t, bool mainView)
{
    const auto h = tone.haloAmount;
    const auto halo = tone.halo;

    if (mainView)
    {
        // Three bands, each a 91-point polyline across x = 91..949. They are offset by i - 1, so
        // the middle band carries no spread and the outer two sit either side of it.
        for (int i = 0; i < 3; ++i)
        {
            // Each band lags the previous one by 0.18 rad, so the three drift slightly apart
            // rather than moving in lockstep.
            const auto phase = 0.17f * t + 0.18f * (float) i;
            const auto amplitude = 18.0f + 32.0f * h;
            juce::Path band;

            for (int j = 0; j <= 90; ++j)
            {
                const auto a = pi * (float) j / 90.0f;
                const juce::Point<float> point (91.0f + 858.0f * (float) j / 90.0f,
                                                385.0f + amplitude * std::sin (2.0f * a + phase)
                                                    + (7.0f + 3.0f * std::sin (a)) * (float) (i - 1)
                                                    + 20.0f * std::sin (a + 0.8f * phase));
                if (j == 0)
                    band.startNewSubPath (point);
                else
                    band.lineTo (point);
            }

            // These bands are very faint. At h = 1, band 0 has alpha 0.009 and band 2 has 0.64 ×
            // 0.009 ≈ 0.0058. Their stroke widths are 74, 56 and 38 px.
            g.setColour (halo.withAlpha ((1.0f - 0.18f * (float) i) * (0.003f + 0.006f * h)));
            g.strokePath (band, juce::PathStrokeType (74.0f - 18.0f * (float) i, juce::PathStrokeType::curved,
                                                      juce::PathStrokeType::butt));
        }

        // Two concentric elliptical arcs; the second is slightly larger and has half the gradient
        // alpha (share 1, then 0.5).
        for (int i = 0; i < 2; ++i)
        {
            const auto share = 1.0f / (float) (i + 1);
            juce::Path arc;
            // The tilt is -0.08 rad, wobbling by up to ±0.02·h. The sweep runs from 0.53π to
            // 2.44π, i.e. 1.91π, leaving a gap of 0.09π in the ellipse.
            arc.addCentredArc (520.0f, 386.0f, 330.0f + 23.0f * (float) i, 74.0f + 9.0f * (float) i,
                               -0.08f + 0.02f * h * std::sin (0.15f * t), 0.53f * pi, 2.44f * pi, true);

            // The gradient is transparent at x = 160 and x = 880. It peaks at 0.25 (x = 340), dips
            // at 0.55 (x = 556) and is brightest at 0.78 (x ≈ 722), so the arc fades in and out
            // along its width.
            juce::ColourGradient gradient (halo.withAlpha (0.0f), 160.0f, 386.0f, halo.withAlpha (0.0f), 880.0f, 386.0f, false);
            gradient.addColour (0.25, halo.withAlpha ((0.028f + 0.035f * h) * share));
            gradient.addColour (0.55, halo.withAlpha ((0.01f + 0.02f * h) * share));
            gradient.addColour (0.78, halo.withAlpha ((0.07f + 0.08f * h) * share));
            g.setGradientFill (gradient);
            g.strokePath (arc, juce::PathStrokeType (0.7f));
        }
    }

    // The fifth halo wobbles horizontally by up to ±13·h px around x = 710.
    fillRadialHalo (g, { 710.0f + 13.0f * h * std::sin (0.25f * t), 364.0f, 140.0f, 50.0f },
                    halo.withAlpha (0.04f + 0.12f * h));
}

void paintMainLayer (juce::Graphics& g, const PanelTone& tone, float t, float lfoDepth, float envDepth)
{
    const auto status = warmthStatusLine (tone.warmth, tone.bypassed);
    drawText (g, status.text, { 385.0f, 531.0f, 270.0f, 17.0f }, 9.0f, tone.halo.withAlpha (status.alpha),
              juce::Justification::centred, 0.16f);
    drawText (g, "TONE", { 477.0f, 613.0f, 86.0f, 21.0f }, 9.0f, moss, juce::Justification::centred, 0.16f);

    // Either modulation depth above 1 in magnitude shows the badge, whatever its sign.
    if (showsModulationBadge (lfoDepth, envDepth))
    {
        // The fill pulses between alpha 0.1 and 0.26, with a period of 2π/2.6 ≈ 2.4 s.
        g.setColour (tone.halo.withAlpha (0.1f + 0.16f * (0.5f + 0.5f * std::sin (2.6f * t))));
        g.fillRoundedRectangle (585.0f, 613.0f, 62.0f, 21.0f, 10.5f);
        g.setColour (tone.halo.withAlpha (0.55f));
        // The half-pixel offsets and the one-pixel-smaller size keep the 0.7 px outline inside the
        // filled pill.
        g.drawRoundedRectangle (585.5f, 613.5f, 61.0f, 20.0f, 10.0f, 0.7f);
        drawText (g, "MOD", { 585.0f, 613.0f, 62.0f, 21.0f }, 8.0f, tone.halo.withAlpha (0.85f),
                  juce::Justification::centred, 0.12f, juce::Font::bold);
    }

    drawText (g, "DARK", { 299.0f, 642.0f, 39.0f, 18.0f }, 8.0f, moss.withAlpha (0.7f), juce::Justification::centredRight, 0.06f);
    drawText (g, "AIR", { 705.0f, 642.0f, 39.0f, 18.0f }, 8.0f, moss.withAlpha (0.7f), juce::Justification::centredLeft, 0.06f);
}

void paintAdvancedLayer (juce::Graphics& g, int selectedGroup, const MeterScopeData* meters)
{
    drawText (g, "Click a value to type   /   Shift-drag for fine control", { 70.0f, 642.0f, 525.0f, 22.0f }, 9.5f,
              moss.withAlpha (0.8f), juce::Justification::centredLeft, 0.0f);

    // Without meter data only the hint line is drawn.
    if (meters == nullptr)
        return;

    // Groups other than Comp, Multiband and Clarity come back with shown false and draw nothing
    // more.
    const auto readout = reductionReadoutFor (selectedGroup, *meters);

    if (! readout.shown)
        return;

    drawText (g, readout.label, { 649.0f, 642.0f, 189.0f, 22.0f }, 8.0f, moss, juce::Justification::centredRight, 0.06f);
    drawText (g, reductionValueText (readout.reductionDb), { 850.0f, 642.0f, 95.0f, 22.0f }, 11.0f, paper,
              juce::Justification::centredRight, 0.0f);
}

void paintFooter (juce::Graphics& g, const PanelPaintInput& input)
{
    g.setColour (paper.withAlpha (0.055f));
    // A faint separator line at y = 678 above the footer.
    g.drawHorizontalLine (678, 62.0f, 978.0f);

    drawText (g, "MIX", { 64.0f, 691.0f, 42.0f, 22.0f }, 9.0f, moss, juce::Justification::centredLeft, 0.1f);
    drawText (g, mixReadoutText (input.mixKnob), { 254.0f, 691.0f, 45.0f, 22.0f }, 10.0f, paper.withAlpha (0.8f),
              juce::Justification::centredLeft, 0.0f);

    drawText (g, "OUTPUT", { 722.0f, 691.0f, 66.0f, 22.0f }, 9.0f, moss, juce::Justification::centredLeft, 0.1f);
    drawText (g, outputReadoutText (input.outputKnob), { 936.0f, 691.0f, 61.0f, 22.0f }, 10.0f, paper.withAlpha (0.8f),
              juce::Justification::centredLeft, 0.0f);

    // Unlike the other footer boxes, the impact text takes its area and font height from the
    // input.
    drawText (g, impactReadoutText (input.smoothedImpact), input.impactArea, input.impactFontHeight,
              moss.withAlpha (0.75f), juce::Justification::centredLeft, 0.08f);

    drawMeterRow (g, 65.0f, 735.0f, input.inputPeak, input.inputPeakHold, "IN");
    drawMeterRow (g, 805.0f, 735.0f, input.outputPeak, input.outputPeakHold, "OUT");

    drawText (g, "VORNHALE AUDIO", { 409.0f, 731.0f, 222.0f, 16.0f }, 7.5f, moss.withAlpha (0.45f),
              juce::Justification::centred, 0.18f);
}
} // namespace

// Draws the whole panel for one frame. The order is backdrop, animated layers, header texts, view
// layer and footer, each painted over the previous.
void paintPanel (juce::Graphics& g, const PanelPaintInput& input)
{
    // The object lives for the whole function, so its scale applies to every text drawn below.
    const ScopedTextScale textScale (input.textScale);
    // The tone is computed once and passed to every layer, so all layers agree on palette, bypass
    // and h.
    const auto tone = panelToneFor (input.rawPalette, input.rawCharacter, input.rawBypass, input.warmthKnob);
    const auto t = (float) input.motionTime;

    const PanelImageCache::Backdrop backdrop { input.bounds, tone.palette, tone.accent, tone.halo, tone.haloAmount,
                                               input.grain, input.logo };

    // A true result means the cache has drawn the static layers, so only the two animated layers
    // are added. A false result falls through to painting everything in place.
    if (input.images != nullptr && input.images->drawBackdrop (g, backdrop))
    {
        paintMovingHalos (g, tone, t, input.images);
        // advancedView is negated into mainView, so the bands and arcs appear only in the MAIN
        // view.
        paintDriftingLayers (g, tone, t, ! input.advancedView);
    }
    else
    {
        // Every layer in its place: halos 1 to 6 in order, then the texture.
        PanelImageCache::paintBase (g, backdrop);
        PanelImageCache::paintWideHalo (g, backdrop);
        paintMovingHalos (g, tone, t, nullptr);
        paintDriftingLayers (g, tone, t, ! input.advancedView);
        PanelImageCache::paintSideHalo (g, backdrop);
        PanelImageCache::paintTexture (g, backdrop);
    }

    drawText (g, "A LITTLE MORE ALIVE.", { 63.0f, 164.0f, 320.0f, 24.0f }, 10.5f, moss, juce::Justification::centredLeft, 0.13f);
    drawText (g, "LOOK", { 801.0f, 163.0f, 43.0f, 16.0f }, 8.0f, moss.withAlpha (0.65f), juce::Justification::centredRight, 0.12f);

    // A faint pill outline at the top right, with two dividers at x = 700 and x = 884.
    g.setColour (paper.withAlpha (0.05f));
    g.drawRoundedRectangle (666.5f, 34.5f, 252.0f, 36.0f, 18.0f, 0.7f);
    g.setColour (paper.withAlpha (0.09f));
    g.drawVerticalLine (700, 45.0f, 60.0f);
    g.drawVerticalLine (884, 45.0f, 60.0f);

    if (input.advancedView)
        paintAdvancedLayer (g, input.selectedGroup, input.meters);
    else
        paintMainLayer (g, tone, t, input.rawLfoDepth, input.rawEnvDepth);

    // The footer is drawn in both views.
    paintFooter (g, input);
}

void drawMeterRow (juce::Graphics& g, float x, float y, float level, float peakHold, const juce::String& label)
{
    constexpr float length = 118.0f;
    const auto row = meterRowReadout (level, peakHold);
    // The bar starts 28 px right of the label, and its 4 px track spans y - 1.5 to y + 2.5.
    const auto bx = x + 28.0f, by = y - 1.5f;

    drawText (g, label, { x, y - 5.0f, 26.0f, 12.0f }, 7.5f, moss.withAlpha (0.6f), juce::Justification::centredLeft, 0.0f);

    g.setColour (paper.withAlpha (0.06f));
    g.fillRoundedRectangle (bx, by, length, 4.0f, 2.0f);

    // A fill of 0 (level at or below -48 dBFS) draws only the track.
    if (row.fill > 0.0f)
    {
        // Fixed to the whole bar, so a short bar shows only its sage start.
        juce::ColourGradient gradient (sage.withAlpha (0.55f), bx, 0.0f, amber.withAlpha (0.85f), bx + length, 0.0f, false);
        // The 0.75 stop sits at -12 dBFS (0.75 × 48 = 36 dB above the floor), so the colour turns
        // toward amber only in the top 12 dB.
        gradient.addColour (0.75, sage.withAlpha (0.75f));
        g.setGradientFill (gradient);
        // For example, level 0.5 is -6.02 dB, which gives a fraction of 0.875 and a fill of about
        // 103 of the 118 px.
        g.fillRoundedRectangle (bx, by, length * row.fill, 4.0f, 2.0f);
    }

    // A tick of 0 (peak hold at or below -48 dB) draws no tick.
    if (row.tick > 0.0f)
    {
        g.setColour ((row.tickIsHot ? amber : paper).withAlpha (0.8f));
        // The tick is 1.5 px wide and 6 px tall, shifted 1 px left so it sits over the peak
        // position.
        g.fillRect (bx + length * row.tick - 1.0f, by - 1.0f, 1.5f, 6.0f);
    }

    drawText (g, row.text, { x + 150.0f, y - 5.0f, 34.0f, 12.0f }, 7.0f, moss.withAlpha (0.7f),
              juce::Justification::centredRight, 0.0f);
}
