#pragma once

#include "Float4.h"

// The one-pole low-pass state += (x - state) * c run over four consecutive samples at once.
// With a = 1 - c, output j of the four is state + sum over k <= j of c a^(j-k) x_k, minus
// (1 - a^(j+1)) state: no output waits on another, so only one multiply and two additions per
// four samples wait on the previous state. The weights are worked out in double precision, and
// the state's share enters as the small 1 - a^(j+1), so that a constant input passes at unit gain
// to float precision even for corners far below the rate (5 Hz at 384 kHz).
struct OnePoleScan
{
    Float4 stateLoss = Float4::broadcast (0.0f);          // 1 - a^(j+1)
    Float4 inputWeights[4] = { stateLoss, stateLoss, stateLoss, stateLoss }; // c a^(j-k) for output j >= k, else 0

    void design (float coefficient) noexcept
    {
        const double c = static_cast<double> (coefficient);
        const double a = 1.0 - c;
        const double power[5] = { 1.0, a, a * a, a * a * a, a * a * a * a };

        const auto f = [] (double x) { return static_cast<float> (x); };
        stateLoss = Float4::of (f (1.0 - power[1]), f (1.0 - power[2]), f (1.0 - power[3]), f (1.0 - power[4]));

        for (int k = 0; k < 4; ++k)
        {
            float w[4];
            for (int j = 0; j < 4; ++j)
                w[j] = j >= k ? f (c * power[j - k]) : 0.0f;
            inputWeights[k] = Float4::load (w);
        }
    }

    // The four outputs for inputs x (in time order); state holds the last output in every lane
    // before and after.
    Float4 run (Float4 x, Float4& state) const noexcept
    {
        const Float4 driven = (x.spread<0>() * inputWeights[0] + x.spread<1>() * inputWeights[1])
                            + (x.spread<2>() * inputWeights[2] + x.spread<3>() * inputWeights[3]);
        const Float4 y = state + (driven - state * stateLoss);
        state = y.spread<3>();
        return y;
    }
};
