/*
 * Draws soft glows in two ways. strokeHaloPath strokes a path three times, from wide and faint to
 * narrow and strong. fillRadialHalo fills an ellipse with a radial gradient by drawing a unit
 * circle through a scaling transform.
 */
#include "Halo.h"

void strokeHaloPath (juce::Graphics& g, const juce::Path& path, juce::Colour colour)
{
    struct Pass { float width, alpha; };
    // Order matters: each pass paints over the one before, so the 1.4 px core at alpha 0.9 ends up
    // on top of the 7 px and 3 px fringes.
    static constexpr Pass passes[] = { { 7.0f, 0.06f }, { 3.0f, 0.18f }, { 1.4f, 0.9f } };

    for (const auto& pass : passes)
    {
        g.setColour (colour.withAlpha (pass.alpha));
        g.strokePath (path, juce::PathStrokeType (pass.width, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
}

void fillRadialHalo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    // The unit-circle transform below would be singular for a zero-sized area.
    if (area.isEmpty())
        return;

    // Saving the state undoes the added transform and the gradient fill on return, so the caller's
    // context is left as it was.
    juce::Graphics::ScopedSaveState saved (g);

    // Maps the unit circle onto the area. For example, a 200×100 area centred at (150, 80) scales
    // x by 100 and y by 50, then moves (0, 0) to the centre, so gradient radius 1 falls on the
    // ellipse's edge.
    g.addTransform (juce::AffineTransform::scale (area.getWidth() * 0.5f, area.getHeight() * 0.5f)
                        .translated (area.getCentre()));

    // Goes from the colour's own alpha at the centre to zero alpha at radius 1. The stops below
    // taper it to 80 %, 40 %, 8 % and 1 % of that alpha.
    juce::ColourGradient gradient (colour, 0.0f, 0.0f, colour.withAlpha (0.0f), 1.0f, 0.0f, true);
    gradient.addColour (0.25, colour.withMultipliedAlpha (0.8f));
    gradient.addColour (0.5, colour.withMultipliedAlpha (0.4f));
    gradient.addColour (0.75, colour.withMultipliedAlpha (0.08f));
    gradient.addColour (0.9, colour.withMultipliedAlpha (0.01f));

    g.setGradientFill (gradient);
    g.fillEllipse (-1.0f, -1.0f, 2.0f, 2.0f);
}
