#pragma once

#include <juce_core/juce_core.h>

// Turning display values into integers and short texts. Every conversion clamps in float first,
// so a NaN or an infinity read from a raw parameter or a meter never reaches an undefined
// float-to-int conversion.

// The value truncated toward zero, after clamping it to low..high; NaN gives low.
int truncatedInt (float value, int low, int high) noexcept;

// The value clamped to low..high; NaN gives low, so a position computed from it stays finite.
float clampedFinite (float value, float low, float high) noexcept;

// The nearest integer, halves away from zero (as the warmth knob reads); NaN gives 0 and
// values beyond +-2e9 are clamped there first.
int roundedInt (double value) noexcept;

// The value with one decimal place. A value that shows as zero carries no minus sign.
juce::String oneDecimalText (float value);

// 20 log10 of a linear level with a floor; a level of 0 or less (or NaN) reads as the floor.
float decibelsWithFloor (float linear, float floorDb) noexcept;

// The em dash, the mark of a reading too low to show.
juce::String emDash();
