// Guards the engine's sound while its code is reworked (for speed, say): a fixed
// input is rendered through demanding settings and a compact fingerprint of the
// output (energies of 64 segments per channel, a few exact samples and the summed
// block meters) must match the stored one within 1e-6 (3e-4 away from glibc).
//
// The stored numbers live in sound_fingerprint_data.h. To regenerate them after a
// deliberate change of the sound, run this test with OXIL_FINGERPRINT_OUT set to
// the path of that file; it then writes the file instead of comparing. With
// OXIL_FINGERPRINT_VERBOSE set it prints, per case, the largest difference as a
// share of the allowed one.

#include "ChoiceCodes.h"
#include "EngineRecords.h"
#include "SoundEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int numSegments = 64;
constexpr int numProbes = 8; // exact samples per channel
constexpr int numMeters = 6;
constexpr int fingerprintSize = 2 * numSegments + 2 * numProbes + numMeters;

struct StoredFingerprint
{
    const char* name;
    double values[fingerprintSize];
};
} // namespace

#include "sound_fingerprint_data.h"

namespace
{
// The stored numbers come from glibc's math functions. Another C library rounds its
// transcendental functions differently in the last place, and the chain's feedback
// paths (envelopes, compressors, the de-resonator) carry that to a few parts in 1e5
// (MinGW-w64 under Wine: up to 5e-5); a change of the sound moves far more.
#if defined (__GLIBC__)
constexpr double relativeTolerance = 1.0e-6;
#else
constexpr double relativeTolerance = 3.0e-4;
#endif

// Deterministic stereo programme: pink-ish noise at about -18 dBFS, a rising sine
// sweep, drum-like bursts, a silent gap (gates and denormals) and a loud stretch
// past full scale (safety ceiling). The channels differ.
juce::AudioBuffer<float> makeInput (double sampleRate, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int channel = 0; channel < 2; ++channel)
    {
        std::uint32_t state = 0x2545F491u + 977u * (std::uint32_t) channel;
        float p0 = 0.0f, p1 = 0.0f, p2 = 0.0f;
        double sweepPhase = channel * 0.7;
        float* data = buffer.getWritePointer (channel);

        for (int n = 0; n < numSamples; ++n)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const float white = (float) (state & 0xFFFFFFu) / 8388608.0f - 1.0f;
            p0 = 0.99765f * p0 + white * 0.0990460f;
            p1 = 0.96300f * p1 + white * 0.2965164f;
            p2 = 0.57000f * p2 + white * 1.0526913f;
            const float pink = (p0 + p1 + p2 + white * 0.1848f) * 0.045f;

            const double t = n / sampleRate;
            const double sweepHz = 80.0 * std::pow (150.0, t / (numSamples / sampleRate));
            sweepPhase += 2.0 * juce::MathConstants<double>::pi * sweepHz / sampleRate;
            const float sweep = 0.2f * (float) std::sin (sweepPhase);

            const int burstPeriod = (int) (0.25 * sampleRate);
            const int sinceBurst = n % burstPeriod;
            const float burst = 0.6f * std::exp (-(float) sinceBurst / (float) (0.003 * sampleRate))
                              * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 120.0 * sinceBurst / sampleRate);

            float sample = pink + sweep + burst;

            const double position = (double) n / numSamples;
            if (position > 0.45 && position < 0.55)
                sample = 0.0f;       // silence: the gates close, decaying states must stay finite
            else if (position > 0.8 && position < 0.9)
                sample *= 3.0f;      // past full scale

            data[n] = sample;
        }
    }

    return buffer;
}

// A change of settings that takes effect at the block holding fromSample.
struct SettingsChange
{
    double fromSeconds;
    EngineParameters params;
};

struct FingerprintCase
{
    const char* name;
    double sampleRate;
    double seconds;
    std::vector<int> hostBlocks; // cycled; none of them a multiple of 16
    std::vector<SettingsChange> settings;
    bool mono = false;
    double resetAtSeconds = -1.0; // reset() before the block that holds this time
};

EngineParameters hostDefaults()
{
    EngineParameters params;
    params.gainMatch = true; // as the host parameter defaults
    return params;
}

// Every module at full depth with the given voicing, modulation moving coefficients.
EngineParameters everythingWith (Character character)
{
    EngineParameters p = hostDefaults();
    p.character = codeOf (character);
    p.warmth = 100.0f;
    p.drive = 100.0f;
    p.compression = 100.0f;
    p.threshold = -30.0f;
    p.ratio = 6.0f;
    p.makeup = 4.0f;
    p.ott = 100.0f;
    p.resonance = 100.0f;
    p.resMaxCut = 12.0f;
    p.air = 100.0f;
    p.noise = 100.0f;
    p.motion = true;
    p.motionAmount = 100.0f;
    p.safety = true;
    p.gainMatch = true;
    p.lfoShape = codeOf (LfoShape::Sine);
    p.lfoRate = codeOf (LfoRate::Sixteenth);
    p.lfoTarget = codeOf (ModulationTarget::Tone);
    p.lfoDepth = 80.0f;
    p.envTarget = codeOf (ModulationTarget::DeResonate);
    p.envDepth = 80.0f;
    return p;
}

std::vector<FingerprintCase> makeCases()
{
    const std::vector<int> oddBlocks { 1300, 37, 211, 1, 999, 77 };

    EngineParameters velvet = everythingWith (Character::Velvet);
    velvet.driveFocus = -60.0f;

    EngineParameters amber = everythingWith (Character::Amber);
    amber.driveFocus = 50.0f;
    amber.tone = -40.0f;
    amber.lowGain = 4.0f;
    amber.highGain = -3.0f;
    amber.midFreq = 900.0f;
    amber.mix = 80.0f;
    amber.width = 150.0f;
    amber.output = 3.0f;
    amber.ceiling = -3.0f;
    amber.lfoShape = codeOf (LfoShape::Triangle);
    amber.lfoTarget = codeOf (ModulationTarget::Drive);
    amber.envTarget = codeOf (ModulationTarget::Air);
    amber.envDepth = -70.0f;

    EngineParameters haze = everythingWith (Character::Haze);
    haze.lfoShape = codeOf (LfoShape::Random);
    haze.lfoRate = codeOf (LfoRate::ThirtySecond);
    haze.lfoTarget = codeOf (ModulationTarget::Width);
    haze.envTarget = codeOf (ModulationTarget::Comp);
    haze.airFreq = 5000.0f;
    haze.resFocus = 1200.0f;
    haze.ottUp = 100.0f;
    haze.ottTime = 40.0f;

    EngineParameters volume = everythingWith (Character::Velvet);
    volume.lfoShape = codeOf (LfoShape::Pump);
    volume.lfoTarget = codeOf (ModulationTarget::Volume);
    volume.lfoDepth = 60.0f;
    volume.envTarget = codeOf (ModulationTarget::Mix);
    volume.envDepth = -50.0f;
    volume.delta = true;

    // Settings that move during the render: every cache of the engine has to notice.
    EngineParameters quiet = hostDefaults();
    quiet.warmth = 20.0f;
    EngineParameters bypassed = velvet;
    bypassed.bypass = true;

    return {
        { "default48k", 48000.0, 1.0, oddBlocks, { { 0.0, hostDefaults() } } },
        { "velvet48k", 48000.0, 1.0, oddBlocks, { { 0.0, velvet } } },
        { "amber48k", 48000.0, 1.0, { 333, 1300, 5 }, { { 0.0, amber } } },
        { "haze96k", 96000.0, 0.6, oddBlocks, { { 0.0, haze } } },
        { "amberMono44k", 44100.0, 0.8, { 441, 1023 }, { { 0.0, amber } }, true },
        { "volumeDelta48k", 48000.0, 0.8, { 250, 130 }, { { 0.0, volume } } },
        { "changes48k", 48000.0, 1.2, oddBlocks,
          { { 0.0, hostDefaults() }, { 0.2, velvet }, { 0.45, quiet }, { 0.6, haze }, { 0.8, bypassed }, { 0.95, amber } },
          false, 0.5 },
    };
}

const EngineParameters& settingsAt (const FingerprintCase& c, double seconds)
{
    const EngineParameters* current = &c.settings.front().params;
    for (const auto& change : c.settings)
        if (change.fromSeconds <= seconds)
            current = &change.params;
    return *current;
}

std::vector<double> render (const FingerprintCase& c)
{
    const int numSamples = (int) std::lround (c.sampleRate * c.seconds);
    const auto input = makeInput (c.sampleRate, numSamples);
    juce::AudioBuffer<float> output (c.mono ? 1 : 2, numSamples);
    for (int channel = 0; channel < output.getNumChannels(); ++channel)
        output.copyFrom (channel, 0, input, channel, 0, numSamples);

    auto engine = std::make_unique<SoundEngine>();
    engine->prepare (c.sampleRate, 512, c.settings.front().params);

    double meters[numMeters] {};
    bool resetDone = false;
    size_t blockIndex = 0;

    for (int start = 0; start < numSamples;)
    {
        const int length = std::min (c.hostBlocks[blockIndex++ % c.hostBlocks.size()], numSamples - start);
        const double seconds = start / c.sampleRate;

        if (! resetDone && c.resetAtSeconds >= 0.0 && seconds >= c.resetAtSeconds)
        {
            engine->reset();
            resetDone = true;
        }

        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
        engine->process (block, settingsAt (c, seconds));

        const auto& m = engine->blockMeters;
        const float blockMeters[numMeters] = { m.inputPeak, m.outputPeak, m.gainReductionDb,
                                               m.resonanceCutDb, m.loudnessImpactDb, m.gainMatchDb };
        for (int k = 0; k < numMeters; ++k)
            meters[k] += blockMeters[k];

        start += length;
    }

    std::vector<double> print;
    const int segmentLength = numSamples / numSegments;

    for (int channel = 0; channel < 2; ++channel)
    {
        const float* data = output.getReadPointer (std::min (channel, output.getNumChannels() - 1));
        for (int segment = 0; segment < numSegments; ++segment)
        {
            double energy = 0.0;
            for (int n = segment * segmentLength; n < (segment + 1) * segmentLength; ++n)
                energy += (double) data[n] * data[n];
            print.push_back (energy);
        }
    }

    for (int channel = 0; channel < 2; ++channel)
    {
        const float* data = output.getReadPointer (std::min (channel, output.getNumChannels() - 1));
        for (int probe = 0; probe < numProbes; ++probe)
            print.push_back (data[(numSamples - 1) * (2 * probe + 1) / (2 * numProbes)]);
    }

    for (double meter : meters)
        print.push_back (meter);

    return print;
}

const StoredFingerprint* storedFingerprint (const std::string& name)
{
    for (const auto& stored : storedFingerprints)
        if (name == stored.name)
            return &stored;
    return nullptr;
}

bool writeFingerprints (const char* path)
{
    FILE* file = std::fopen (path, "w");
    if (file == nullptr)
        return false;

    std::fprintf (file, "// Written by test_sound_fingerprint (OXIL_FINGERPRINT_OUT); do not edit by hand.\n");
    std::fprintf (file, "// Per case: %d segment energies of the left then the right channel, %d samples of each\n",
                  numSegments, numProbes);
    std::fprintf (file, "// channel, then the sums over all blocks of inputPeak, outputPeak, gainReductionDb,\n");
    std::fprintf (file, "// resonanceCutDb, loudnessImpactDb and gainMatchDb.\n");
    std::fprintf (file, "const StoredFingerprint storedFingerprints[] = {\n");

    for (const auto& c : makeCases())
    {
        const auto print = render (c);
        std::fprintf (file, "    { \"%s\", {", c.name);
        for (size_t k = 0; k < print.size(); ++k)
            std::fprintf (file, "%s%s%.17g", k == 0 ? "" : ",", k % 4 == 0 ? "\n        " : " ", print[k]);
        std::fprintf (file, " } },\n");
    }

    std::fprintf (file, "};\n");
    return std::fclose (file) == 0;
}

// The scale below which a difference counts as absolute rather than relative.
double toleranceScale (int index, const std::vector<double>& stored)
{
    if (index < 2 * numSegments)
    {
        // Energies: near-silent segments are held to a thousandth of the channel's mean segment.
        double mean = 0.0;
        const int first = index < numSegments ? 0 : numSegments;
        for (int k = first; k < first + numSegments; ++k)
            mean += stored[(size_t) k] / numSegments;
        return std::max ({ std::abs (stored[(size_t) index]), 1.0e-3 * mean, 1.0e-9 });
    }

    if (index < 2 * numSegments + 2 * numProbes)
        return std::max (std::abs (stored[(size_t) index]), 0.1); // samples: relative to a -20 dBFS level

    return std::max (std::abs (stored[(size_t) index]), 1.0); // meter sums (dB and linear)
}

TEST (SoundFingerprint, outputMatchesTheStoredFingerprint)
{
    if (const char* path = std::getenv ("OXIL_FINGERPRINT_OUT"))
    {
        ASSERT_TRUE (writeFingerprints (path)) << "could not write " << path;
        GTEST_SKIP() << "fingerprints written to " << path;
    }

    for (const auto& c : makeCases())
    {
        SCOPED_TRACE (c.name);
        const auto* stored = storedFingerprint (c.name);
        ASSERT_NE (stored, nullptr) << "no stored fingerprint: regenerate sound_fingerprint_data.h";

        const auto print = render (c);
        ASSERT_EQ ((int) print.size(), fingerprintSize);
        const std::vector<double> want (std::begin (stored->values), std::end (stored->values));

        int failures = 0;
        double worstShare = 0.0; // largest difference as a share of the allowed one
        for (int k = 0; k < fingerprintSize && failures < 10; ++k)
        {
            const double allowed = relativeTolerance * toleranceScale (k, want);
            worstShare = std::max (worstShare, std::abs (print[(size_t) k] - want[(size_t) k]) / allowed);
            if (! (std::abs (print[(size_t) k] - want[(size_t) k]) <= allowed))
            {
                ++failures;
                ADD_FAILURE() << "value " << k << ": got " << print[(size_t) k] << ", stored " << want[(size_t) k]
                              << " (allowed difference " << allowed << ")";
            }
        }

        if (std::getenv ("OXIL_FINGERPRINT_VERBOSE") != nullptr)
            std::printf ("%-16s worst difference %.3g of the allowed\n", c.name, worstShare);
    }
}

TEST (SoundFingerprint, renderingIsRepeatable)
{
    // The fingerprint only guards the sound if two renders agree bit for bit.
    const auto cases = makeCases();
    EXPECT_EQ (render (cases[1]), render (cases[1]));
}
} // namespace
