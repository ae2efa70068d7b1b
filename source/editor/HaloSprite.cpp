/*
 * Caches one radial halo as an image at device resolution and blits it with a whole-pixel
 * horizontal slide. It falls back to calling fillRadialHalo directly when the area, the scale or
 * the slide can't be used.
 */
#include "HaloSprite.h"

#include "Halo.h"

#include <cmath>

void HaloSprite::draw (juce::Graphics& g, juce::Rectangle<float> area, float dx, juce::Colour colour)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // The negated comparison also catches a NaN scale. An empty area, or a scale or slide that
    // isn't finite, is painted directly without touching the cache.
    if (area.isEmpty() || ! (scale > 0.0f) || ! std::isfinite (scale) || ! std::isfinite (dx))
    {
        fillRadialHalo (g, area.translated (dx, 0.0f), colour);
        return;
    }

    if (! image.isValid() || imageArea != area || imageColour != colour.getARGB() || imageScale != scale)
    {
        // The area is scaled and rounded outward. For example, x 10.3 and width 20 at scale 2
        // gives a device x of 20 and a width of 41 (the right edge 60.6 rounds up to 61).
        const auto device = (area * scale).getSmallestIntegerContainer();
        image = juce::Image (juce::Image::ARGB, device.getWidth(), device.getHeight(), true);

        juce::Graphics sprite (image);
        // The sprite draws in the caller's coordinates, scaled to device pixels and shifted so
        // that the device rectangle's corner is the image's (0, 0).
        sprite.addTransform (juce::AffineTransform::scale (scale).translated ((float) -device.getX(), (float) -device.getY()));
        fillRadialHalo (sprite, area, colour);

        imageArea = area;
        imageColour = colour.getARGB();
        imageScale = scale;
        imageOrigin = device.getPosition();
    }

    // The slide is rounded to whole device pixels so the blit stays on the pixel grid; the clamp
    // keeps the product in range for lround. For example, dx 3.3 at scale 2 slides 7 pixels.
    const auto slide = (int) std::lround (juce::jlimit (-1.0e6f, 1.0e6f, dx * scale));
    const juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // The offset is built in device pixels and then scaled by 1/scale, so the image's corner lands
    // at imageOrigin plus the slide.
    g.drawImageTransformed (image, juce::AffineTransform::translation ((float) (imageOrigin.x + slide), (float) imageOrigin.y)
                                       .scaled (1.0f / scale));
}
