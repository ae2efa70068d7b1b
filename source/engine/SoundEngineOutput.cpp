#include "SoundEngine.h"

#include "FastMath.h"
#include "SignalHelpers.h"

#include <algorithm>
#include <cmath>

// The end of the base-rate pass: BS.1770 gain match, delta listen, volume
// modulation, output gain, the peak ceiling, the write to the host buffer, the
// scope rings and the advance of the per-sample clocks.

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double wowHz = 0.37;
constexpr double flutterHz = 5.7;

constexpr double loudnessOffsetDb = -0.691; // BS.1770 loudness of a K-weighted mean square
constexpr double loudnessGateDb = -60.0;    // below this the dry input is too quiet to match against
constexpr float correctionLimitDb = 18.0f;
constexpr float tenLog10Of2 = 3.01029995663981195f; // 10 log10(x) = this * log2(x)

// The gate compares mean squares directly: loudness above loudnessGateDb means a
// weighted mean square above this, and saves a logarithm per sample in silence.
const double gateMeanSquare = std::pow (10.0, (loudnessGateDb - loudnessOffsetDb) / 10.0);

// How far the processed signal is in the mix: gain match and safety fade out with it.
inline float engagement (const ControlFrame& frame, float share) noexcept
{
    return std::clamp (10.0f * share * frame.amount, 0.0f, 1.0f);
}

inline int nextIndex (int index, int length) noexcept
{
    return index + 1 < length ? index + 1 : 0;
}

inline double wrapPhase (double phase) noexcept
{
    return phase >= twoPi ? phase - twoPi : phase;
}
} // namespace

float SoundEngine::applyGainMatch (const ControlFrame& frame, float share, ChainSample& s) noexcept
{
    const int readIndex = nextIndex (matchDryIndex, matchDryLength);
    double sumDry = 0.0;
    double sumWet = 0.0;

    for (int c = 0; c < 2; ++c)
    {
        auto& ring = matchDryRing[c];
        ring[(size_t) matchDryIndex] = s.dry[c];
        s.matchedDry[c] = ring[(size_t) readIndex];

        const double kd = dryLoudnessFilters[c].process (static_cast<double> (s.dry[c]));
        const double kw = wetLoudnessFilters[c].process (static_cast<double> (s.audio[c]));
        sumDry += kd * kd;
        sumWet += kw * kw;
    }

    const auto loudness = static_cast<double> (loudnessCoefficient);
    dryMeanSquare += (sumDry - dryMeanSquare) * loudness;
    wetMeanSquare += (sumWet - wetMeanSquare) * loudness;

    if (loudnessGateOpen())
    {
        // 10 log10(dry / wet) by the fast logarithm: the correction glides toward it over 600 ms,
        // so an error of a few 1e-6 dB in one sample's target is far below anything audible.
        const auto ratio = static_cast<float> (dryMeanSquare / wetMeanSquare);
        const float target = std::clamp (fastmath::log2 (Float4::broadcast (ratio)).first() * tenLog10Of2,
                                         -correctionLimitDb, correctionLimitDb);
        matchCorrectionDb += (static_cast<double> (target) - matchCorrectionDb) * static_cast<double> (correctionCoefficient);
    }

    // Silence holds the correction, so a track that starts again starts matched. The loudness
    // impact meter shows the last sample's value: updateLoudnessImpactMeter() after each piece.

    const float applied = (1.0f - frame.bypass) * frame.gainMatch * engagement (frame, share)
                        * static_cast<float> (matchCorrectionDb);
    blockMeters.gainMatchDb = applied;
    return applied;
}

bool SoundEngine::loudnessGateOpen() const noexcept
{
    return dryMeanSquare > gateMeanSquare && wetMeanSquare > 1.0e-16;
}

void SoundEngine::updateLoudnessImpactMeter() noexcept
{
    blockMeters.loudnessImpactDb = loudnessGateOpen() ? static_cast<float> (10.0 * std::log10 (wetMeanSquare / dryMeanSquare))
                                                      : 0.0f;
}

void SoundEngine::applyOutputGain (const ControlFrame& frame, float matchDb, float volumeGain, ChainSample& s) noexcept
{
    const float wet = 1.0f - frame.bypass;
    const float wetGain = (matchDb == 0.0f ? 1.0f : fastmath::dbToGain (matchDb)) * volumeGain;
    const float deltaShare = wet * frame.delta; // delta subtracts the dry, leaving only what processing changed
    const float outputGain = outputGainMemo (wet * frame.output, dbToGain);

    for (int c = 0; c < 2; ++c)
        s.audio[c] = (s.audio[c] * wetGain - s.matchedDry[c] * deltaShare) * outputGain;
}

void SoundEngine::applyPeakSafety (const ControlFrame& frame, float share, ChainSample& s) noexcept
{
    const float top = ceilingGainMemo (frame.ceiling, dbToGain);
    const float peak = std::max (std::abs (s.audio[0]), std::abs (s.audio[1]));
    const float target = peak > top ? top / peak : 1.0f;

    // Cuts within the same sample, so even a burst's first sample stays under the ceiling.
    safetyGain = safetyGain > target ? target : safetyGain + (target - safetyGain) * safetyReleaseCoefficient;

    const float c = engagement (frame, share);
    const float factor = 1.0f + (3.0f - 2.0f * c) * c * c * frame.safety * (safetyGain - 1.0f);

    s.audio[0] *= factor;
    s.audio[1] *= factor;
    blockMeters.gainReductionDb = std::max (blockMeters.gainReductionDb, -safetyMeterMemo (factor, gainToDb));
}

void SoundEngine::writeOutput (juce::AudioBuffer<float>& buffer, int bufferIndex, int usedChannels, const ChainSample& s) noexcept
{
    for (int c = 0; c < usedChannels; ++c)
    {
        const float value = finiteOr (s.audio[c], 0.0f);
        buffer.getWritePointer (c)[bufferIndex] = value;
        blockMeters.outputPeak = std::max (blockMeters.outputPeak, std::abs (value));
    }
}

void SoundEngine::writeScope (int pieceIndex, const ChainSample& s) noexcept
{
    // Every second sample of a piece is enough for the display.
    if (meterScope != nullptr && (pieceIndex & 1) == 0)
        writeScopePair (*meterScope, s.audio[0], s.audio[1]);
}

void SoundEngine::advanceSampleClocks() noexcept
{
    dryAlignIndex = nextIndex (dryAlignIndex, dryAlignLength);
    wowWriteIndex = nextIndex (wowWriteIndex, wowRingLength);
    matchDryIndex = nextIndex (matchDryIndex, matchDryLength);

    wowPhase = wrapPhase (wowPhase + twoPi * wowHz / sampleRate);
    flutterPhase = wrapPhase (flutterPhase + twoPi * flutterHz / sampleRate);
}
