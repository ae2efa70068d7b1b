#include "SoundEngine.h"

#include "FastMath.h"
#include "SignalHelpers.h"

#include <algorithm>
#include <cmath>

// Stereo width, gated tape hiss, the dry/wet mix and the wow and flutter delay.
// The mixed signal always passes the wow ring; with no modulation its delay is
// exactly wowBaseDelay samples, so dry and wet leave with the same latency.

namespace
{
// Hiss gate: closed below 0.00035 (about -69 dBFS), open from 0.00035 + 1/2500 (about -62.5 dBFS).
constexpr float hissGateFloor = 0.00035f;
constexpr float hissGateSlope = 2500.0f;
constexpr float hissLevelPerPercent = 0.0000035f; // noise 100 % -> 0.00035 of full scale

// Delay swing at depth 1, in seconds, of the two tape oscillators.
constexpr double wowSwingSeconds = 0.00022;
constexpr double flutterSwingSeconds = 0.000009;

constexpr double twoPi = 6.283185307179586;
constexpr double wowHz = 0.37;
constexpr double flutterHz = 5.7;

inline double wrapPhase (double phase) noexcept
{
    return phase >= twoPi ? phase - twoPi : phase;
}
} // namespace

float SoundEngine::wetShare (const ControlFrame& frame) noexcept
{
    return (1.0f - frame.bypass) * frame.mix * (frame.amount > 1.0e-8f ? 1.0f : 0.0f);
}

void SoundEngine::applyWidth (ChainRun& run) noexcept
{
    for (int i = 0; i < run.length; ++i)
    {
        const ControlFrame& frame = frameOf (run, i);
        const float sideGain = (frame.width / 100.0f - 1.0f) * frame.amount + 1.0f;
        const float mid = (run.audio[0][i] + run.audio[1][i]) * 0.5f;
        const float side = (run.audio[0][i] - run.audio[1][i]) * 0.5f * sideGain;
        run.audio[0][i] = mid + side;
        run.audio[1][i] = mid - side;
    }
}

void SoundEngine::addHiss (ChainRun& run) noexcept
{
    float gateLevel = hissGateLevel, filterState = hissFilterState;

    for (int i = 0; i < run.length; ++i)
    {
        // The gate follows the dry input, so a silent track gets no hiss at any setting.
        const float dryLevel = std::max (std::abs (run.dry[0][i]), std::abs (run.dry[1][i]));
        gateLevel = follow (gateLevel, dryLevel, detectorAttackCoefficient, hissGateReleaseCoefficient);
        const float gate = std::clamp ((gateLevel - hissGateFloor) * hissGateSlope, 0.0f, 1.0f);

        // The generator steps every sample whatever the setting, so the sequence runs on.
        const float n = nextNoise();
        filterState += (n - filterState) * hissFilterCoefficient;
        const ControlFrame& frame = frameOf (run, i);
        const float hiss = (n - filterState) * hissLevelPerPercent * frame.noise * frame.amount * gate;

        run.audio[0][i] += hiss;
        run.audio[1][i] += hiss;
    }

    hissGateLevel = gateLevel;
    hissFilterState = filterState;
}

void SoundEngine::applyMix (ChainRun& run) noexcept
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < run.length; ++i)
            run.audio[c][i] = run.dry[c][i] + (run.audio[c][i] - run.dry[c][i]) * run.share[i];
}

void SoundEngine::applyWowFlutter (ChainRun& run) noexcept
{
    constexpr double pi = 3.14159265358979323846;
    const double wowStep = twoPi * wowHz / sampleRate;
    const double flutterStep = twoPi * flutterHz / sampleRate;
    int writeIndex = wowWriteIndex;

    for (int i = 0; i < run.length; ++i)
    {
        wowRing[0][(size_t) writeIndex] = run.audio[0][i];
        wowRing[1][(size_t) writeIndex] = run.audio[1][i];

        // Without depth the offset is 0 whatever the oscillators say: their sines are skipped.
        const ControlFrame& frame = frameOf (run, i);
        const float depth = run.share[i] * frame.amount * frame.motionAmount / 100.0f * frame.motionFactor;
        float offset = 0.0f;

        if (depth != 0.0f)
        {
            // Both phases lie in [0, 2 pi): sin(phase) = -sin(phase - pi), an argument the fast sine takes.
            const Float4 sines = fastmath::sin (Float4::of (static_cast<float> (wowPhase - pi),
                                                            static_cast<float> (flutterPhase - pi), 0.0f, 0.0f));
            const double swing = -static_cast<double> (sines.first()) * wowSwingSeconds
                               - static_cast<double> (sines.second()) * flutterSwingSeconds;
            offset = static_cast<float> (swing * static_cast<double> (depth) * sampleRate);
        }

        // Both channels share one delay, so the read position is worked out once.
        const auto point = wowReadPoint (writeIndex, static_cast<float> (wowBaseDelay) + offset);
        run.audio[0][i] = interpolateWow (wowRing[0], point);
        run.audio[1][i] = interpolateWow (wowRing[1], point);

        // The clocks of this stage advance at the end of the sample.
        writeIndex = writeIndex + 1 < wowRingLength ? writeIndex + 1 : 0;
        wowPhase = wrapPhase (wowPhase + wowStep);
        flutterPhase = wrapPhase (flutterPhase + flutterStep);
    }

    wowWriteIndex = writeIndex;
}

SoundEngine::WowReadPoint SoundEngine::wowReadPoint (int writeIndex, float delaySamples) const noexcept
{
    const int n = wowRingLength;

    // Valid delays lie well inside the ring; anything else (including NaN) is held
    // inside it so the read can neither loop nor index out of range.
    float delay = std::isfinite (delaySamples) ? delaySamples : static_cast<float> (wowBaseDelay);
    delay = std::clamp (delay, 0.0f, static_cast<float> (n - 1));

    float pos = static_cast<float> (writeIndex) - delay;
    if (pos < 0.0f)
        pos += static_cast<float> (n);

    const int i = static_cast<int> (pos);

    // i lies in 0..n (pos may round up to n), so every neighbour index below is under 2n and
    // one conditional subtraction wraps it: no integer divisions per read.
    const auto wrap = [n] (int index) { return index >= n ? index - n : index; };
    return { { wrap (i - 1 + n), wrap (i), wrap (i + 1), wrap (i + 2) }, pos - static_cast<float> (i) };
}

float SoundEngine::interpolateWow (const std::vector<float>& ring, const WowReadPoint& point) noexcept
{
    const float y1 = ring[(size_t) point.index[1]];
    if (point.frac == 0.0f)
        return y1; // whole-sample delay: the stored sample, bit for bit

    const float y0 = ring[(size_t) point.index[0]];
    const float y2 = ring[(size_t) point.index[2]];
    const float y3 = ring[(size_t) point.index[3]];
    const float frac = point.frac;

    // Catmull-Rom through the four neighbours.
    return y1 + 0.5f * frac * ((y2 - y0) + frac * ((2.0f * y0 - 5.0f * y1 + 4.0f * y2 - y3) + frac * (3.0f * (y1 - y2) + y3 - y0)));
}

float SoundEngine::readWowDelay (int channel, float delaySamples) const noexcept
{
    return interpolateWow (wowRing[channel], wowReadPoint (wowWriteIndex, delaySamples));
}

float SoundEngine::nextNoise() noexcept
{
    return static_cast<float> (stepNoiseGenerator() & 0xFFFFFFu) / 8388608.0f - 1.0f;
}
