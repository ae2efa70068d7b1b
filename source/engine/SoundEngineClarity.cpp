#include "SoundEngine.h"

#include "FastMath.h"
#include "SignalHelpers.h"
#include "StageShortcuts.h"

#include <algorithm>
#include <cmath>

// De-resonator and air shelf. Five band-pass detectors around the focus
// frequency measure how far each band stands out of the broadband level; a
// peaking cut per band takes that much out, and the air shelf then lifts the top.
// The detectors see the signal before the notches, so a cut never feeds back
// into its own detection. Coefficients are redesigned by the 16-sample refresh.

namespace
{
constexpr int numResonanceBands = 5;
constexpr float bandRatios[numResonanceBands] = { 0.62f, 0.79f, 1.0f, 1.27f, 1.61f };
constexpr float resonanceQ = 8.0f;
constexpr float lowestBandFrequency = 100.0f;
constexpr float highestBandRatio = 0.43f; // of the sample rate, below Nyquist at every rate

constexpr float airShelfDbPerPercent = 0.09f; // air 100 % -> 9 dB

// No cutting below -72 dBFS, full cutting from -60 dBFS.
constexpr float gateFloorDb = -72.0f;
constexpr float gateSpanDb = 12.0f;

// follow() in every lane.
inline Float4 followLanes (Float4 level, Float4 input, float attack, float release) noexcept
{
    const Float4 coefficient = select (input > level, Float4::broadcast (attack), Float4::broadcast (release));
    return level + (input - level) * coefficient;
}
} // namespace

void SoundEngine::refreshClarityCoefficients (const ControlFrame& frame) noexcept
{
    // Each design below reads only a few slots (and the notches their band's cut): a design whose
    // inputs sat still since the last refresh is skipped. reset() clears clarityDesignValid.
    const bool valid = clarityDesignValid;
    const ControlFrame& last = clarityDesignFrame;

    if (! valid || frame.airFreq != last.airFreq || frame.air != last.air || frame.amount != last.amount)
    {
        const auto air = makeShelfFilter (sampleRate, frame.airFreq, frame.air * airShelfDbPerPercent * frame.amount, true);
        toneFilters[3][0].setCoefficients (air);
        toneFilters[3][1].setCoefficients (air);
    }

    const bool focusMoved = ! valid || frame.resFocus != last.resFocus;
    const auto highest = static_cast<float> (highestBandRatio * sampleRate);

    for (int band = 0; band < numResonanceBands; ++band)
    {
        if (! focusMoved && resonanceCutDb[band] == notchDesignCutDb[band])
            continue;

        float f = bandRatios[band] * frame.resFocus;
        f = f < lowestBandFrequency ? lowestBandFrequency : std::min (f, highest);
        resonanceFrequencies[band] = f;

        if (focusMoved)
        {
            const auto detector = makeBandPassFilter (sampleRate, f, resonanceQ);
            if (band < 4)
            {
                resonanceDetectors[0].setCoefficients (band, detector);
                resonanceDetectors[1].setCoefficients (band, detector);
            }
            else
            {
                resonanceDetectors[2].setCoefficients (0, detector);
                resonanceDetectors[2].setCoefficients (1, detector);
            }
        }

        const auto notch = makePeakFilter (sampleRate, f, resonanceQ, -resonanceCutDb[band]);
        resonanceNotches[band][0].setCoefficients (notch);
        resonanceNotches[band][1].setCoefficients (notch);
        notchDesignCutDb[band] = resonanceCutDb[band];
    }

    if (! valid || frame.resAttack != last.resAttack || frame.resRelease != last.resRelease)
    {
        resonanceAttackCoefficient = onePoleFromMs (frame.resAttack, sampleRate);
        resonanceReleaseCoefficient = onePoleFromMs (frame.resRelease, sampleRate);
    }

    clarityDesignValid = true;
    clarityDesignFrame = frame;
}

void SoundEngine::detectResonances (ChainRun& run) noexcept
{
    // The ten detectors in three four-lane steps: bands 0-3 of each channel, then band 4 of both
    // in lanes 0 and 1. The followers and cuts of bands 0-3 move four at a time and band 4 through
    // the same arithmetic in its own lanes.
    auto leftBands = resonanceDetectors[0].load();
    auto rightBands = resonanceDetectors[1].load();
    auto lastBand = resonanceDetectors[2].load();

    Float4 levels = Float4::load (resonanceBandLevels), cuts = Float4::load (resonanceCutDb);
    Float4 lastLevel = Float4::broadcast (resonanceBandLevels[4]), lastCut = Float4::broadcast (resonanceCutDb[4]);
    Float4 meter = Float4::broadcast (blockMeters.resonanceCutDb);
    float broadLevel = resonanceBroadLevel;

    for (int i = 0; i < run.length; ++i)
    {
        const ControlFrame& frame = frameOf (run, i);
        const float left = run.audio[0][i];
        const float right = run.audio[1][i];
        broadLevel = follow (broadLevel, std::max (std::abs (left), std::abs (right)), detectorAttackCoefficient,
                             detectorReleaseCoefficient);

        // Fraction of the broadband level a band may carry before it counts as a resonance.
        const float threshold = 0.85f - frame.resSensitivity * 0.65f / 100.0f;
        const float depth = std::sqrt (std::clamp (frame.amount * frame.resonance / 100.0f, 0.0f, 1.0f));
        // At depth 0 every target cut is 0 whatever the gate: its logarithm is skipped.
        const float gate = depth != 0.0f ? std::clamp ((fastmath::gainToDb (broadLevel) - gateFloorDb) / gateSpanDb, 0.0f, 1.0f)
                                         : 0.0f;
        const float broad = std::max (broadLevel, 1.0e-5f);

        const Float4 peaks = max (abs (leftBands.process (Float4::broadcast (left))),
                                  abs (rightBands.process (Float4::broadcast (right))));
        const Float4 lastPeaks = abs (lastBand.process (Float4::of (left, right, left, right)));
        const Float4 lastPeak = Float4::broadcast (std::max (lastPeaks.first(), lastPeaks.second()));

        const auto followBands = [&] (Float4 bandPeaks, Float4& bandLevels, Float4& bandCuts)
        {
            const Float4 zero = Float4::broadcast (0.0f), one = Float4::broadcast (1.0f);
            bandLevels = followLanes (bandLevels, bandPeaks, detectorAttackCoefficient, detectorReleaseCoefficient);

            // At depth 0 the target is 0 whatever the prominence: its divisions are skipped.
            Float4 prominence = zero;
            if (depth != 0.0f)
            {
                const Float4 ratio = bandLevels / Float4::broadcast (broad) - Float4::broadcast (threshold);
                prominence = min (max (ratio / Float4::broadcast (1.0f - threshold), zero), one);
            }

            const Float4 targetCuts = Float4::broadcast (depth * frame.resMaxCut) * prominence * Float4::broadcast (gate);
            bandCuts = followLanes (bandCuts, targetCuts, resonanceAttackCoefficient, resonanceReleaseCoefficient);
            meter = max (meter, bandCuts);
        };

        followBands (peaks, levels, cuts);
        followBands (lastPeak, lastLevel, lastCut);
    }

    resonanceDetectors[0].store (leftBands);
    resonanceDetectors[1].store (rightBands);
    resonanceDetectors[2].store (lastBand);
    resonanceBroadLevel = broadLevel;

    float levelsOut[4], cutsOut[4], meterOut[4];
    levels.store (levelsOut);
    cuts.store (cutsOut);
    meter.store (meterOut);
    for (int band = 0; band < 4; ++band)
    {
        resonanceBandLevels[band] = levelsOut[band];
        resonanceCutDb[band] = cutsOut[band];
    }
    resonanceBandLevels[4] = lastLevel.first();
    resonanceCutDb[4] = lastCut.first();
    blockMeters.resonanceCutDb = std::max ({ meterOut[0], meterOut[1], meterOut[2], meterOut[3] });
}

void SoundEngine::applyNotchesAndAir (ChainRun& run) noexcept
{
    // Notches without a cut and a flat air shelf pass the samples unchanged once their states are 0.
    for (int band = 0; band < numResonanceBands; ++band)
        runSectionPair (resonanceNotches[band], run.audio, run.length);

    runSectionPair (toneFilters[3], run.audio, run.length);
}
