#pragma once

#include <algorithm>
#include <cmath>

// One-line conversions every stage repeats. All are NaN-safe where they clamp
// or floor: a NaN never slips through a bound.

// value, or fallback when value is NaN or infinite (-0.0 passes unchanged).
inline float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

inline double finiteOr (double value, double fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

// value clamped to lo..hi; a NaN or infinite value gives fallback instead.
inline float clampFinite (float value, float lo, float hi, float fallback) noexcept
{
    return std::isfinite (value) ? std::clamp (value, lo, hi) : fallback;
}

inline double clampFinite (double value, double lo, double hi, double fallback) noexcept
{
    return std::isfinite (value) ? std::clamp (value, lo, hi) : fallback;
}

// value clamped to lo..hi; NaN gives lo, infinities give the bound they pass.
inline float clampNanSafe (float value, float lo, float hi) noexcept
{
    return std::isnan (value) ? lo : std::clamp (value, lo, hi);
}

// Coefficient c of the one-pole low-pass state += (input - state) * c with its
// corner at hz. Negative or NaN hz gives 0 (the state holds).
inline float onePoleFromHz (float hz, double rate) noexcept
{
    const double corner = hz > 0.0f ? static_cast<double> (hz) : 0.0;
    return static_cast<float> (1.0 - std::exp (-2.0 * 3.14159265358979323846 * corner / rate));
}

// Coefficient of a follower with a time constant of ms milliseconds, never
// shorter than 0.1 ms (NaN, zero and negative times use the floor).
inline float onePoleFromMs (float ms, double rate) noexcept
{
    const double timeMs = ms > 0.1f ? static_cast<double> (ms) : static_cast<double> (0.1f);
    return static_cast<float> (1.0 - std::exp (-1.0 / (timeMs * 0.001 * rate)));
}

// Gain floored at 1e-8, so the result is never below -160 dB (NaN, zero and
// negative gains give -160).
inline float gainToDb (float gain) noexcept
{
    return 20.0f * std::log10 (gain > 1.0e-8f ? gain : 1.0e-8f);
}

inline float dbToGain (float dB) noexcept
{
    return std::pow (10.0f, dB * 0.05f);
}

// One step of a follower that moves toward input with one coefficient while rising and
// another while falling (level += (input - level) * coefficient).
inline float follow (float level, float input, float riseCoefficient, float fallCoefficient) noexcept
{
    return level + (input - level) * (input > level ? riseCoefficient : fallCoefficient);
}

// Factor that makes the saturation curve for drive gain g pass through 0.25 at
// an input of 0.25. Tends to 1 as g falls to 0 (returned exactly at g = 0).
inline float saturationNormaliser (float g) noexcept
{
    const float x = g * 0.25f;
    return x == 0.0f ? 1.0f : x / std::tanh (x);
}
