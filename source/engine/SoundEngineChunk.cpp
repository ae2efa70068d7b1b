#include "SoundEngine.h"

#include <algorithm>

// One piece of a host block, 1..maxBlockSize samples. The frames, focus gains and volume gains
// of the whole piece exist before the oversampled pass; the two later passes only read them.
void SoundEngine::processChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    const int usedChannels = std::min (buffer.getNumChannels(), 2);

    runControlPass (buffer, startSample, numSamples, usedChannels);
    runOversampledPass (numSamples);
    runBaseRatePass (buffer, startSample, numSamples, usedChannels);
}

void SoundEngine::runBaseRatePass (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                   int usedChannels) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const ControlFrame& frame = controlFrames[(size_t) i];
        const int bufferIndex = startSample + i;

        runCoefficientSchedule (frame);

        // Tone, lookahead and dynamics.
        ChainSample s;
        float aligned[2];
        alignDry (buffer, bufferIndex, usedChannels, aligned);
        applyToneFilters (i, aligned, s);
        runLookahead (aligned, s);
        applyCompressor (frame, s);
        applyMultiband (frame, s);

        // Clarity.
        detectResonances (frame, s);
        applyNotchesAndAir (s);

        // Space.
        const float share = wetShare (frame);
        applyWidth (frame, s);
        addHiss (frame, s);
        applyMix (share, s);
        applyWowFlutter (frame, share, s);

        // Output.
        const float matchDb = applyGainMatch (frame, share, s);
        applyOutputGain (frame, matchDb, volumeGains[(size_t) i], s);
        applyPeakSafety (frame, share, s);
        writeOutput (buffer, bufferIndex, usedChannels, s);
        writeScope (i, s);
        advanceSampleClocks();
    }

    updateLoudnessImpactMeter();
}

// Slow-moving coefficients are redesigned every 16th sample; the rhythm runs on across pieces
// and blocks, and the first sample after a reset always refreshes.
void SoundEngine::runCoefficientSchedule (const ControlFrame& frame) noexcept
{
    if (refreshCountdown <= 0)
    {
        refreshCoefficients (frame);
        refreshCountdown = 15;
    }
    else
    {
        --refreshCountdown;
    }
}

void SoundEngine::refreshCoefficients (const ControlFrame& frame) noexcept
{
    refreshToneAndDynamicsCoefficients (frame);
    refreshClarityCoefficients (frame);
}
