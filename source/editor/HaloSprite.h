#pragma once

#include <juce_graphics/juce_graphics.h>

// One radial halo (fillRadialHalo) kept as an image at the device's resolution and drawn with
// a plain blit: a halo that only slides costs a copy instead of a gradient per pixel. The image
// holds the halo in its own colour and strength, so the blit lays down the gradient's own
// pixels; only the slide is rounded to whole device pixels. The image is made again when the
// halo's area or colour or the drawing scale changes.
class HaloSprite
{
public:
    // Draws fillRadialHalo (area moved right by dx, colour).
    void draw (juce::Graphics& g, juce::Rectangle<float> area, float dx, juce::Colour colour);

private:
    juce::Image image;
    juce::Rectangle<float> imageArea;
    juce::uint32 imageColour = 0;
    float imageScale = 0.0f;
    juce::Point<int> imageOrigin; // device pixel of the image's top-left corner, before the slide
};
