#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// A layer that stays put and does not change from frame to frame, kept as an image at the
// device's resolution and laid down with a plain blit. The image is drawn on the device's pixel
// grid at the layer's own sub-pixel offset, so the blit gives the pixels that painting the
// layer in place would give. It is made again when the area, the drawing scale or that offset
// changes.
class LayerSprite
{
public:
    // Where the component's origin falls in device pixels when it is painted as part of its
    // window (only the fraction matters). Right for a window painted from its top-left corner,
    // as a peer and a snapshot of the window paint it; elsewhere the layer lands within half a
    // device pixel of its place.
    static juce::Point<float> deviceOriginOf (const juce::Component& component, float physicalScale)
    {
        const auto* top = component.getTopLevelComponent();
        const auto inTop = top->getLocalPoint (&component, juce::Point<float>());
        const float componentScale = juce::Component::getApproximateScaleFactorForComponent (&component);
        const float desktopScale = componentScale > 0.0f ? physicalScale / componentScale : 1.0f;
        return inTop * desktopScale;
    }

    // Draws what paint (juce::Graphics&) draws inside area (in the context's coordinates),
    // from the image when it fits. deviceOrigin is where the context's origin falls in device
    // pixels.
    template <typename Paint>
    void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> deviceOrigin, Paint&& paint)
    {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();

        if (! enabled || area.isEmpty() || ! (scale > 0.0f) || ! std::isfinite (scale)
            || ! std::isfinite (deviceOrigin.x) || ! std::isfinite (deviceOrigin.y))
        {
            paint (g);
            return;
        }

        const juce::Point<float> fraction (deviceOrigin.x - std::floor (deviceOrigin.x),
                                           deviceOrigin.y - std::floor (deviceOrigin.y));

        if (! image.isValid() || imageArea != area || imageScale != scale || imageFraction != fraction)
        {
            const auto device = (area * scale + fraction).getSmallestIntegerContainer();
            image = juce::Image (juce::Image::ARGB, device.getWidth(), device.getHeight(), true);

            juce::Graphics sprite (image);
            sprite.addTransform (juce::AffineTransform::scale (scale)
                                     .translated (fraction.x - (float) device.getX(), fraction.y - (float) device.getY()));
            paint (sprite);

            imageArea = area;
            imageScale = scale;
            imageFraction = fraction;
            imagePosition = device.getPosition();
        }

        // In device pixels the image's corner lands on imagePosition plus the whole part of the
        // origin: a whole pixel, so the blit copies the image as it is.
        const juce::Graphics::ScopedSaveState saved (g);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (image, juce::AffineTransform::translation ((float) imagePosition.x - fraction.x,
                                                                           (float) imagePosition.y - fraction.y)
                                           .scaled (1.0f / scale));
    }

    // Off: the layer is painted in place every time (for measuring what the image saves).
    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }
    bool isEnabled() const noexcept { return enabled; }

private:
    bool enabled = true;
    juce::Image image;
    juce::Rectangle<float> imageArea;
    float imageScale = 0.0f;
    juce::Point<float> imageFraction;
    juce::Point<int> imagePosition;
};
