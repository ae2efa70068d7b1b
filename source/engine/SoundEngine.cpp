#include "SoundEngine.h"

#include "ParameterTables.h"
#include "SignalHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double minSampleRate = 8000.0;
constexpr double maxSampleRate = 384000.0;
constexpr double fallbackSampleRate = 48000.0;
constexpr double rampSeconds = 0.025;
constexpr float maxInputMagnitude = 1.0e5f; // +100 dBFS, far above any real signal
constexpr double twoPi = 6.283185307179586476925;

// Follower coefficient from a time in seconds (no lower limit; prepare only uses fixed times).
float onePoleFromSeconds (double seconds, double rate) noexcept
{
    return static_cast<float> (1.0 - std::exp (-1.0 / (rate * seconds)));
}

float onePoleFromFrequency (double hz, double rate) noexcept
{
    return static_cast<float> (1.0 - std::exp (-twoPi * hz / rate));
}

// Same test as a newer JUCE's approximatelyEqual (absolute: smallest normal float, relative:
// float epsilon), written out because the one shipped with the JUCE we build against mishandles
// negative values and its SmoothedValue restarts a ramp on any inexact difference.
bool approximatelyEqualTarget (float a, float b) noexcept
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const float diff = std::abs (a - b);
    return diff <= std::numeric_limits<float>::min()
        || diff <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}

// Below lo gives lo, otherwise the smaller of value and hi. Inputs here are finite.
float clampSlot (float value, float lo, float hi) noexcept
{
    return value < lo ? lo : std::min (value, hi);
}

// Envelope times come straight from the record; a non-finite time uses the 0.1 ms floor.
float envelopeTimeMs (float ms) noexcept
{
    return std::isfinite (ms) ? ms : 0.1f;
}

struct CharacterVoicing
{
    float motionFactor, driveGainFactor, driveBias, lowBandWeight, highBandWeight;
};

constexpr CharacterVoicing characterVoicings[characterCount] = {
    { 1.0f,  5.0f, 0.055f, 0.55f, 0.45f }, // Velvet
    { 0.82f, 6.0f, 0.12f,  0.25f, 0.85f }, // Amber
    { 1.4f,  4.0f, 0.025f, 0.9f,  0.2f  }, // Haze
};

constexpr float envSensitivityDefault = modulationParameterSpecs[7].defaultValue;
} // namespace

void SoundEngine::prepare (double newSampleRate, int newMaxBlockSize, const EngineParameters& params)
{
    const double rate = std::isfinite (newSampleRate) ? std::clamp (newSampleRate, minSampleRate, maxSampleRate)
                                                      : fallbackSampleRate;
    const int blockSize = std::max (1, newMaxBlockSize);

    auto newOversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        2, 3, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true);
    newOversampler->initProcessing (static_cast<size_t> (blockSize));

    // The engine counts as unprepared until every buffer matches the new sizes: should one of
    // the allocations below throw, process() leaves the host buffer alone instead of running
    // an oversampler against buffers of another size.
    oversampler.reset();

    sampleRate = rate;
    maxBlockSize = blockSize;
    oversamplerLatency = static_cast<int> (std::lround (newOversampler->getLatencyInSamples()));
    wowBaseDelay = std::max (4, static_cast<int> (std::lround (rate * 0.0015)));
    lookaheadLength = std::max (2, static_cast<int> (std::lround (rate * 0.01)) + 1);
    latencySamples = lookaheadLength + wowBaseDelay + oversamplerLatency - 1;
    dryAlignLength = oversamplerLatency + 1;
    matchDryLength = wowBaseDelay + 1;
    wowRingLength = wowBaseDelay + static_cast<int> (rate * 0.001) + 16;

    scratch.setSize (2, maxBlockSize);
    controlFrames.resize (static_cast<size_t> (maxBlockSize));

    for (int c = 0; c < 2; ++c)
    {
        wowRing[c].assign (static_cast<size_t> (wowRingLength), 0.0f);
        dryAlignRing[c].assign (static_cast<size_t> (dryAlignLength), 0.0f);
        matchDryRing[c].assign (static_cast<size_t> (matchDryLength), 0.0f);
        lookaheadRing[c].assign (static_cast<size_t> (lookaheadLength), 0.0f);
        lookaheadDryRing[c].assign (static_cast<size_t> (lookaheadLength), 0.0f);
    }

    const double oversampledRate = 8.0 * rate;
    satLowCoefficient = onePoleFromFrequency (210.0, oversampledRate);
    satHighCoefficient = onePoleFromFrequency (4200.0, oversampledRate);
    dcBlockCoefficient = onePoleFromFrequency (5.0, oversampledRate);
    splitLowCoefficient = onePoleFromFrequency (180.0, rate);
    splitHighCoefficient = onePoleFromFrequency (2500.0, rate);
    hissFilterCoefficient = onePoleFromFrequency (500.0, rate);
    detectorAttackCoefficient = onePoleFromSeconds (0.001, rate);
    detectorReleaseCoefficient = onePoleFromSeconds (0.04, rate);
    hissGateReleaseCoefficient = onePoleFromSeconds (0.06, rate);
    safetyReleaseCoefficient = onePoleFromSeconds (0.045, rate);
    loudnessCoefficient = onePoleFromSeconds (0.4, rate);
    correctionCoefficient = onePoleFromSeconds (0.6, rate);
    lfoSmoothCoefficient = onePoleFromSeconds (0.0015, rate);
    transientFastAttackCoefficient = onePoleFromSeconds (static_cast<double> (0.0003f), rate);
    transientFastReleaseCoefficient = onePoleFromSeconds (0.015, rate);
    transientSlowAttackCoefficient = onePoleFromSeconds (0.025, rate);
    transientSlowReleaseCoefficient = onePoleFromSeconds (0.25, rate);
    focusCoefficient = onePoleFromSeconds (0.002, rate);

    volumeGains.resize (static_cast<size_t> (maxBlockSize));
    focusGains.resize (static_cast<size_t> (maxBlockSize));

    for (int c = 0; c < 2; ++c)
    {
        dryLoudnessFilters[c].prepare (rate);
        wetLoudnessFilters[c].prepare (rate);
    }

    oversampler = std::move (newOversampler);

    for (auto& smoother : smoothers)
        smoother.reset (rate, rampSeconds);

    updateTargets (params, true);
    reset();
}

void SoundEngine::reset() noexcept
{
    if (oversampler != nullptr)
        oversampler->reset();

    scratch.clear();

    for (int c = 0; c < 2; ++c)
    {
        std::fill (wowRing[c].begin(), wowRing[c].end(), 0.0f);
        std::fill (dryAlignRing[c].begin(), dryAlignRing[c].end(), 0.0f);
        std::fill (matchDryRing[c].begin(), matchDryRing[c].end(), 0.0f);
        std::fill (lookaheadRing[c].begin(), lookaheadRing[c].end(), 0.0f);
        std::fill (lookaheadDryRing[c].begin(), lookaheadDryRing[c].end(), 0.0f);

        detectLowSplit[c] = detectHighSplit[c] = 0.0f;
        satLowSplit[c] = satHighSplit[c] = 0.0f;
        dcBlockState[c] = airSplit[c] = 0.0f;
        applyLowSplit[c] = applyHighSplit[c] = 0.0f;
    }

    lookaheadIndex = 0;

    for (auto& stage : toneFilters)
        for (auto& section : stage)
            section = Biquad {};

    for (auto& detectors : resonanceDetectors)
        detectors = QuadBiquad {};

    for (int band = 0; band < 5; ++band)
    {
        for (int c = 0; c < 2; ++c)
            resonanceNotches[band][c] = Biquad {};

        resonanceBandLevels[band] = 0.0f;
        resonanceCutDb[band] = 0.0f;
    }

    hissGateLevel = 0.0f;

    for (int band = 0; band < 3; ++band)
    {
        bandMeanSquares[band] = 0.0f;
        bandGainDb[band] = 0.0f;
    }

    hissFilterState = 0.0f;
    compressorLevel = 0.0f;
    compressorGainDb = 0.0f;
    resonanceBroadLevel = 0.0f;
    refreshCountdown = 0;
    dryAlignIndex = 0;
    matchDryIndex = 0;
    wowWriteIndex = 0;
    wowPhase = 0.0;
    flutterPhase = 0.0;
    safetyGain = 1.0f;

    lfoPhase = 0.0;
    lfoSmoothed = 0.0f;
    lfoRandomValue = 0.0f;
    envelopeLevel = 0.0f;
    transientFastLevel = 0.0f;
    transientSlowLevel = 0.0f;
    focusGainState = 1.0f;

    std::fill (volumeGains.begin(), volumeGains.end(), 1.0f);
    std::fill (focusGains.begin(), focusGains.end(), 1.0f);

    displayCompressorLevelDb = -100.0f;
    displayCompressorReductionDb = 0.0f;
    displayLfoValue = 0.0f;
    displayLfoPhase = 0.0f;
    displayEnvelope = 0.0f;
    displayTransient = 0.0f;
    displayFocusGain = 1.0f;
    displayVolumeModulationDb = 0.0f;
    std::fill (std::begin (bandLevelDb), std::end (bandLevelDb), 0.0f);

    for (int c = 0; c < 2; ++c)
    {
        dryLoudnessFilters[c].reset();
        wetLoudnessFilters[c].reset();
    }

    dryMeanSquare = 0.0;
    wetMeanSquare = 0.0;
    matchCorrectionDb = 0.0;

    noiseState = initialNoiseState;
    blockMeters.inputPeak = 0.0f;
    blockMeters.outputPeak = 0.0f;
    blockMeters.gainReductionDb = 0.0f;
    blockMeters.resonanceCutDb = 0.0f;

    // The filters were just set to identity; design them again from the settings in force.
    toneDesignValid = false;
    clarityDesignValid = false;
    ControlFrame current;
    for (int slot = 0; slot < ControlFrame::numSlots; ++slot)
        current[slot] = smoothers[slot].getCurrentValue();

    refreshCoefficients (current);
}

void SoundEngine::process (juce::AudioBuffer<float>& buffer, const EngineParameters& params) noexcept
{
    if (oversampler == nullptr || buffer.getNumChannels() < 1)
        return;

    const juce::ScopedNoDenormals noDenormals;

    updateTargets (params, false);

    bpm = params.bpm > 0.0 ? std::clamp (params.bpm, 20.0, 999.0) : 120.0;
    ppqPosition = params.ppqPosition;
    isPlaying = params.isPlaying;

    lfoShape = std::clamp (params.lfoShape, 0, lfoShapeCount - 1);
    lfoRate = std::clamp (params.lfoRate, 0, lfoRateCount - 1);
    lfoTarget = std::clamp (params.lfoTarget, 0, modulationTargetCount - 1);
    envTarget = std::clamp (params.envTarget, 0, modulationTargetCount - 1);

    // The envelope settings are used as given, except that nothing non-finite may reach the
    // follower: its level would stay NaN and flow into the modulated slots.
    envAttackMs = params.envAttack;
    envReleaseMs = params.envRelease;
    envSensitivity = finiteOr (params.envSensitivity, envSensitivityDefault);
    envelopeAttackCoefficient = onePoleFromMs (envelopeTimeMs (envAttackMs), sampleRate);
    envelopeReleaseCoefficient = onePoleFromMs (envelopeTimeMs (envReleaseMs), sampleRate);

    // Only a real position re-places the LFO; an infinite or NaN one would poison the phase for good.
    if (isPlaying && std::isfinite (ppqPosition) && ppqPosition >= 0.0)
    {
        const double placed = std::fmod (ppqPosition / lfoRateBeats<double>[lfoRate], 1.0);

        if (std::isfinite (placed))
            lfoPhase = placed;
    }

    blockMeters.inputPeak = 0.0f;
    blockMeters.outputPeak = 0.0f;
    blockMeters.gainReductionDb = 0.0f;
    blockMeters.resonanceCutDb = 0.0f;

    sanitiseHostInput (buffer);

    const int numSamples = buffer.getNumSamples();

    for (int start = 0; start < numSamples; start += maxBlockSize)
        processChunk (buffer, start, std::min (numSamples - start, maxBlockSize));

    if (meterScope != nullptr)
        publishDisplayValues();
}

void SoundEngine::updateTargets (const EngineParameters& params, bool snap) noexcept
{
    const float w = clampSlot (finiteOr (params.warmth, 0.0f) * 0.01f, 0.0f, 1.0f);
    const auto& voicing = characterVoicings[std::clamp (params.character, 0, characterCount - 1)];

    ControlFrame targets;
    targets.amount = 1.0f - (1.0f - w) * (1.0f - w);
    targets.tone = clampSlot (finiteOr (params.tone, 0.0f) * 0.01f, -1.0f, 1.0f);
    targets.mix = clampSlot (finiteOr (params.mix, 100.0f) * 0.01f, 0.0f, 1.0f);
    targets.output = clampSlot (finiteOr (params.output, 0.0f), -12.0f, 12.0f);
    targets.bypass = params.bypass ? 1.0f : 0.0f;
    targets.motionFactor = params.motion ? voicing.motionFactor : 0.0f;
    targets.driveGainFactor = voicing.driveGainFactor;
    targets.driveBias = voicing.driveBias;

    constexpr int firstTableSlot = 8; // slots 8..36 follow the parameterSpecs rows
    for (int row = 0; row < parameterSpecCount; ++row)
    {
        const auto& limits = parameterSpecs[row];
        targets[firstTableSlot + row] = clampSlot (finiteOr (params.*parameterSpecFields[row], limits.defaultValue),
                                                   limits.minValue, limits.maxValue);
    }

    targets.safety = params.safety ? 1.0f : 0.0f;
    targets.lowBandWeight = voicing.lowBandWeight;
    targets.highBandWeight = voicing.highBandWeight;
    targets.gainMatch = params.gainMatch ? 1.0f : 0.0f;
    targets.delta = params.delta ? 1.0f : 0.0f;
    targets.driveFocus = clampSlot (finiteOr (params.driveFocus, 0.0f), -100.0f, 100.0f);
    targets.lfoDepth = clampSlot (finiteOr (params.lfoDepth, 0.0f), -100.0f, 100.0f);
    targets.envDepth = clampSlot (finiteOr (params.envDepth, 0.0f), -100.0f, 100.0f);

    for (int slot = 0; slot < ControlFrame::numSlots; ++slot)
    {
        auto& smoother = smoothers[slot];
        const float value = targets[slot];

        if (snap)
            smoother.setCurrentAndTargetValue (value);
        else if (! approximatelyEqualTarget (value, smoother.getTargetValue()))
        {
            smoother.setTargetValue (value); // restarts a full ramp from the current value
            anySmootherRamping = true;
        }

        smootherTargets[slot] = smoother.getTargetValue();
    }
}

// Both the wet path (the control pass) and the dry path read the host channels, so one
// corrupt sample is made harmless once, here: non-finite becomes silence, and absurd levels
// are held where squares and gain stages cannot overflow into infinities that would leave the
// filters and followers NaN (and the output silent) for good. Channels after the second are
// not ours to touch.
void SoundEngine::sanitiseHostInput (juce::AudioBuffer<float>& buffer) const noexcept
{
    const int usedChannels = std::min (buffer.getNumChannels(), 2);

    for (int c = 0; c < usedChannels; ++c)
    {
        float* samples = buffer.getWritePointer (c);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] = clampFinite (samples[i], -maxInputMagnitude, maxInputMagnitude, 0.0f);
    }
}

void SoundEngine::publishDisplayValues() noexcept
{
    displayCompressorLevelDb = compressorLevel > 1.0e-6f ? gainToDb (compressorLevel) : -100.0f;
    displayCompressorReductionDb = compressorGainDb < 0.0f ? -compressorGainDb : 0.0f;

    auto& scope = *meterScope;
    constexpr auto relaxed = std::memory_order_relaxed;

    scope.compressorLevelDb.store (displayCompressorLevelDb, relaxed);
    scope.compressorReductionDb.store (displayCompressorReductionDb, relaxed);
    scope.inputPeak.store (blockMeters.inputPeak, relaxed);
    scope.outputPeak.store (blockMeters.outputPeak, relaxed);
    scope.lfoValue.store (displayLfoValue, relaxed);
    scope.lfoPhase.store (displayLfoPhase, relaxed);
    scope.envelopeValue.store (displayEnvelope, relaxed);
    scope.transientAmount.store (displayTransient, relaxed);
    scope.focusGain.store (displayFocusGain, relaxed);
    scope.volumeModulationDb.store (displayVolumeModulationDb, relaxed);

    // The multiband stage skips the band levels while it has no depth; the display's are worked
    // out here from the mean squares, which the stage always follows.
    for (int band = 0; band < 3; ++band)
    {
        bandLevelDb[band] = bandLevelFromMeanSquare (bandMeanSquares[band]);
        scope.bandLevelDb[band].store (bandLevelDb[band], relaxed);
    }

    for (int band = 0; band < 3; ++band)
        scope.bandGainDb[band].store (bandGainDb[band], relaxed);

    for (int band = 0; band < 5; ++band)
        scope.notchCutDb[band].store (resonanceCutDb[band], relaxed);

    for (int band = 0; band < 5; ++band)
        scope.notchFrequency[band].store (resonanceFrequencies[band], relaxed);
}
