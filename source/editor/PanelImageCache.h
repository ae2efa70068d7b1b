#pragma once

#include "HaloSprite.h"

#include <juce_graphics/juce_graphics.h>

// Images that spare the panel's 24 repaints a second the layers that do not change from frame
// to frame. The backdrop is the palette's gradient, the frame, the grain, the logo, the header
// rule and the title, with the three halos that change only with the palette or the warmth
// knob (the first, the wide one behind the knob and the small one by the character buttons),
// kept at the device's resolution in two images:
// - the fixed image (gradient, frame, first halo, grain, logo, rule, title), made again when
//   the size, the scale or the palette changes;
// - the warm image, the fixed image with the two warmth halos on top, made again from the
//   fixed one when the warmth, character or bypass changes their colour or strength.
// The third halo, the widest of those that slide with the motion time, is drawn from a sprite.
// The images put the grain, logo, rule and title under the halos instead of over them; at the
// grain's strength that moves no pixel by more than a level or two.
class PanelImageCache
{
public:
    struct Backdrop
    {
        juce::Rectangle<float> bounds;
        int palette = 0;
        juce::Colour accent;
        juce::Colour halo;        // accent warmed by the halo amount
        float haloAmount = 0.0f;  // h: 0 when bypassed, else the warmth
        const juce::Image* grain = nullptr;
        const juce::Image* logo = nullptr;
    };

    // The backdrop's layers painted in place: gradient, frame and the first halo ...
    static void paintBase (juce::Graphics& g, const Backdrop& backdrop);
    // ... the halo behind the knob (second) and the one by the character buttons (sixth) ...
    static void paintWideHalo (juce::Graphics& g, const Backdrop& backdrop);
    static void paintSideHalo (juce::Graphics& g, const Backdrop& backdrop);
    // ... and grain, logo, header rule and title.
    static void paintTexture (juce::Graphics& g, const Backdrop& backdrop);

    // The whole backdrop from the images (made first when needed). False when the context
    // cannot take an image pixel for pixel (an empty panel); the caller then paints the layers.
    bool drawBackdrop (juce::Graphics& g, const Backdrop& backdrop);

    // Sprite of the third halo.
    HaloSprite slidingHalo;

    // Off: the panel paints every layer in place (for measuring what the images save).
    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }
    bool isEnabled() const noexcept { return enabled; }

private:
    struct FixedKey
    {
        juce::Rectangle<float> bounds;
        float scale = 0.0f;
        int palette = -1;
        const juce::Image* grain = nullptr;
        const juce::Image* logo = nullptr;

        bool operator== (const FixedKey& other) const noexcept
        {
            return bounds == other.bounds && scale == other.scale && palette == other.palette
                && grain == other.grain && logo == other.logo;
        }
    };

    struct WarmKey
    {
        juce::uint32 halo = 0;
        float haloAmount = -1.0f;

        bool operator== (const WarmKey& other) const noexcept
        {
            return halo == other.halo && haloAmount == other.haloAmount;
        }
    };

    bool enabled = true;
    juce::Image fixedImage, warmImage;
    FixedKey fixedKey;
    WarmKey warmKey;
};
