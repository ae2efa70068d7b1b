#pragma once

#include "Biquad.h"
#include "Float4.h"

// Four second-order sections side by side, one per lane: the arithmetic of
// Biquad::process (transposed direct form II) for four sections in one step.
// Default-constructed: four identity sections with zero states.
struct QuadBiquad
{
    float b0[4] { 1.0f, 1.0f, 1.0f, 1.0f };
    float b1[4] {};
    float b2[4] {};
    float a1[4] {};
    float a2[4] {};
    float z1[4] {};
    float z2[4] {};

    // Replaces one lane's coefficients and keeps its states.
    void setCoefficients (int lane, const BiquadCoefficients& c) noexcept
    {
        b0[lane] = c.b0;
        b1[lane] = c.b1;
        b2[lane] = c.b2;
        a1[lane] = c.a1;
        a2[lane] = c.a2;
    }

    // The four sections in registers for a loop over samples; store() puts the states back.
    struct Running
    {
        Float4 b0, b1, b2, a1, a2, z1, z2;

        Float4 process (Float4 x) noexcept
        {
            const Float4 y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };

    Running load() const noexcept
    {
        return { Float4::load (b0), Float4::load (b1), Float4::load (b2), Float4::load (a1), Float4::load (a2),
                 Float4::load (z1), Float4::load (z2) };
    }

    void store (const Running& running) noexcept
    {
        running.z1.store (z1);
        running.z2.store (z2);
    }
};
