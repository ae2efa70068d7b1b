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

// Stage by stage over runs of samples that share one coefficient design. Every stage reads
// only its own states and what the stages before it left in the run, so the order of the
// stages within a sample is kept; the host input is read (alignDry) before the output
// overwrites it (writeOutput).
void SoundEngine::runBaseRatePass (juce::AudioBuffer<float>& buffer, int startSample, int numSamples,
                                   int usedChannels) noexcept
{
    ChainRun run;

    for (run.start = 0; run.start < numSamples; run.start += run.length)
    {
        run.length = beginRun (run.start, numSamples - run.start);
        const int bufferStart = startSample + run.start;

        for (int i = 0; i < run.length; ++i)
            run.share[i] = wetShare (frameOf (run, i));

        // Tone, lookahead and dynamics.
        alignDry (buffer, bufferStart, usedChannels, run);
        applyToneFilters (run);
        runLookahead (run);
        applyCompressor (run);
        applyMultiband (run);

        // Clarity.
        detectResonances (run);
        applyNotchesAndAir (run);

        // Space.
        applyWidth (run);
        addHiss (run);
        applyMix (run);
        applyWowFlutter (run);

        // Output.
        applyGainMatch (run);
        applyOutputGain (run);
        applyPeakSafety (run);
        writeOutput (buffer, bufferStart, usedChannels, run);
        writeScope (run);
    }

    updateLoudnessImpactMeter();
}

// Slow-moving coefficients are redesigned every 16th sample; the rhythm runs on across pieces
// and blocks, and the first sample after a reset always refreshes. A run ends where the next
// refresh is due (or the piece ends).
int SoundEngine::beginRun (int pieceIndex, int remaining) noexcept
{
    if (refreshCountdown <= 0)
    {
        refreshCoefficients (controlFrames[(size_t) pieceIndex]);
        const int length = std::min (maxRunLength, remaining);
        refreshCountdown = 15 - (length - 1);
        return length;
    }

    const int length = std::min (refreshCountdown, remaining);
    refreshCountdown -= length;
    return length;
}

void SoundEngine::refreshCoefficients (const ControlFrame& frame) noexcept
{
    refreshToneAndDynamicsCoefficients (frame);
    refreshClarityCoefficients (frame);
}
