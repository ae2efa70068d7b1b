// Engine benchmark.
//
// For every case, rate and host block size it reports the real-time factor (seconds of audio
// per second of thread CPU time), the worst single block (its CPU time over the block's
// duration, in percent) and the engine's cost as a ratio to the "floor": JUCE's oversampler
// with the engine's settings, up and down, with one tanh per oversampled sample and channel,
// run on the same input in the same way. Ratios hold on a noisy machine where absolute
// times do not; "--repeat N" pairs N engine runs with N floor runs and prints the median
// ratio. "--quick" runs one short pass at 48 kHz to prove that everything works (CI). It
// ends with the memory an engine owns after prepare at 48 kHz / 512 and 192 kHz / 8192.

#include "BenchCases.h"
#include "BenchClock.h"
#include "BenchSignals.h"
#include "MemoryCounter.h"
#include "SoundEngine.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int preparedMaximum = 512;
constexpr double warmUpSeconds = 0.05; // blocks before this point count for rtf and ratio, not for worst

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

        // The first blocks after prepare touch fresh memory (page faults, cold caches); the worst
        // block is the steady state's.
        if (start >= (int) (warmUpSeconds * sampleRate))
            timing.worstBlockLoad = juce::jmax (timing.worstBlockLoad, spent / ((double) n / sampleRate));
    }

    return timing;
}

// The floor: bare 8x oversampling with one tanh per oversampled sample and channel.
struct OversamplingFloor
{
    juce::dsp::Oversampling<float> oversampler { 2, 3, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true };

    OversamplingFloor() { oversampler.initProcessing ((size_t) preparedMaximum); }

    // Kept out of line so that instruction-count profilers (callgrind) show the floor's own total.
#if defined(__GNUC__)
    __attribute__ ((noinline))
#endif
    void process (juce::AudioBuffer<float>& buffer)
    {
        const juce::ScopedNoDenormals noDenormals; // as the engine does, so both pay the same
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
    auto engine = std::make_unique<SoundEngine>();
    engine->prepare (sampleRate, blockSize, EngineParameters {});
    const auto after = liveHeapBytes();
    const auto held = after > before ? after - before : 0;
    std::printf ("memory  %6.1f kHz / %5d: %8.1f KiB owned after prepare (object %zu bytes)\n",
                 sampleRate / 1000.0, blockSize, (double) held / 1024.0, sizeof (SoundEngine));
}

struct Options
{
    bool quick = false;
    double seconds = 10.0;
    int repeats = 1;
    std::vector<double> rates { 44100.0, 48000.0, 96000.0, 192000.0 };
    std::vector<int> blockSizes { 32, 512, 1300 };
    std::vector<std::string> caseNames; // empty: every case
};

void printUsage()
{
    std::printf ("usage: oxil_bench [--quick] [--repeat N] [--seconds S] [--rate HZ]... [--block N]... [--case NAME]...\n"
                 "  --quick     one short pass at 48 kHz / 512 (proves the benchmark works; CI)\n"
                 "  --repeat N  run every measurement N times: fastest rtf, median ratio (noisy machines)\n");
}

bool parseOptions (int argc, char** argv, Options& options)
{
    std::vector<double> rates;
    std::vector<int> blocks;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;

        if (arg == "--quick")
        {
            options.quick = true;
            options.seconds = 1.0;
            rates.assign (1, 48000.0);
            blocks.assign (1, 512);
        }
        else if (arg == "--repeat" && hasValue)  options.repeats = std::max (1, std::atoi (argv[++i]));
        else if (arg == "--seconds" && hasValue) options.seconds = std::max (0.1, std::atof (argv[++i]));
        else if (arg == "--rate" && hasValue)    rates.push_back (std::atof (argv[++i]));
        else if (arg == "--block" && hasValue)   blocks.push_back (std::max (1, std::atoi (argv[++i])));
        else if (arg == "--case" && hasValue)    options.caseNames.push_back (argv[++i]);
        else
        {
            printUsage();
            return false;
        }
    }

    if (! rates.empty())
        options.rates = rates;
    if (! blocks.empty())
        options.blockSizes = blocks;
    return true;
}

bool selected (const Options& options, const char* name)
{
    return options.caseNames.empty()
        || std::find (options.caseNames.begin(), options.caseNames.end(), name) != options.caseNames.end();
}

// The fastest of several runs: on a shared machine other work only ever adds time.
Timing fastest (const Timing& a, const Timing& b)
{
    Timing best;
    best.cpuSeconds = std::min (a.cpuSeconds, b.cpuSeconds);
    best.worstBlockLoad = std::min (a.worstBlockLoad, b.worstBlockLoad);
    return best;
}
} // namespace

int main (int argc, char** argv)
{
    Options options;
    if (! parseOptions (argc, argv, options))
        return 2;

    const auto cases = makeBenchCases();

    std::printf ("Oxil engine benchmark: %.0f s of audio per run, prepared maximum block %d, %d run(s) per figure\n",
                 options.seconds, preparedMaximum, options.repeats);
    std::printf ("rtf = seconds of audio per CPU second (higher is cheaper); worst = worst block's CPU time / its duration\n"
                 "(after the first 50 ms);\n");
    std::printf ("ratio = engine CPU time / floor CPU time (8x oversampling with one tanh per sample), median of paired runs\n\n");
    std::printf ("%-11s %8s %6s %10s %9s %10s %7s\n", "case", "rate", "block", "rtf", "worst%", "floor rtf", "ratio");

    for (const double rate : options.rates)
    {
        const auto input = makeProgrammeMaterial (rate, options.seconds);

        for (const int blockSize : options.blockSizes)
        {
            // Each engine run is paired with a floor run just before it, and the ratio is the median
            // over the pairs: a burst of load elsewhere on the machine then hits both sides of a
            // ratio alike, or only a pair that the median drops. rtf and worst are the best runs.
            for (const auto& benchCase : cases)
            {
                if (! selected (options, benchCase.name))
                    continue;

                Timing floor { 1.0e30, 1.0e30 };
                Timing engine { 1.0e30, 1.0e30 };
                std::vector<double> ratios;

                for (int repeat = 0; repeat < options.repeats; ++repeat)
                {
                    const Timing floorRun = timeFloor (input, rate, blockSize);
                    const Timing engineRun = timeEngine (benchCase, input, rate, blockSize);
                    floor = fastest (floor, floorRun);
                    engine = fastest (engine, engineRun);
                    ratios.push_back (engineRun.cpuSeconds / juce::jmax (1.0e-9, floorRun.cpuSeconds));
                }

                std::sort (ratios.begin(), ratios.end());
                const double medianRatio = ratios.size() % 2 == 1 ? ratios[ratios.size() / 2]
                                                                  : 0.5 * (ratios[ratios.size() / 2 - 1] + ratios[ratios.size() / 2]);

                std::printf ("%-11s %8.1f %6d %10.1f %9.3f %10.1f %7.2f\n",
                             benchCase.name, rate / 1000.0, blockSize,
                             options.seconds / juce::jmax (1.0e-9, engine.cpuSeconds),
                             engine.worstBlockLoad * 100.0,
                             options.seconds / juce::jmax (1.0e-9, floor.cpuSeconds),
                             medianRatio);
            }

            std::fflush (stdout);
        }
    }

    std::printf ("\n");
    reportMemory (48000.0, 512);
    reportMemory (192000.0, 8192);
    return 0;
}
