// Engine benchmark.
//
// For every case, rate and host block size it reports the real-time factor (seconds of audio
// per second of thread CPU time), the worst single block (its CPU time over the block's
// duration, in percent) and the engine's cost as a ratio to the "floor": JUCE's oversampler
// with the engine's settings, up and down, with one tanh per oversampled sample and channel,
// run on the same input in the same way. Ratios hold on a noisy machine where absolute
// times do not. "--quick" runs one short pass at 48 kHz to prove that everything works.

#include "BenchCases.h"
#include "BenchSignals.h"
#include "MemoryCounter.h"
#include "SoundEngine.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace
{
constexpr int preparedMaximum = 512;

double threadSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + (double) ts.tv_nsec * 1.0e-9;
}

struct Timing
{
    double cpuSeconds = 0.0;
    double worstBlockLoad = 0.0; // worst block's CPU time over its duration
};

// Runs `work` over `input` in host blocks of `blockSize`, timing each block.
template <typename Work>
Timing runBlocks (const juce::AudioBuffer<float>& input, double sampleRate, int blockSize, Work&& work)
{
    juce::AudioBuffer<float> block (input.getNumChannels(), blockSize);
    Timing timing;

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const int n = juce::jmin (blockSize, input.getNumSamples() - start);
        block.setSize (input.getNumChannels(), n, false, false, true);
        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            block.copyFrom (channel, 0, input, channel, start, n);

        const double before = threadSeconds();
        work (block);
        const double spent = threadSeconds() - before;

        timing.cpuSeconds += spent;
        timing.worstBlockLoad = juce::jmax (timing.worstBlockLoad, spent / ((double) n / sampleRate));
    }

    return timing;
}

// The floor: bare 8x oversampling with one tanh per oversampled sample and channel.
struct OversamplingFloor
{
    juce::dsp::Oversampling<float> oversampler { 2, 3, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true };

    OversamplingFloor() { oversampler.initProcessing ((size_t) preparedMaximum); }

    void process (juce::AudioBuffer<float>& buffer)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += preparedMaximum)
        {
            const int n = juce::jmin (preparedMaximum, buffer.getNumSamples() - start);
            juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), 2, (size_t) start, (size_t) n);
            auto up = oversampler.processSamplesUp (block);
            for (size_t channel = 0; channel < up.getNumChannels(); ++channel)
            {
                auto* data = up.getChannelPointer (channel);
                for (size_t i = 0; i < up.getNumSamples(); ++i)
                    data[i] = std::tanh (data[i]);
            }
            oversampler.processSamplesDown (block);
        }
    }
};

Timing timeFloor (const juce::AudioBuffer<float>& input, double sampleRate, int blockSize)
{
    OversamplingFloor floor;
    return runBlocks (input, sampleRate, blockSize, [&] (juce::AudioBuffer<float>& b) { floor.process (b); });
}

Timing timeEngine (const BenchCase& benchCase, const juce::AudioBuffer<float>& input, double sampleRate, int blockSize)
{
    auto engine = std::make_unique<SoundEngine>();
    engine->prepare (sampleRate, preparedMaximum, benchCase.params);

    if (benchCase.silenceAfterLoud)
    {
        // Loud material first (not timed), then silence: decaying filter states must not turn denormal.
        juce::AudioBuffer<float> loud (input);
        loud.applyGain (4.0f);
        runBlocks (loud, sampleRate, blockSize, [&] (juce::AudioBuffer<float>& b) { engine->process (b, benchCase.params); });

        juce::AudioBuffer<float> silence (input.getNumChannels(), input.getNumSamples());
        silence.clear();
        return runBlocks (silence, sampleRate, blockSize, [&] (juce::AudioBuffer<float>& b) { engine->process (b, benchCase.params); });
    }

    return runBlocks (input, sampleRate, blockSize, [&] (juce::AudioBuffer<float>& b) { engine->process (b, benchCase.params); });
}

void reportMemory (double sampleRate, int blockSize)
{
    const auto before = liveHeapBytes();
    {
        auto engine = std::make_unique<SoundEngine>();
        engine->prepare (sampleRate, blockSize, EngineParameters {});
        const auto held = liveHeapBytes() - before;
        std::printf ("memory  %6.1f kHz / %5d: %8.1f KiB owned after prepare\n",
                     sampleRate / 1000.0, blockSize, (double) held / 1024.0);
    }
}
} // namespace

int main (int argc, char** argv)
{
    const bool quick = argc > 1 && std::strcmp (argv[1], "--quick") == 0;
    const double seconds = quick ? 1.0 : 10.0;
    const std::vector<double> rates = quick ? std::vector<double> { 48000.0 } : std::vector<double> { 44100.0, 48000.0, 96000.0, 192000.0 };
    const std::vector<int> blockSizes = quick ? std::vector<int> { 512 } : std::vector<int> { 32, 512, 1300 };
    const auto cases = makeBenchCases();

    std::printf ("Oxil engine benchmark: %.0f s of audio per run, prepared maximum block %d\n", seconds, preparedMaximum);
    std::printf ("rtf = seconds of audio per CPU second (higher is cheaper); worst = worst block's CPU time / its duration;\n");
    std::printf ("ratio = engine CPU time / floor CPU time (8x oversampling with one tanh per sample)\n\n");
    std::printf ("%-11s %8s %6s %10s %9s %10s %7s\n", "case", "rate", "block", "rtf", "worst%", "floor rtf", "ratio");

    for (const double rate : rates)
    {
        const auto input = makeProgrammeMaterial (rate, seconds);

        for (const int blockSize : blockSizes)
        {
            const Timing floor = timeFloor (input, rate, blockSize);

            for (const auto& benchCase : cases)
            {
                const Timing engine = timeEngine (benchCase, input, rate, blockSize);
                std::printf ("%-11s %8.1f %6d %10.1f %9.3f %10.1f %7.2f\n",
                             benchCase.name, rate / 1000.0, blockSize,
                             seconds / juce::jmax (1.0e-9, engine.cpuSeconds),
                             engine.worstBlockLoad * 100.0,
                             seconds / juce::jmax (1.0e-9, floor.cpuSeconds),
                             engine.cpuSeconds / juce::jmax (1.0e-9, floor.cpuSeconds));
                std::fflush (stdout);
            }
        }
    }

    std::printf ("\n");
    reportMemory (48000.0, 512);
    reportMemory (192000.0, 8192);
    return 0;
}
