#pragma once

#include "Biquad.h"

// Loudness weighting of ITU-R BS.1770 (high-shelf pre-filter, then high-pass),
// designed for any sample rate. One instance per weighted signal.
struct KWeightingFilter
{
    DoubleBiquad shelf;    // stage 1
    DoubleBiquad highPass; // stage 2

    // Designs both stages for the rate and zeroes their states.
    void prepare (double sampleRate) noexcept;

    // Zeroes both states, keeping the design.
    void reset() noexcept
    {
        shelf.z1 = shelf.z2 = 0.0;
        highPass.z1 = highPass.z2 = 0.0;
    }

    double process (double x) noexcept
    {
        return highPass.process (shelf.process (x));
    }
};
