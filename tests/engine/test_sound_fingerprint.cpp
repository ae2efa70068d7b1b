// Guards the engine's sound while its code is reworked (for speed, say): a fixed
// input is rendered through demanding settings and the output must null against
// the stored reference render. Per case:
//   - the residual (output minus reference) lies at least 90 dB below the
//     reference's RMS, over all samples of all channels;
//   - the energy of each of 64 segments per channel is within 0.01 dB of the
//     reference's (segments more than 90 dB below the channel's mean segment
//     count as silence);
//   - every block's six meters are within 0.01 dB of the reference's (peaks as
//     level ratios, the others as differences of their dB values).
// Differences far below audibility (a faster tanh, a logarithm accurate to a few
// 1e-5 dB) pass; any real change of the sound fails.
//
// The reference lives in sound_fingerprint_data.h: per case the output samples,
// quantised 120 dB below the case's RMS, delta coded and gzipped, and the block
// meters. To regenerate it after a deliberate change of the sound, run this test
// with OXIL_FINGERPRINT_OUT set to the path of that file; it then writes the file
// instead of comparing. With OXIL_FINGERPRINT_VERBOSE set it prints, per case,
// the residual and the largest energy and meter differences.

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
#include "sound_fingerprint_data.h"

constexpr int numSegments = 64;
constexpr int numMeters = 6;
// The reference comes from glibc's maths functions. Another C library rounds its
// transcendental functions differently in the last place, and the chain's feedback
// paths (envelopes, compressors, the de-resonator) carry that further than the null
// depth a changed engine must reach here; segment energies and meters stay as strict.
#if defined (__GLIBC__)
constexpr double residualLimitDb = -90.0; // residual energy over reference energy
#else
constexpr double residualLimitDb = -60.0;
#endif
constexpr double energyToleranceDb = 0.01;
constexpr double meterToleranceDb = 0.01;
constexpr double silenceBelowDb = -90.0;  // segment energies and peaks this far down count as silence
constexpr double quantisationDb = -120.0; // step of the stored samples, relative to the case's RMS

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

// What a case leaves behind: the output of every channel and the meters after every block.
struct Rendering
{
    std::vector<std::vector<float>> channels;
    std::vector<float> meters; // numMeters per block, in BlockMeters order
};

Rendering render (const FingerprintCase& c)
{
    const int numSamples = (int) std::lround (c.sampleRate * c.seconds);
    const auto input = makeInput (c.sampleRate, numSamples);
    juce::AudioBuffer<float> output (c.mono ? 1 : 2, numSamples);
    for (int channel = 0; channel < output.getNumChannels(); ++channel)
        output.copyFrom (channel, 0, input, channel, 0, numSamples);

    auto engine = std::make_unique<SoundEngine>();
    engine->prepare (c.sampleRate, 512, c.settings.front().params);

    Rendering result;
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
        result.meters.insert (result.meters.end(), { m.inputPeak, m.outputPeak, m.gainReductionDb,
                                                     m.resonanceCutDb, m.loudnessImpactDb, m.gainMatchDb });
        start += length;
    }

    for (int channel = 0; channel < output.getNumChannels(); ++channel)
        result.channels.emplace_back (output.getReadPointer (channel), output.getReadPointer (channel) + numSamples);

    return result;
}

double energyOf (const std::vector<float>& samples, size_t from, size_t to)
{
    double energy = 0.0;
    for (size_t n = from; n < to; ++n)
        energy += (double) samples[n] * samples[n];
    return energy;
}

double rmsOf (const Rendering& r)
{
    double energy = 0.0;
    size_t count = 0;
    for (const auto& channel : r.channels)
    {
        energy += energyOf (channel, 0, channel.size());
        count += channel.size();
    }
    return std::sqrt (energy / (double) std::max<size_t> (count, 1));
}

double decibels (double ratio)
{
    return 10.0 * std::log10 (ratio);
}

// ---- Stored form ---------------------------------------------------------------------------------
// A gzipped stream of records, base64 coded in the header. Per case: the name, the channel and
// sample counts, the quantisation step, the meters of every block (floats) and, per channel, the
// samples as integer multiples of the step, each stored as the zigzag varint of its difference
// from the previous one.

void writeVarint (juce::OutputStream& out, std::uint64_t value)
{
    while (value >= 0x80)
    {
        out.writeByte ((char) (0x80 | (value & 0x7F)));
        value >>= 7;
    }
    out.writeByte ((char) value);
}

std::uint64_t readVarint (juce::InputStream& in)
{
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64 && ! in.isExhausted(); shift += 7)
    {
        const auto byte = (std::uint8_t) in.readByte();
        value |= (std::uint64_t) (byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            break;
    }
    return value;
}

std::uint64_t zigzag (std::int64_t v) { return ((std::uint64_t) v << 1) ^ (std::uint64_t) (v >> 63); }
std::int64_t unzigzag (std::uint64_t v) { return (std::int64_t) (v >> 1) ^ -(std::int64_t) (v & 1); }

struct StoredCase
{
    std::string name;
    Rendering rendering;
};

void writeCase (juce::OutputStream& out, const std::string& name, const Rendering& r)
{
    const double step = std::max (rmsOf (r), 1.0e-9) * std::pow (10.0, quantisationDb / 20.0);

    out.writeString (name);
    writeVarint (out, r.channels.size());
    writeVarint (out, r.channels.front().size());
    out.writeDouble (step);
    writeVarint (out, r.meters.size());
    for (float meter : r.meters)
        out.writeFloat (meter);

    for (const auto& channel : r.channels)
    {
        std::int64_t previous = 0;
        for (float sample : channel)
        {
            const auto q = (std::int64_t) std::llround ((double) sample / step);
            writeVarint (out, zigzag (q - previous));
            previous = q;
        }
    }
}

StoredCase readCase (juce::InputStream& in)
{
    StoredCase stored;
    stored.name = in.readString().toStdString();
    const auto numChannels = (size_t) readVarint (in);
    const auto numSamples = (size_t) readVarint (in);
    const double step = in.readDouble();

    stored.rendering.meters.resize ((size_t) readVarint (in));
    for (auto& meter : stored.rendering.meters)
        meter = in.readFloat();

    for (size_t channel = 0; channel < numChannels && ! in.isExhausted(); ++channel)
    {
        std::vector<float> samples (numSamples);
        std::int64_t q = 0;
        for (auto& sample : samples)
        {
            q += unzigzag (readVarint (in));
            sample = (float) ((double) q * step);
        }
        stored.rendering.channels.push_back (std::move (samples));
    }

    return stored;
}

std::vector<StoredCase> readStoredCases()
{
    juce::MemoryOutputStream compressed;
    juce::Base64::convertFromBase64 (compressed, juce::StringRef (storedReferenceBase64));

    juce::MemoryInputStream source (compressed.getData(), compressed.getDataSize(), false);
    juce::GZIPDecompressorInputStream in (source);

    std::vector<StoredCase> cases;
    while (! in.isExhausted())
    {
        auto stored = readCase (in);
        if (stored.name.empty())
            break;
        cases.push_back (std::move (stored));
    }
    return cases;
}

bool writeStoredCases (const char* path)
{
    juce::MemoryOutputStream compressed;
    {
        juce::GZIPCompressorOutputStream out (compressed, 9);
        for (const auto& c : makeCases())
            writeCase (out, c.name, render (c));
    }

    const auto base64 = juce::Base64::toBase64 (compressed.getData(), compressed.getDataSize());

    FILE* file = std::fopen (path, "w");
    if (file == nullptr)
        return false;

    std::fprintf (file, "// Written by test_sound_fingerprint (OXIL_FINGERPRINT_OUT); do not edit by hand.\n");
    std::fprintf (file, "// The reference render of every fingerprint case (%zu bytes gzipped), base64 coded.\n",
                  (size_t) compressed.getDataSize());
    std::fprintf (file, "const char* const storedReferenceBase64 =");

    constexpr int lineLength = 100;
    for (int start = 0; start < base64.length(); start += lineLength)
        std::fprintf (file, "\n    \"%s\"", base64.substring (start, start + lineLength).toRawUTF8());

    std::fprintf (file, ";\n");
    return std::fclose (file) == 0;
}

// Meter k of a block compared in dB: peaks (k 0 and 1) as the level ratio, the others directly.
double meterDifferenceDb (int k, float got, float want, double silentPeak)
{
    if (k < 2)
        return std::abs (20.0 * std::log10 ((std::max ((double) got, silentPeak)) / std::max ((double) want, silentPeak)));
    return std::abs ((double) got - (double) want);
}

TEST (SoundFingerprint, outputNullsAgainstTheStoredReference)
{
    if (const char* path = std::getenv ("OXIL_FINGERPRINT_OUT"))
    {
        ASSERT_TRUE (writeStoredCases (path)) << "could not write " << path;
        GTEST_SKIP() << "reference written to " << path;
    }

    const auto storedCases = readStoredCases();
    const bool verbose = std::getenv ("OXIL_FINGERPRINT_VERBOSE") != nullptr;

    for (const auto& c : makeCases())
    {
        SCOPED_TRACE (c.name);
        const auto stored = std::find_if (storedCases.begin(), storedCases.end(),
                                          [&] (const StoredCase& s) { return s.name == c.name; });
        ASSERT_NE (stored, storedCases.end()) << "no stored reference: regenerate sound_fingerprint_data.h";

        const auto& want = stored->rendering;
        const auto got = render (c);
        ASSERT_EQ (got.channels.size(), want.channels.size());
        ASSERT_EQ (got.meters.size(), want.meters.size());

        // 1. The null: residual energy against the reference's energy, over every channel.
        double referenceEnergy = 0.0, residualEnergy = 0.0;
        for (size_t channel = 0; channel < want.channels.size(); ++channel)
        {
            const auto& a = got.channels[channel];
            const auto& b = want.channels[channel];
            ASSERT_EQ (a.size(), b.size());
            for (size_t n = 0; n < a.size(); ++n)
            {
                const double difference = (double) a[n] - (double) b[n];
                residualEnergy += difference * difference;
                referenceEnergy += (double) b[n] * b[n];
            }
        }

        ASSERT_GT (referenceEnergy, 0.0);
        const double residualDb = residualEnergy > 0.0 ? decibels (residualEnergy / referenceEnergy) : -999.0;
        EXPECT_LE (residualDb, residualLimitDb) << "the output no longer nulls against the reference";

        // 2. Segment energies.
        double worstEnergyDb = 0.0;
        int energyFailures = 0;
        for (size_t channel = 0; channel < want.channels.size(); ++channel)
        {
            const auto& a = got.channels[channel];
            const auto& b = want.channels[channel];
            const size_t segmentLength = b.size() / numSegments;
            const double silence = energyOf (b, 0, segmentLength * numSegments) / numSegments
                                 * std::pow (10.0, silenceBelowDb / 10.0);

            for (size_t segment = 0; segment < (size_t) numSegments; ++segment)
            {
                const size_t from = segment * segmentLength, to = from + segmentLength;
                const double difference = std::abs (decibels ((energyOf (a, from, to) + silence)
                                                              / (energyOf (b, from, to) + silence)));
                worstEnergyDb = std::max (worstEnergyDb, difference);
                if (! (difference <= energyToleranceDb) && ++energyFailures <= 5)
                    ADD_FAILURE() << "channel " << channel << " segment " << segment << ": energy off by "
                                  << difference << " dB";
            }
        }

        // 3. The meters of every block.
        const double silentPeak = rmsOf (want) * std::pow (10.0, silenceBelowDb / 20.0);
        double worstMeterDb = 0.0;
        int meterFailures = 0;
        for (size_t index = 0; index < want.meters.size(); ++index)
        {
            const int k = (int) (index % numMeters);
            const double difference = meterDifferenceDb (k, got.meters[index], want.meters[index], silentPeak);
            worstMeterDb = std::max (worstMeterDb, difference);
            if (! (difference <= meterToleranceDb) && ++meterFailures <= 5)
                ADD_FAILURE() << "block " << index / numMeters << " meter " << k << ": got " << got.meters[index]
                              << ", stored " << want.meters[index];
        }

        if (verbose)
            std::printf ("%-16s residual %7.1f dB, worst segment energy %.2e dB, worst meter %.2e dB\n",
                         c.name, residualDb, worstEnergyDb, worstMeterDb);
    }
}

TEST (SoundFingerprint, renderingIsRepeatable)
{
    // The reference only guards the sound if two renders agree bit for bit.
    const auto cases = makeCases();
    const auto first = render (cases[1]);
    const auto second = render (cases[1]);
    EXPECT_EQ (first.channels, second.channels);
    EXPECT_EQ (first.meters, second.meters);
}
} // namespace
