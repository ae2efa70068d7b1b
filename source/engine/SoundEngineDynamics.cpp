#include "SoundEngine.h"

#include "FastMath.h"
#include "SignalHelpers.h"
#include "StageShortcuts.h"

#include <algorithm>
#include <cmath>

// The first base-rate stages: dry alignment, the three tone filters, the 10 ms
// lookahead, the compressor and the three-band upward/downward multiband stage.
// The detectors see the undelayed tone output; what is heard is the delayed copy.

namespace
{
constexpr float lowShelfFrequency = 180.0f;
constexpr float highShelfFrequency = 5000.0f;
constexpr float midPeakQ = 0.75f;
constexpr float toneTiltDb = 6.0f; // tone -1..1 tilts each end by up to 6 dB

constexpr int numBands = 3; // low, mid, high

// Per band: level at which the band is neither lifted nor cut, and follower times at ottTime 100 %.
constexpr float bandThresholdDb[numBands] = { -18.0f, -21.0f, -24.0f };
constexpr float bandAttackMs[numBands] = { 12.0f, 6.0f, 2.5f };
constexpr float bandReleaseMs[numBands] = { 90.0f, 65.0f, 45.0f };

constexpr float upwardDbPerDb = 0.75f;
constexpr float upwardLimitDb = 18.0f;
constexpr float downwardDbPerDb = 0.8f;
// Upward gain fades out between -60 and -72 dB so silence and noise floors stay put.
constexpr float upwardGateFloorDb = -72.0f;
constexpr float upwardGateSpanDb = 12.0f;

// Gain in dB that cuts at once and recovers (or lifts) with the release coefficient.
inline float followGain (float gainDb, float targetDb, float release) noexcept
{
    return gainDb > targetDb ? targetDb : gainDb + (targetDb - gainDb) * release;
}

inline float depthOf (float amount, float percent) noexcept
{
    return std::sqrt (std::clamp (amount * percent / 100.0f, 0.0f, 1.0f));
}

struct BandSplit
{
    float low, mid, high;
};

// Splits x into three bands that sum back to x exactly, advancing the two one-pole states.
inline BandSplit splitBands (float x, float& lowState, float& highState, float lowCoefficient, float highCoefficient) noexcept
{
    lowState += (x - lowState) * lowCoefficient;
    highState += (x - highState) * highCoefficient;
    return { lowState, highState - lowState, x - highState };
}
} // namespace

namespace
{
// The slots the tone and dynamics designs read; when none moved since the last design the
// refresh has nothing to do.
bool sameToneAndDynamicsInputs (const ControlFrame& a, const ControlFrame& b) noexcept
{
    return a.amount == b.amount && a.tone == b.tone && a.lowGain == b.lowGain && a.midGain == b.midGain
        && a.midFreq == b.midFreq && a.highGain == b.highGain && a.attack == b.attack && a.release == b.release
        && a.ottTime == b.ottTime;
}
} // namespace

void SoundEngine::refreshToneAndDynamicsCoefficients (const ControlFrame& frame) noexcept
{
    if (toneDesignValid && sameToneAndDynamicsInputs (frame, toneDesignFrame))
        return;

    toneDesignValid = true;
    toneDesignFrame = frame;

    const float amount = frame.amount;

    const BiquadCoefficients tone[3] = {
        makeShelfFilter (sampleRate, lowShelfFrequency, (frame.lowGain - toneTiltDb * frame.tone) * amount, false),
        makePeakFilter (sampleRate, frame.midFreq, midPeakQ, frame.midGain * amount),
        makeShelfFilter (sampleRate, highShelfFrequency, (frame.highGain + toneTiltDb * frame.tone) * amount, true)
    };

    for (int stage = 0; stage < 3; ++stage)
        for (int c = 0; c < 2; ++c)
            toneFilters[stage][c].setCoefficients (tone[stage]);

    compressorAttackCoefficient = onePoleFromMs (frame.attack, sampleRate);
    compressorReleaseCoefficient = onePoleFromMs (frame.release, sampleRate);

    const float timeScale = frame.ottTime / 100.0f;
    for (int band = 0; band < numBands; ++band)
    {
        bandAttackCoefficients[band] = onePoleFromMs (bandAttackMs[band] * timeScale, sampleRate);
        bandReleaseCoefficients[band] = onePoleFromMs (bandReleaseMs[band] * timeScale, sampleRate);
    }
}

void SoundEngine::alignDry (const juce::AudioBuffer<float>& buffer, int bufferStart, int usedChannels, ChainRun& run) noexcept
{
    int index = dryAlignIndex;

    for (int c = 0; c < 2; ++c)
    {
        // The host input is read before the output overwrites it; a mono buffer feeds both sides.
        const float* input = buffer.getReadPointer (std::min (c, usedChannels - 1), bufferStart);
        float* ring = dryAlignRing[c].data();
        index = dryAlignIndex;

        for (int i = 0; i < run.length; ++i)
        {
            ring[index] = finiteOr (input[i], 0.0f);
            index = index + 1 < dryAlignLength ? index + 1 : 0;
            run.aligned[c][i] = ring[index]; // the dry sample of oversamplerLatency samples ago
        }
    }

    dryAlignIndex = index;
}

void SoundEngine::applyToneFilters (ChainRun& run) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        const float* residual = scratch.getReadPointer (c, run.start);
        for (int i = 0; i < run.length; ++i)
            run.detect[c][i] = run.aligned[c][i] + residual[i];
    }

    for (int stage = 0; stage < 3; ++stage)
        runSectionPair (toneFilters[stage], run.detect, run.length);
}

void SoundEngine::runLookahead (ChainRun& run) noexcept
{
    int index = lookaheadIndex;

    for (int i = 0; i < run.length; ++i)
    {
        const auto writeIndex = (size_t) index;
        index = index + 1 < lookaheadLength ? index + 1 : 0;

        for (int c = 0; c < 2; ++c)
        {
            lookaheadRing[c][writeIndex] = run.detect[c][i];
            lookaheadDryRing[c][writeIndex] = run.aligned[c][i];
            run.audio[c][i] = lookaheadRing[c][(size_t) index];
            run.dry[c][i] = lookaheadDryRing[c][(size_t) index];
        }
    }

    lookaheadIndex = index;
}

void SoundEngine::applyCompressor (ChainRun& run) noexcept
{
    float level = compressorLevel, gainDb = compressorGainDb, reduction = blockMeters.gainReductionDb;

    for (int i = 0; i < run.length; ++i)
    {
        const ControlFrame& frame = frameOf (run, i);
        const float depth = depthOf (frame.amount, frame.compression);

        const float peak = std::max (std::abs (run.detect[0][i]), std::abs (run.detect[1][i]));
        level = follow (level, peak, compressorAttackCoefficient, compressorReleaseCoefficient);

        // Hard knee: nothing below the threshold, (1 - 1/ratio) dB of cut per dB above it. At depth 0
        // the target is 0 dB whatever the level, so the logarithm is skipped.
        const float overDb = depth != 0.0f ? std::max (fastmath::gainToDb (level) - frame.threshold, 0.0f) : 0.0f;
        const float targetDb = -overDb * (1.0f - 1.0f / frame.ratio) * depth;
        gainDb = followGain (gainDb, targetDb, compressorReleaseCoefficient);

        const float totalDb = depth * frame.makeup + gainDb;
        const float gain = totalDb == 0.0f ? 1.0f : fastmath::dbToGain (totalDb);
        reduction = std::max (reduction, -gainDb);

        for (int c = 0; c < 2; ++c)
        {
            run.audio[c][i] *= gain;
            run.detect[c][i] *= gain;
        }
    }

    compressorLevel = level;
    compressorGainDb = gainDb;
    blockMeters.gainReductionDb = reduction;
}

float SoundEngine::bandLevelFromMeanSquare (float meanSquare) noexcept
{
    return gainToDb (std::sqrt (std::max (meanSquare, 0.0f)));
}

void SoundEngine::applyMultiband (ChainRun& run) noexcept
{
    // The three bands side by side in lanes 0-2 (lane 3 idles), states in locals for the run.
    const Float4 zero = Float4::broadcast (0.0f);
    const Float4 release = Float4::of (bandReleaseCoefficients[0], bandReleaseCoefficients[1], bandReleaseCoefficients[2], 0.0f);
    const Float4 attack = Float4::of (bandAttackCoefficients[0], bandAttackCoefficients[1], bandAttackCoefficients[2], 0.0f);
    const Float4 thresholds = Float4::of (bandThresholdDb[0], bandThresholdDb[1], bandThresholdDb[2], 0.0f);
    Float4 meanSquares = Float4::of (bandMeanSquares[0], bandMeanSquares[1], bandMeanSquares[2], 0.0f);
    Float4 gainsDb = Float4::of (bandGainDb[0], bandGainDb[1], bandGainDb[2], 0.0f);
    Float4 reduction = Float4::broadcast (blockMeters.gainReductionDb);

    float detectLow[2] = { detectLowSplit[0], detectLowSplit[1] }, detectHigh[2] = { detectHighSplit[0], detectHighSplit[1] };
    float applyLow[2] = { applyLowSplit[0], applyLowSplit[1] }, applyHigh[2] = { applyHighSplit[0], applyHighSplit[1] };

    for (int i = 0; i < run.length; ++i)
    {
        const ControlFrame& frame = frameOf (run, i);

        BandSplit detected[2], heard[2];
        for (int c = 0; c < 2; ++c)
        {
            detected[c] = splitBands (run.detect[c][i], detectLow[c], detectHigh[c], splitLowCoefficient, splitHighCoefficient);
            heard[c] = splitBands (run.audio[c][i], applyLow[c], applyHigh[c], splitLowCoefficient, splitHighCoefficient);
        }

        const auto energy = [] (float left, float right) { return std::max (left * left, right * right); };
        const Float4 energies = Float4::of (energy (detected[0].low, detected[1].low), energy (detected[0].mid, detected[1].mid),
                                            energy (detected[0].high, detected[1].high), 0.0f);
        meanSquares = meanSquares + (energies - meanSquares) * select (energies > meanSquares, attack, release);

        // With no depth the targets are 0 dB whatever the levels, so the logarithms are skipped; the
        // display works its levels out from the mean squares after the block.
        const float depth = depthOf (frame.amount, frame.ott);
        Float4 targets = zero;

        if (depth != 0.0f && (frame.ottLow != 0.0f || frame.ottMid != 0.0f || frame.ottHigh != 0.0f))
        {
            const auto k = [] (float c) { return Float4::broadcast (c); };
            // 20 log10(sqrt(mean square)), floored at -160 dB like the other levels.
            const Float4 levels = fastmath::powerRatioToDb (max (meanSquares, k (1.0e-16f)));
            const Float4 gates = min (max ((levels - k (upwardGateFloorDb)) / k (upwardGateSpanDb), zero), k (1.0f));
            const Float4 upDb = min (max (thresholds - levels, zero) * k (upwardDbPerDb), k (upwardLimitDb))
                              * k (frame.ottUp / 100.0f) * gates;
            const Float4 downDb = zero - max (levels - thresholds, zero) * k (downwardDbPerDb);
            const Float4 bandDepths = Float4::of (frame.ottLow, frame.ottMid, frame.ottHigh, 0.0f);
            targets = (upDb + downDb) * k (depth) * bandDepths / k (100.0f);
        }

        // Each gain cuts at once and recovers (or lifts) with the band's release.
        gainsDb = select (gainsDb > targets, targets, gainsDb + (targets - gainsDb) * release);
        reduction = max (reduction, zero - gainsDb);

        // With all band gains at 0 dB the stage passes the audio unchanged.
        float bandGain[4] { 1.0f, 1.0f, 1.0f, 1.0f };
        if (gainsDb.first() != 0.0f || gainsDb.second() != 0.0f || gainsDb.lane (2) != 0.0f)
            fastmath::dbToGain (gainsDb).store (bandGain);

        for (int c = 0; c < 2; ++c)
            run.audio[c][i] = run.audio[c][i] + heard[c].low * (bandGain[0] - 1.0f)
                                              + heard[c].mid * (bandGain[1] - 1.0f)
                                              + heard[c].high * (bandGain[2] - 1.0f);
    }

    float meanSquaresOut[4], gainsDbOut[4], reductionOut[4];
    meanSquares.store (meanSquaresOut);
    gainsDb.store (gainsDbOut);
    reduction.store (reductionOut);

    for (int band = 0; band < numBands; ++band)
    {
        bandMeanSquares[band] = meanSquaresOut[band];
        bandGainDb[band] = gainsDbOut[band];
        blockMeters.gainReductionDb = std::max (blockMeters.gainReductionDb, reductionOut[band]);
    }

    for (int c = 0; c < 2; ++c)
    {
        detectLowSplit[c] = detectLow[c];
        detectHighSplit[c] = detectHigh[c];
        applyLowSplit[c] = applyLow[c];
        applyHighSplit[c] = applyHigh[c];
    }
}
