#pragma once

// Second-order sections (transposed direct form II) and the equaliser designs
// of the tone, air and de-resonator stages. Designs are computed in double
// precision and rounded to float coefficients.

struct BiquadCoefficients
{
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
};

// Default-constructed: the identity section with zero states. Assigning a
// default-constructed Biquad resets coefficients and states together.
struct Biquad
{
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float z1 = 0.0f;
    float z2 = 0.0f;

    float process (float x) noexcept
    {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    // Replaces the coefficients and keeps the states, so a running section can
    // glide to a new design.
    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        b0 = c.b0;
        b1 = c.b1;
        b2 = c.b2;
        a1 = c.a1;
        a2 = c.a2;
    }
};

struct DoubleBiquad
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double z1 = 0.0;
    double z2 = 0.0;

    double process (double x) noexcept
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Frequency every designer works at: below 20 Hz (or NaN) becomes 20 Hz, above
// 0.43 x sampleRate becomes that limit (20640 Hz at 48 kHz).
float clampDesignFrequency (double sampleRate, float frequency) noexcept;

// Peaking equaliser. |gainDb| below 1e-5 (compared in float) or a non-finite
// gain gives the identity section.
BiquadCoefficients makePeakFilter (double sampleRate, float frequency, float q, float gainDb) noexcept;

// Shelf with slope 1: low shelf when high is false, high shelf when true. Same
// identity rule as makePeakFilter.
BiquadCoefficients makeShelfFilter (double sampleRate, float frequency, float gainDb, bool high) noexcept;

// Band-pass with 0 dB gain at its centre.
BiquadCoefficients makeBandPassFilter (double sampleRate, float frequency, float q) noexcept;
