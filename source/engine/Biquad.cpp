/*
 * Designs peak, shelf and band-pass sections in double precision, each normalised by its a0 term
 * and rounded to float. Every design turns a clamped frequency into an angle through angleFor;
 * peak and shelf return the identity section for a flat gain before any trigonometry.
 */
#include "Biquad.h"

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

BiquadCoefficients toFloat (double b0, double b1, double b2, double a1, double a2) noexcept
{
    return { static_cast<float> (b0), static_cast<float> (b1), static_cast<float> (b2),
             static_cast<float> (a1), static_cast<float> (a2) };
}

// Tiny gains are treated as flat so a shelf or peak at 0 dB costs no colouring.
// The comparison is in float on purpose: 0.00001f dB still designs a filter.
bool isFlatGain (float gainDb) noexcept
{
    return ! std::isfinite (gainDb) || std::abs (gainDb) < 1.0e-5f;
}

// A non-positive or NaN q would divide by zero; keep the design finite.
double usableQ (float q) noexcept
{
    // NaN falls back to 1/sqrt(2); zero, negative or tiny q is raised to 0.001, so alpha stays
    // finite.
    if (std::isnan (q))
        return 0.70710678118654752;
    return q > 1.0e-3f ? static_cast<double> (q) : 1.0e-3;
}

struct Angle
{
    double w0;
    double cosW0;
    double sinW0;
};

Angle angleFor (double sampleRate, float frequency) noexcept
{
    // Example: 1 kHz at 48 kHz gives w0 = 2π·1000/48000 ≈ 0.1309 rad.
    const double w0 = twoPi * static_cast<double> (clampDesignFrequency (sampleRate, frequency)) / sampleRate;
    return { w0, std::cos (w0), std::sin (w0) };
}
} // namespace

float clampDesignFrequency (double sampleRate, float frequency) noexcept
{
    // Written as a negated comparison so NaN, which fails every comparison, also takes the 20 Hz
    // floor.
    if (! (frequency >= 20.0f))
        return 20.0f;

    const auto limit = static_cast<float> (0.43 * sampleRate);
    return frequency < limit ? frequency : limit;
}

BiquadCoefficients makePeakFilter (double sampleRate, float frequency, float q, float gainDb) noexcept
{
    if (isFlatGain (gainDb))
        return {};

    const auto angle = angleFor (sampleRate, frequency);
    const double alpha = angle.sinW0 / (2.0 * usableQ (q));
    // A is the square root of the linear gain: +6 dB gives 10^(6/40) ≈ 1.413.
    const double A = std::pow (10.0, static_cast<double> (gainDb) / 40.0);

    // Every coefficient is divided by a0 = 1 + alpha/A, so process can assume a leading 1; b1 and
    // a1 share -2cos(w0)/a0.
    const double d = 1.0 + alpha / A;
    const double b1 = -2.0 * angle.cosW0 / d;
    return toFloat ((1.0 + alpha * A) / d, b1, (1.0 - alpha * A) / d, b1, (1.0 - alpha / A) / d);
}

BiquadCoefficients makeShelfFilter (double sampleRate, float frequency, float gainDb, bool high) noexcept
{
    if (isFlatGain (gainDb))
        return {};

    const auto angle = angleFor (sampleRate, frequency);
    const double A = std::pow (10.0, static_cast<double> (gainDb) / 40.0);
    const double c = angle.cosW0;
    // With slope 1, alpha = sin(w0)/sqrt(2), so the 2·sqrt(A)·alpha term reduces to
    // sqrt(2A)·sin(w0).
    const double s = std::sqrt (2.0 * A) * angle.sinW0;
    const double P = (A + 1.0) - (A - 1.0) * c;
    const double M = (A + 1.0) + (A - 1.0) * c;

    if (high)
    {
        const double d = P + s;
        return toFloat (A * (M + s) / d,
                        -2.0 * A * ((A - 1.0) + (A + 1.0) * c) / d,
                        A * (M - s) / d,
                        2.0 * ((A - 1.0) - (A + 1.0) * c) / d,
                        (P - s) / d);
    }

    const double d = M + s;
    return toFloat (A * (P + s) / d,
                    2.0 * A * ((A - 1.0) - (A + 1.0) * c) / d,
                    A * (P - s) / d,
                    -2.0 * ((A - 1.0) + (A + 1.0) * c) / d,
                    (M - s) / d);
}

BiquadCoefficients makeBandPassFilter (double sampleRate, float frequency, float q) noexcept
{
    const auto angle = angleFor (sampleRate, frequency);
    const double alpha = angle.sinW0 / (2.0 * usableQ (q));
    // Normalised by a0 = 1 + alpha; there is no flat-gain shortcut here, so a filter is always
    // designed.
    const double d = 1.0 + alpha;
    return toFloat (alpha / d, 0.0, -alpha / d, -2.0 * angle.cosW0 / d, (1.0 - alpha) / d);
}
