/*
 * Paints the panel backdrop's layers and caches them in two images at device resolution, each
 * rebuilt only when its key changes. drawBackdrop first checks the scale and the pixel size. It
 * then refreshes the fixed image when the bounds, scale, palette or image pointers differ. Next it
 * rebuilds the warm image from the fixed one if the fixed image changed or the halo colour or
 * amount differ. Finally it draws the warm image back onto the context pixel for pixel.
 */
#include "PanelImageCache.h"

#include "Halo.h"
#include "Palette.h"
#include "PanelReadouts.h"
#include "TextScaling.h"

#include <cmath>

void PanelImageCache::paintBase (juce::Graphics& g, const Backdrop& look)
{
    const auto colours = backgroundColoursFor (look.palette);
    // The gradient ends are fixed panel coordinates, not derived from the bounds.
    juce::ColourGradient gradient (colours.start, 100.0f, 10.0f, colours.end, 900.0f, 755.0f, false);
    gradient.addColour (0.48, colours.middle);
    g.setGradientFill (gradient);
    g.fillAll();

    const auto& b = look.bounds;
    g.setColour (paper.withAlpha (0.035f));
    g.drawRoundedRectangle (b.getX() + 10.5f, b.getY() + 10.5f, std::max (0.0f, b.getWidth() - 21.0f),
                            std::max (0.0f, b.getHeight() - 21.0f), 24.0f, 0.7f);

    fillRadialHalo (g, { -70.0f, 78.0f, 730.0f, 650.0f }, look.accent.withAlpha (0.035f));
}

void PanelImageCache::paintWideHalo (juce::Graphics& g, const Backdrop& look)
{
    fillRadialHalo (g, { 380.0f, 120.0f, 800.0f, 630.0f }, look.halo.withAlpha (0.025f + 0.035f * look.haloAmount));
}

void PanelImageCache::paintSideHalo (juce::Graphics& g, const Backdrop& look)
{
    fillRadialHalo (g, { 171.0f, 326.0f, 105.0f, 84.0f }, look.accent.withAlpha (0.025f + 0.04f * look.haloAmount));
}

void PanelImageCache::paintTexture (juce::Graphics& g, const Backdrop& look)
{
    if (look.grain != nullptr && look.grain->isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setOpacity (0.065f);
        g.drawImage (*look.grain, look.bounds, juce::RectanglePlacement::stretchToFit);
        g.setOpacity (1.0f);
    }

    if (look.logo != nullptr && look.logo->isValid())
    {
        g.setOpacity (0.85f);
        g.drawImageWithin (*look.logo, 61, 26, 185, 48, juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid);
        g.setOpacity (1.0f);
    }

    g.setColour (paper.withAlpha (0.055f));
    g.drawHorizontalLine (91, 61.0f, 979.0f);

    g.setColour (paper);
    g.setFont (displayFont (36.0f));
    g.drawText ("OXIL", juce::Rectangle<int> (60, 112, 250, 49), juce::Justification::centredLeft, true);
}

bool PanelImageCache::drawBackdrop (juce::Graphics& g, const Backdrop& look)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // A zero, negative or non-finite scale cannot size an image. Returning false lets the caller
    // paint the layers in place.
    if (! (scale > 0.0f) || ! std::isfinite (scale))
        return false;

    // Sizes round up: bounds of 1000 x 760 at scale 1.5 give 1500 x 1140 pixels.
    const auto width = (int) std::ceil (look.bounds.getWidth() * scale);
    const auto height = (int) std::ceil (look.bounds.getHeight() * scale);

    if (width <= 0 || height <= 0)
        return false;

    // Both images hold the panel at device resolution, its top-left corner at pixel (0, 0).
    const auto toImage = juce::AffineTransform::translation (-look.bounds.getX(), -look.bounds.getY()).scaled (scale);
    const FixedKey fixed { look.bounds, scale, look.palette, look.grain, look.logo };
    const WarmKey warm { look.halo.getARGB(), look.haloAmount };
    bool fixedChanged = false;

    // Image pointers are compared by address. Any difference in the key repaints the base and
    // texture.
    if (! fixedImage.isValid() || ! (fixedKey == fixed))
    {
        fixedImage = juce::Image (juce::Image::RGB, width, height, false);
        juce::Graphics image (fixedImage);
        image.addTransform (toImage);
        paintBase (image, look);
        paintTexture (image, look);
        fixedKey = fixed;
        fixedChanged = true;
    }

    // A new fixed image forces a warm rebuild, since the warm image begins as a copy of it.
    if (fixedChanged || ! warmImage.isValid() || ! (warmKey == warm))
    {
        // The warm image is reallocated only when its size differs. Otherwise it is overwritten,
        // starting with the fixed image copied at (0, 0) before the transform is added.
        if (! warmImage.isValid() || warmImage.getBounds() != fixedImage.getBounds())
            warmImage = juce::Image (juce::Image::RGB, width, height, false);

        juce::Graphics image (warmImage);
        image.drawImageAt (fixedImage, 0, 0);
        image.addTransform (toImage);
        paintWideHalo (image, look);
        paintSideHalo (image, look);
        warmKey = warm;
    }

    // Back to device pixels: a plain copy, no resampling.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // This inverts toImage: image pixel (0, 0) lands on the bounds' top-left corner, and one image
    // pixel covers 1/scale logical units.
    g.drawImageTransformed (warmImage, juce::AffineTransform::scale (1.0f / scale).translated (look.bounds.getX(), look.bounds.getY()));
    return true;
}
