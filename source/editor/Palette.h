#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's five palette colours. All opaque; callers set alpha per use.
inline const juce::Colour ink   { (juce::uint8) 14,  (juce::uint8) 22,  (juce::uint8) 20 };  // window background, dark rims
inline const juce::Colour paper { (juce::uint8) 224, (juce::uint8) 234, (juce::uint8) 221 }; // primary text and light strokes
inline const juce::Colour moss  { (juce::uint8) 126, (juce::uint8) 149, (juce::uint8) 136 }; // secondary text
inline const juce::Colour sage  { (juce::uint8) 169, (juce::uint8) 196, (juce::uint8) 150 }; // Sage accent, highlights, focus
inline const juce::Colour amber { (juce::uint8) 214, (juce::uint8) 181, (juce::uint8) 121 }; // warm end of value colours

// Accent of a "palette" choice code (0 Sage, 1 Olive, 2 Smoke); any other code gives sage,
// so a stale or corrupt value still draws sensibly.
juce::Colour paletteAccentColour (int paletteCode);

// The accent warmed by the sound: the palette's accent moved toward amber by the warmth amount
// (0..1; give 0 while bypassed), 88 % of the way with the Amber character and 58 % otherwise.
juce::Colour warmedAccentColour (int paletteCode, float warmthAmount, int characterCode);
