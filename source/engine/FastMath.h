#pragma once

#include "Float4.h"

#include <algorithm>

// Single-precision tanh, exponentials, logarithms and sine for the per-sample
// paths, four at a time. Each is accurate to a few units in the last place of
// a float (the library functions they replace are accurate to about one), has
// no branches and no table, and runs the same operations in every lane, so two
// equal inputs always give two equal results. Inputs are finite; each function
// says its range.

namespace fastmath
{
// Rounds to the nearest whole number (ties to even) for |x| < 2^22, with float
// arithmetic only, so the plain and the SSE2 builds round alike.
inline Float4 roundToWhole (Float4 x) noexcept
{
    const Float4 shifter = Float4::broadcast (12582912.0f); // 1.5 x 2^23
    return (x + shifter) - shifter;
}

// e^r - 1 for |r| <= 0.35 (Taylor to the 7th power: truncation below 1e-8).
inline Float4 expm1Reduced (Float4 r) noexcept
{
    const auto k = [] (float c) { return Float4::broadcast (c); };
    Float4 p = k (1.0f / 5040.0f);
    p = p * r + k (1.0f / 720.0f);
    p = p * r + k (1.0f / 120.0f);
    p = p * r + k (1.0f / 24.0f);
    p = p * r + k (1.0f / 6.0f);
    p = p * r + k (0.5f);
    p = p * r + k (1.0f);
    return p * r;
}

// tanh(x) for any finite x. Absolute error below 2e-7, relative error a few
// units in the last place: expm1 of 2|x| by range reduction, then
// expm1 / (expm1 + 2) with the sign of x. Beyond |x| = 9 the result is 1.
inline Float4 tanh (Float4 x) noexcept
{
    const Float4 a = abs (x);
    const Float4 y = min (a + a, Float4::broadcast (18.0f));

    // y = n ln2 + r, the product n ln2 split so that n * ln2High is exact.
    const Float4 n = roundToWhole (y * Float4::broadcast (1.44269504088896341f));
    const Float4 r = (y - n * Float4::broadcast (0.693145751953125f)) - n * Float4::broadcast (1.428606765330187e-6f);

    const Float4 scale = Float4::powerOfTwo (n);
    const Float4 em1 = scale * expm1Reduced (r) + (scale - Float4::broadcast (1.0f)); // e^y - 1
    return withSign (em1 / (em1 + Float4::broadcast (2.0f)), x);
}

// 2^y for y in -126..126 (clamped there).
inline Float4 exp2 (Float4 y) noexcept
{
    y = max (min (y, Float4::broadcast (126.0f)), Float4::broadcast (-126.0f));
    const Float4 n = roundToWhole (y);
    const Float4 r = (y - n) * Float4::broadcast (0.693147180559945309f);
    return Float4::powerOfTwo (n) * (expm1Reduced (r) + Float4::broadcast (1.0f));
}

// log2(x) for positive normal x.
inline Float4 log2 (Float4 x) noexcept
{
    Float4 exponent, mantissa;
    Float4::split (x, exponent, mantissa);

    // Mantissa into [sqrt(1/2), sqrt(2)) so that f below stays under 0.172.
    const Float4 high = mantissa > Float4::broadcast (1.41421356237309505f);
    mantissa = select (high, mantissa * Float4::broadcast (0.5f), mantissa);
    exponent = exponent + (high & Float4::broadcast (1.0f));

    // ln m = 2 atanh f with f = (m - 1) / (m + 1), by its odd series to f^11.
    const Float4 one = Float4::broadcast (1.0f);
    const Float4 f = (mantissa - one) / (mantissa + one);
    const Float4 f2 = f * f;
    const auto k = [] (float c) { return Float4::broadcast (c); };
    Float4 p = k (1.0f / 11.0f);
    p = p * f2 + k (1.0f / 9.0f);
    p = p * f2 + k (1.0f / 7.0f);
    p = p * f2 + k (1.0f / 5.0f);
    p = p * f2 + k (1.0f / 3.0f);
    p = p * f2 + one;
    const Float4 lnMantissa = (f + f) * p;
    return exponent + lnMantissa * Float4::broadcast (1.44269504088896341f);
}

// 10^(dB / 20) for dB in -750..750.
inline Float4 dbToGain (Float4 dB) noexcept
{
    return exp2 (dB * Float4::broadcast (0.166096404744368118f)); // log2(10) / 20
}

// 20 log10(gain) for positive normal gains.
inline Float4 gainToDb (Float4 gain) noexcept
{
    return log2 (gain) * Float4::broadcast (6.02059991327962390f); // 20 log10(2)
}

// 10 log10(ratio) for positive normal power ratios.
inline Float4 powerRatioToDb (Float4 ratio) noexcept
{
    return log2 (ratio) * Float4::broadcast (3.01029995663981195f); // 10 log10(2)
}

// sin(x) for x in [-pi, pi]. Absolute error below 1e-7.
inline Float4 sin (Float4 x) noexcept
{
    // Fold into [-pi/2, pi/2]: sin(x) = sin(+-pi - x).
    const Float4 pi = Float4::broadcast (3.14159265358979324f);
    const Float4 halfPi = Float4::broadcast (1.57079632679489662f);
    const Float4 folded = withSign (pi, x) - x;
    x = select (abs (x) > halfPi, folded, x);

    const Float4 x2 = x * x;
    const auto k = [] (float c) { return Float4::broadcast (c); };
    Float4 p = k (-1.0f / 39916800.0f);
    p = p * x2 + k (1.0f / 362880.0f);
    p = p * x2 + k (-1.0f / 5040.0f);
    p = p * x2 + k (1.0f / 120.0f);
    p = p * x2 + k (-1.0f / 6.0f);
    return x + x * x2 * p;
}

// Single values through the same arithmetic.
inline float tanh (float x) noexcept { return tanh (Float4::broadcast (x)).first(); }
inline float dbToGain (float dB) noexcept { return dbToGain (Float4::broadcast (dB)).first(); }
// Gains below 1e-8 (and NaN) count as 1e-8, as in gainToDb of SignalHelpers.h.
inline float gainToDb (float gain) noexcept { return gainToDb (Float4::broadcast (std::max (1.0e-8f, gain))).first(); }
} // namespace fastmath
