#pragma once

#include "Biquad.h"

#include <cstring>
#include <limits>

// Exact shortcuts for work whose result is known: they change no output bit, only skip
// arithmetic while the inputs sit still.

// The last argument and result of a costly pure function of one float (a power or a logarithm
// of a setting that rarely moves). A NaN argument never matches, so it is always recomputed.
struct FloatMemo
{
    template <typename Function>
    float operator() (float argument, Function&& function) noexcept
    {
        if (! (argument == lastArgument))
        {
            lastArgument = argument;
            lastResult = function (argument);
        }

        return lastResult;
    }

    float lastArgument = std::numeric_limits<float>::quiet_NaN();
    float lastResult = 0.0f;
};

// An identity section whose states are zero returns its input and keeps its states at zero,
// so running it can be skipped (flat tone shelves, notches without a cut, air at 0). The test
// compares the seven members bit for bit with a default section, which costs a few integer
// compares; a state of -0 merely keeps the section running.
static_assert (sizeof (Biquad) == 7 * sizeof (float), "Biquad must be seven plain floats without padding");

inline bool passesUnchanged (const Biquad& section) noexcept
{
    static constexpr Biquad identity {};
    return std::memcmp (&section, &identity, sizeof (Biquad)) == 0;
}


// Runs the same section of both channels over a run of samples (samples[channel][i]), or leaves
// them alone when both sections pass them unchanged.
template <int maxLength>
void runSectionPair (Biquad (&sections)[2], float (&samples)[2][maxLength], int length) noexcept
{
    if (passesUnchanged (sections[0]) && passesUnchanged (sections[1]))
        return;

    Biquad left = sections[0], right = sections[1];
    for (int i = 0; i < length; ++i)
    {
        samples[0][i] = left.process (samples[0][i]);
        samples[1][i] = right.process (samples[1][i]);
    }
    sections[0] = left;
    sections[1] = right;
}
