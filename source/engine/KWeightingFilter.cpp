#include "KWeightingFilter.h"

#include <cmath>

// The stage constants are the 48 kHz filter of BS.1770 expressed as analogue
// prototypes, so the weighting holds at every rate. Products the standard's
// derivation rounds (pi f0, G / 20) are kept as those exact constants.
void KWeightingFilter::prepare (double sampleRate) noexcept
{
    {
        constexpr double q = 0.7071752369554196;
        constexpr double piF0 = 5284.078578647628;           // pi x 1681.974450955533 Hz
        constexpr double gainOver20 = 0.19999219269866736;   // 3.999843853973347 dB / 20
        constexpr double bandExponent = 0.4996667741545416;

        const double K = std::tan (piF0 / sampleRate);
        const double K2 = K * K;
        const double Vh = std::pow (10.0, gainOver20);
        const double Vb = std::pow (Vh, bandExponent);
        const double d = 1.0 + K / q + K2;

        shelf = {};
        shelf.b0 = (Vh + Vb * K / q + K2) / d;
        shelf.b1 = 2.0 * (K2 - Vh) / d;
        shelf.b2 = (Vh - Vb * K / q + K2) / d;
        shelf.a1 = 2.0 * (K2 - 1.0) / d;
        shelf.a2 = (1.0 - K / q + K2) / d;
    }

    {
        constexpr double q = 0.5003270373238773;
        constexpr double piF0 = 119.8061151453059; // pi x 38.13547087602444 Hz

        const double K = std::tan (piF0 / sampleRate);
        const double K2 = K * K;
        const double d = 1.0 + K / q + K2;

        // The numerator stays unnormalised, as in the standard's published
        // coefficients.
        highPass = {};
        highPass.b0 = 1.0;
        highPass.b1 = -2.0;
        highPass.b2 = 1.0;
        highPass.a1 = 2.0 * (K2 - 1.0) / d;
        highPass.a2 = (1.0 - K / q + K2) / d;
    }
}
