#pragma once

#include <juce_graphics/juce_graphics.h>

// Soft glows shared by the knob, the panel and the visualiser pages.

// Three strokes of the path, widest and faintest first.
void strokeHaloPath (juce::Graphics& g, const juce::Path& path, juce::Colour colour);

// Fills the ellipse inscribed in the area with a radial fall-off of the colour; the colour's own
// alpha is the centre alpha. An empty area draws nothing.
void fillRadialHalo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
