#include "SoundEngine.h"

#include "FastMath.h"
#include "SignalHelpers.h"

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

constexpr float tenLog10Of2 = 3.01029995663981195f; // 10 log10(x) = this * log2(x)

// One step of a follower that rises with one coefficient and falls with another.
inline float follow (float level, float input, float attack, float release) noexcept
{
    return level + (input - level) * (input > level ? attack : release);
}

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

void SoundEngine::alignDry (const juce::AudioBuffer<float>& buffer, int bufferIndex, int usedChannels, float aligned[2]) noexcept
{
    const int readIndex = (dryAlignIndex + 1) % dryAlignLength;

    for (int c = 0; c < 2; ++c)
    {
        // The host input is read before the output overwrites it; a mono buffer feeds both sides.
        const float dry = finiteOr (buffer.getSample (std::min (c, usedChannels - 1), bufferIndex), 0.0f);
        dryAlignRing[c][(size_t) dryAlignIndex] = dry;
        aligned[c] = dryAlignRing[c][(size_t) readIndex];
    }
}

void SoundEngine::applyToneFilters (int pieceIndex, const float aligned[2], ChainSample& s) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        float t = aligned[c] + scratch.getSample (c, pieceIndex);
        // Flat shelves (and a flat peak) pass the sample unchanged once their states are 0.
        t = processUnlessIdentity (toneFilters[0][c], t);
        t = processUnlessIdentity (toneFilters[1][c], t);
        t = processUnlessIdentity (toneFilters[2][c], t);
        s.detect[c] = t;
    }
}

void SoundEngine::runLookahead (const float aligned[2], ChainSample& s) noexcept
{
    const auto writeIndex = (size_t) lookaheadIndex;
    const int readIndex = (lookaheadIndex + 1) % lookaheadLength;

    for (int c = 0; c < 2; ++c)
    {
        lookaheadRing[c][writeIndex] = s.detect[c];
        lookaheadDryRing[c][writeIndex] = aligned[c];
        s.audio[c] = lookaheadRing[c][(size_t) readIndex];
        s.dry[c] = lookaheadDryRing[c][(size_t) readIndex];
    }

    lookaheadIndex = readIndex;
}

void SoundEngine::applyCompressor (const ControlFrame& frame, ChainSample& s) noexcept
{
    const float depth = depthOf (frame.amount, frame.compression);

    const float peak = std::max (std::abs (s.detect[0]), std::abs (s.detect[1]));
    compressorLevel = follow (compressorLevel, peak, compressorAttackCoefficient, compressorReleaseCoefficient);

    // Hard knee: nothing below the threshold, (1 - 1/ratio) dB of cut per dB above it. At depth 0
    // the target is 0 dB whatever the level, so the logarithm is skipped.
    const float overDb = depth != 0.0f ? std::max (fastmath::gainToDb (compressorLevel) - frame.threshold, 0.0f) : 0.0f;
    const float targetDb = -overDb * (1.0f - 1.0f / frame.ratio) * depth;
    compressorGainDb = followGain (compressorGainDb, targetDb, compressorReleaseCoefficient);

    const float gainDb = depth * frame.makeup + compressorGainDb;
    const float gain = gainDb == 0.0f ? 1.0f : fastmath::dbToGain (gainDb);
    blockMeters.gainReductionDb = std::max (blockMeters.gainReductionDb, -compressorGainDb);

    for (int c = 0; c < 2; ++c)
    {
        s.audio[c] *= gain;
        s.detect[c] *= gain;
    }
}

float SoundEngine::bandLevelFromMeanSquare (float meanSquare) noexcept
{
    return gainToDb (std::sqrt (std::max (meanSquare, 0.0f)));
}

void SoundEngine::applyMultiband (const ControlFrame& frame, ChainSample& s) noexcept
{
    BandSplit detected[2], heard[2];
    for (int c = 0; c < 2; ++c)
    {
        detected[c] = splitBands (s.detect[c], detectLowSplit[c], detectHighSplit[c], splitLowCoefficient, splitHighCoefficient);
        heard[c] = splitBands (s.audio[c], applyLowSplit[c], applyHighSplit[c], splitLowCoefficient, splitHighCoefficient);
    }

    // The three bands side by side in lanes 0-2 (lane 3 idles).
    const auto energy = [] (float left, float right) { return std::max (left * left, right * right); };
    const Float4 energies = Float4::of (energy (detected[0].low, detected[1].low), energy (detected[0].mid, detected[1].mid),
                                        energy (detected[0].high, detected[1].high), 0.0f);
    const Float4 rising = energies > Float4::of (bandMeanSquares[0], bandMeanSquares[1], bandMeanSquares[2], 0.0f);
    const Float4 release = Float4::of (bandReleaseCoefficients[0], bandReleaseCoefficients[1], bandReleaseCoefficients[2], 0.0f);
    const Float4 attack = Float4::of (bandAttackCoefficients[0], bandAttackCoefficients[1], bandAttackCoefficients[2], 0.0f);
    Float4 meanSquares = Float4::of (bandMeanSquares[0], bandMeanSquares[1], bandMeanSquares[2], 0.0f);
    meanSquares = meanSquares + (energies - meanSquares) * select (rising, attack, release);

    // With no depth the targets are 0 dB whatever the levels, so the logarithms are skipped; the
    // display works its levels out from the mean squares after the block.
    const float depth = depthOf (frame.amount, frame.ott);
    Float4 targets = Float4::broadcast (0.0f);

    if (depth != 0.0f && (frame.ottLow != 0.0f || frame.ottMid != 0.0f || frame.ottHigh != 0.0f))
    {
        const auto k = [] (float c) { return Float4::broadcast (c); };
        const Float4 zero = k (0.0f);
        // 20 log10(sqrt(mean square)), floored at -160 dB like the other levels.
        const Float4 levels = fastmath::log2 (max (meanSquares, k (1.0e-16f))) * k (tenLog10Of2);
        const Float4 thresholds = Float4::of (bandThresholdDb[0], bandThresholdDb[1], bandThresholdDb[2], 0.0f);
        const Float4 gates = min (max ((levels - k (upwardGateFloorDb)) / k (upwardGateSpanDb), zero), k (1.0f));
        const Float4 upDb = min (max (thresholds - levels, zero) * k (upwardDbPerDb), k (upwardLimitDb))
                          * k (frame.ottUp / 100.0f) * gates;
        const Float4 downDb = zero - max (levels - thresholds, zero) * k (downwardDbPerDb);
        const Float4 bandDepths = Float4::of (frame.ottLow, frame.ottMid, frame.ottHigh, 0.0f);
        targets = (upDb + downDb) * k (depth) * bandDepths / k (100.0f);
    }

    // Each gain cuts at once and recovers (or lifts) with the band's release.
    Float4 gainsDb = Float4::of (bandGainDb[0], bandGainDb[1], bandGainDb[2], 0.0f);
    gainsDb = select (gainsDb > targets, targets, gainsDb + (targets - gainsDb) * release);

    float meanSquaresOut[4], gainsDbOut[4], gainsOut[4] { 1.0f, 1.0f, 1.0f, 1.0f };
    meanSquares.store (meanSquaresOut);
    gainsDb.store (gainsDbOut);
    bool anyGain = false;

    for (int band = 0; band < numBands; ++band)
    {
        bandMeanSquares[band] = meanSquaresOut[band];
        bandGainDb[band] = gainsDbOut[band];
        blockMeters.gainReductionDb = std::max (blockMeters.gainReductionDb, -gainsDbOut[band]);
        anyGain = anyGain || gainsDbOut[band] != 0.0f;
    }

    if (anyGain)
        fastmath::dbToGain (gainsDb).store (gainsOut);

    const float* bandGain = gainsOut;

    for (int c = 0; c < 2; ++c)
        s.audio[c] = s.audio[c] + heard[c].low * (bandGain[0] - 1.0f)
                                + heard[c].mid * (bandGain[1] - 1.0f)
                                + heard[c].high * (bandGain[2] - 1.0f);
}
