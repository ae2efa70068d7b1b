#include "SoundEngine.h"

#include "SignalHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Pure curves for the editor: the LFO shape, the summed tone and air response
// and the static saturation transfer. They read no engine member, so the editor
// may call them on its own thread while the engine runs.

namespace
{
constexpr double displaySampleRate = 48000.0; // the curves show the 48 kHz design at every running rate
constexpr double pi = 3.14159265358979323846;

struct Voicing
{
    float gainFactor;
    float bias;
};

// Same voicings as the running saturation (Velvet, Amber, Haze).
constexpr Voicing voicings[3] = { { 5.0f, 0.055f }, { 6.0f, 0.12f }, { 4.0f, 0.025f } };

inline float warmthAmount (const EngineParameters& params) noexcept
{
    const float w = std::clamp (finiteOr (params.warmth, 0.0f) * 0.01f, 0.0f, 1.0f);
    return 1.0f - (1.0f - w) * (1.0f - w);
}

// Magnitude of one section at w0 (radians per sample), in dB, floored at -120 dB.
double sectionDb (const BiquadCoefficients& k, double w0) noexcept
{
    const double c1 = std::cos (w0), c2 = std::cos (2.0 * w0);
    const double s1 = std::sin (w0), s2 = std::sin (2.0 * w0);

    const double numRe = k.b0 + k.b1 * c1 + k.b2 * c2;
    const double numIm = k.b1 * s1 + k.b2 * s2;
    const double denRe = 1.0 + k.a1 * c1 + k.a2 * c2;
    const double denIm = k.a1 * s1 + k.a2 * s2;

    const double magnitudeSquared = (numRe * numRe + numIm * numIm) / (denRe * denRe + denIm * denIm);
    const double db = 10.0 * std::log10 (std::max (magnitudeSquared, 1.0e-12));

    // Absurd gains outside the parameter ranges can overflow a design; keep the sum finite.
    return std::isnan (db) ? 0.0 : std::clamp (db, -240.0, 240.0);
}
} // namespace

float SoundEngine::lfoShapeValue (int shape, float phase) noexcept
{
    if (! std::isfinite (phase))
        phase = 0.0f;

    float p = phase - std::floor (phase);
    if (p >= 1.0f) // a tiny negative phase rounds up to a whole cycle
        p = 0.0f;

    switch (std::clamp (shape, 0, 6))
    {
        case 0: return 0.5f - 0.5f * std::cos (6.2831855f * p);
        case 1: return 1.0f - std::abs (2.0f * p - 1.0f);
        case 2: return p;
        case 3: return 1.0f - p;
        case 4: return p < 0.5f ? 1.0f : 0.0f;
        case 5:
        {
            const float q = 1.0f - 1.6f * p;
            return q > 0.0f ? q * q : 0.0f;
        }
        default:
        {
            // A fixed picture of a stepped random LFO: four hashed levels per cycle.
            auto h = static_cast<std::uint32_t> (std::floor (4.0f * p)) + 0x92D68CA2u;
            h ^= h << 13;
            h ^= h >> 17;
            h ^= h << 5;
            return static_cast<float> (h & 0xFFFFFFu) / 16777216.0f;
        }
    }
}

float SoundEngine::toneCurveDb (const EngineParameters& params, float frequencyHz) noexcept
{
    const float t = std::clamp (finiteOr (params.tone, 0.0f) * 0.01f, -1.0f, 1.0f);
    const float a = warmthAmount (params);

    const BiquadCoefficients sections[4] = {
        makeShelfFilter (displaySampleRate, 180.0f, (finiteOr (params.lowGain, 0.0f) - 6.0f * t) * a, false),
        makePeakFilter (displaySampleRate, finiteOr (params.midFreq, 1500.0f), 0.75f, finiteOr (params.midGain, 0.0f) * a),
        makeShelfFilter (displaySampleRate, 5000.0f, (6.0f * t + finiteOr (params.highGain, 0.0f)) * a, true),
        makeShelfFilter (displaySampleRate, finiteOr (params.airFreq, 8000.0f), finiteOr (params.air, 0.0f) * a * 0.09f, true)
    };

    const float f = clampNanSafe (frequencyHz, 20.0f, 20000.0f);
    const double w0 = 2.0 * pi * static_cast<double> (f) / displaySampleRate;

    double sum = 0.0;
    for (const auto& section : sections)
        sum += sectionDb (section, w0);

    return static_cast<float> (sum);
}

float SoundEngine::driveTransfer (const EngineParameters& params, float x) noexcept
{
    const float a = warmthAmount (params);
    const auto& voicing = voicings[std::clamp (params.character, 0, 2)];
    const float d = std::isfinite (params.drive) && params.drive >= 0.0f ? std::min (params.drive, 100.0f) : 0.0f;

    const float g = std::pow (10.0f, d * 0.18f * 0.05f) * voicing.gainFactor;
    const float b = voicing.bias;
    const float m = std::clamp (finiteOr (x, 0.0f), -1.0f, 1.0f);
    const float tb = std::tanh (b);

    const float s = (std::tanh (g * m + b) - tb) / ((1.0f - tb * tb) * g) * saturationNormaliser (g);
    return m + (s - m) * std::min (d * 0.02f, 1.0f) * a;
}
