/*
 * Keeps the window and text scales inside their limits and derives the text scale the editor draws
 * with. fromStored limits the stored doubles before narrowing them, then passes the record through
 * sanitised.
 */
#include "UiSettings.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float minSize = 0.65f, maxSize = 1.5f, defaultSize = 0.85f;
    constexpr float minText = 0.9f, maxText = 1.5f, defaultText = 1.0f;

    float sanitise (float value, float minimum, float maximum, float fallback)
    {
        // NaN and infinities take the default; finite values are clamped, so uiSize 3.0 becomes
        // 1.5.
        return std::isfinite (value) ? std::clamp (value, minimum, maximum) : fallback;
    }

    // Limits in double first: narrowing a double outside the float range is undefined.
    float sanitiseStored (double value, float minimum, float maximum, float fallback)
    {
        if (! std::isfinite (value))
            return fallback;

        return static_cast<float> (std::clamp (value, static_cast<double> (minimum), static_cast<double> (maximum)));
    }
}

UiSettings UiSettings::sanitised() const
{
    UiSettings result;
    result.uiSize = sanitise (uiSize, minSize, maxSize, defaultSize);
    result.uiText = sanitise (uiText, minText, maxText, defaultText);
    result.uiReverseLink = uiReverseLink;
    return result;
}

float UiSettings::getEffectiveTextScale() const
{
    const auto s = sanitised();
    // Worked: at the default uiSize 0.85 the factor is about 1.30, so uiText 1.0 draws at 1.30; at
    // 0.65 it is about 1.99 and the result clamps to 1.7; at 1.5 it is about 0.52 and clamps to
    // 0.8.
    const float linkFactor = s.uiReverseLink ? std::pow (1.0f / s.uiSize, 1.6f) : 1.0f;
    return std::clamp (s.uiText * linkFactor, 0.8f, 1.7f);
}

UiSettings UiSettings::fromStored (double storedSize, double storedText, bool storedReverseLink)
{
    UiSettings result;
    result.uiSize = sanitiseStored (storedSize, minSize, maxSize, defaultSize);
    result.uiText = sanitiseStored (storedText, minText, maxText, defaultText);
    result.uiReverseLink = storedReverseLink;
    return result.sanitised();
}
