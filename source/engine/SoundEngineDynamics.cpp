#include "SoundEngine.h"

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
    const float overDb = depth != 0.0f ? std::max (gainToDb (compressorLevel) - frame.threshold, 0.0f) : 0.0f;
    const float targetDb = -overDb * (1.0f - 1.0f / frame.ratio) * depth;
    compressorGainDb = followGain (compressorGainDb, targetDb, compressorReleaseCoefficient);

    const float gainDb = depth * frame.makeup + compressorGainDb;
    const float gain = gainDb == 0.0f ? 1.0f : dbToGain (gainDb);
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

    const float depth = depthOf (frame.amount, frame.ott);
    const float bandDepth[numBands] = { frame.ottLow, frame.ottMid, frame.ottHigh };
    const float upwardShare = frame.ottUp / 100.0f;
    float bandGain[numBands];

    for (int band = 0; band < numBands; ++band)
    {
        const auto bandOf = [band] (const BandSplit& split) {
            return band == 0 ? split.low : (band == 1 ? split.mid : split.high);
        };

        const float left = bandOf (detected[0]);
        const float right = bandOf (detected[1]);
        const float energy = std::max (left * left, right * right);
        bandMeanSquares[band] = follow (bandMeanSquares[band], energy, bandAttackCoefficients[band], bandReleaseCoefficients[band]);

        // With no depth the target is 0 dB whatever the level, so the logarithm is skipped; the
        // display works its level out from the mean square after the block.
        float targetDb = 0.0f;

        if (depth != 0.0f && bandDepth[band] != 0.0f)
        {
            const float levelDb = bandLevelFromMeanSquare (bandMeanSquares[band]);
            const float threshold = bandThresholdDb[band];
            const float gate = std::clamp ((levelDb - upwardGateFloorDb) / upwardGateSpanDb, 0.0f, 1.0f);
            const float upDb = std::min (std::max (threshold - levelDb, 0.0f) * upwardDbPerDb, upwardLimitDb) * upwardShare * gate;
            const float downDb = -std::max (levelDb - threshold, 0.0f) * downwardDbPerDb;
            targetDb = (upDb + downDb) * depth * bandDepth[band] / 100.0f;
        }

        bandGainDb[band] = followGain (bandGainDb[band], targetDb, bandReleaseCoefficients[band]);
        blockMeters.gainReductionDb = std::max (blockMeters.gainReductionDb, -bandGainDb[band]);
        bandGain[band] = bandGainDb[band] == 0.0f ? 1.0f : dbToGain (bandGainDb[band]);
    }

    for (int c = 0; c < 2; ++c)
        s.audio[c] = s.audio[c] + heard[c].low * (bandGain[0] - 1.0f)
                                + heard[c].mid * (bandGain[1] - 1.0f)
                                + heard[c].high * (bandGain[2] - 1.0f);
}
