/*
 * Clamps display floats into integers and short texts, testing each bound so that NaN lands on a
 * fixed value instead of reaching an undefined cast.
 */
#include "DisplayNumbers.h"

#include <cmath>

int truncatedInt (float value, int low, int high) noexcept
{
    // The negated test is true for NaN, so NaN returns low.
    if (! (value > (float) low))
        return low;

    if (value >= (float) high)
        return high;

    return (int) value;
}

float clampedFinite (float value, float low, float high) noexcept
{
    if (! (value > low))
        return low;

    return value < high ? value : high;
}

int roundedInt (double value) noexcept
{
    // Clamping to plus or minus 2e9 before llround keeps the result inside int range.
    constexpr double limit = 2.0e9;

    if (std::isnan (value))
        return 0;

    return (int) std::llround (juce::jlimit (-limit, limit, value));
}

juce::String oneDecimalText (float value)
{
    auto text = juce::String (value, 1);

    // A small negative value would otherwise read "-0.0".
    return text == "-0.0" ? juce::String ("0.0") : text;
}

float decibelsWithFloor (float linear, float floorDb) noexcept
{
    if (! (linear > 0.0f))
        return floorDb;

    // For example, a level of 0.5 gives about -6.02 dB, and the floor applies only when this
    // result is lower.
    return juce::jmax (floorDb, 20.0f * std::log10 (linear));
}

juce::String emDash()
{
    return juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94"));
}
