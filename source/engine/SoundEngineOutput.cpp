#include "SoundEngine.h"

#include "FastMath.h"
#include "SignalHelpers.h"

#include <algorithm>
#include <cmath>

// The end of the base-rate pass: BS.1770 gain match, delta listen, volume
// modulation, output gain, the peak ceiling, the write to the host buffer and
// the scope rings.

namespace
{
constexpr double loudnessOffsetDb = -0.691; // BS.1770 loudness of a K-weighted mean square
constexpr double loudnessGateDb = -60.0;    // below this the dry input is too quiet to match against
constexpr float correctionLimitDb = 18.0f;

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
} // namespace

void SoundEngine::applyGainMatch (ChainRun& run) noexcept
{
    int index = matchDryIndex;
    KWeightingFilter dryFilters[2] = { dryLoudnessFilters[0], dryLoudnessFilters[1] };
    KWeightingFilter wetFilters[2] = { wetLoudnessFilters[0], wetLoudnessFilters[1] };
    double dryLevel = dryMeanSquare, wetLevel = wetMeanSquare, correction = matchCorrectionDb;
    const auto loudness = static_cast<double> (loudnessCoefficient);
    const auto correctionRate = static_cast<double> (correctionCoefficient);
    float applied = blockMeters.gainMatchDb;

    for (int i = 0; i < run.length; ++i)
    {
        const auto writeIndex = (size_t) index;
        index = nextIndex (index, matchDryLength);
        double sumDry = 0.0;
        double sumWet = 0.0;

        for (int c = 0; c < 2; ++c)
        {
            auto& ring = matchDryRing[c];
            ring[writeIndex] = run.dry[c][i];
            run.matchedDry[c][i] = ring[(size_t) index]; // the dry reference of wowBaseDelay samples ago

            const double kd = dryFilters[c].process (static_cast<double> (run.dry[c][i]));
            const double kw = wetFilters[c].process (static_cast<double> (run.audio[c][i]));
            sumDry += kd * kd;
            sumWet += kw * kw;
        }

        dryLevel += (sumDry - dryLevel) * loudness;
        wetLevel += (sumWet - wetLevel) * loudness;

        if (loudnessGateOpen (dryLevel, wetLevel))
        {
            // 10 log10(dry / wet) by the fast logarithm: the correction glides toward it over 600 ms,
            // so an error of a few 1e-6 dB in one sample's target is far below anything audible.
            const auto ratio = static_cast<float> (dryLevel / wetLevel);
            const float target = std::clamp (fastmath::powerRatioToDb (Float4::broadcast (ratio)).first(),
                                             -correctionLimitDb, correctionLimitDb);
            correction += (static_cast<double> (target) - correction) * correctionRate;
        }

        // Silence holds the correction, so a track that starts again starts matched. The loudness
        // impact meter shows the last sample's value: updateLoudnessImpactMeter() after each piece.
        const ControlFrame& frame = frameOf (run, i);
        applied = (1.0f - frame.bypass) * frame.gainMatch * engagement (frame, run.share[i]) * static_cast<float> (correction);
        run.matchDb[i] = applied;
    }

    matchDryIndex = index;
    for (int c = 0; c < 2; ++c)
    {
        dryLoudnessFilters[c] = dryFilters[c];
        wetLoudnessFilters[c] = wetFilters[c];
    }
    dryMeanSquare = dryLevel;
    wetMeanSquare = wetLevel;
    matchCorrectionDb = correction;
    blockMeters.gainMatchDb = applied;
}

bool SoundEngine::loudnessGateOpen (double dryLevel, double wetLevel) noexcept
{
    return dryLevel > gateMeanSquare && wetLevel > 1.0e-16;
}

void SoundEngine::updateLoudnessImpactMeter() noexcept
{
    blockMeters.loudnessImpactDb = loudnessGateOpen (dryMeanSquare, wetMeanSquare)
                                     ? static_cast<float> (10.0 * std::log10 (wetMeanSquare / dryMeanSquare))
                                     : 0.0f;
}

void SoundEngine::applyOutputGain (ChainRun& run) noexcept
{
    for (int i = 0; i < run.length; ++i)
    {
        const ControlFrame& frame = frameOf (run, i);
        const float wet = 1.0f - frame.bypass;
        const float matchDb = run.matchDb[i];
        const float wetGain = (matchDb == 0.0f ? 1.0f : fastmath::dbToGain (matchDb)) * volumeGains[(size_t) (run.start + i)];
        const float deltaShare = wet * frame.delta; // delta subtracts the dry, leaving only what processing changed
        const float outputGain = outputGainMemo (wet * frame.output, dbToGain);

        for (int c = 0; c < 2; ++c)
            run.audio[c][i] = (run.audio[c][i] * wetGain - run.matchedDry[c][i] * deltaShare) * outputGain;
    }
}

void SoundEngine::applyPeakSafety (ChainRun& run) noexcept
{
    float gain = safetyGain, reduction = blockMeters.gainReductionDb;

    for (int i = 0; i < run.length; ++i)
    {
        const ControlFrame& frame = frameOf (run, i);
        const float top = ceilingGainMemo (frame.ceiling, dbToGain);
        const float peak = std::max (std::abs (run.audio[0][i]), std::abs (run.audio[1][i]));
        const float target = peak > top ? top / peak : 1.0f;

        // Cuts within the same sample, so even a burst's first sample stays under the ceiling.
        gain = gain > target ? target : gain + (target - gain) * safetyReleaseCoefficient;

        const float c = engagement (frame, run.share[i]);
        const float factor = 1.0f + (3.0f - 2.0f * c) * c * c * frame.safety * (gain - 1.0f);

        run.audio[0][i] *= factor;
        run.audio[1][i] *= factor;
        reduction = std::max (reduction, -safetyMeterMemo (factor, gainToDb));
    }

    safetyGain = gain;
    blockMeters.gainReductionDb = reduction;
}

void SoundEngine::writeOutput (juce::AudioBuffer<float>& buffer, int bufferStart, int usedChannels, const ChainRun& run) noexcept
{
    float peak = blockMeters.outputPeak;

    for (int c = 0; c < usedChannels; ++c)
    {
        float* output = buffer.getWritePointer (c, bufferStart);

        for (int i = 0; i < run.length; ++i)
        {
            const float value = finiteOr (run.audio[c][i], 0.0f);
            output[i] = value;
            peak = std::max (peak, std::abs (value));
        }
    }

    blockMeters.outputPeak = peak;
}

void SoundEngine::writeScope (const ChainRun& run) noexcept
{
    if (meterScope == nullptr)
        return;

    // Every second sample of a piece is enough for the display.
    for (int i = (run.start & 1); i < run.length; i += 2)
        writeScopePair (*meterScope, run.audio[0][i], run.audio[1][i]);
}
