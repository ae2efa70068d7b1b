/*
 * Checks the engine's control pass: the per-sample control frames, the drive-focus and volume
 * gains, and the values it publishes to the display block. Each test builds an EngineRig. The rig
 * points the engine's meterScope at its own MeterScopeData and prepares the engine with the record
 * it will play. The test then runs buffers through process() and reads either the scope's atomics
 * or getControlFrame, getFocusGain and getVolumeGain. Those getters are read at indices inside the
 * last piece of the last block: a 300-sample block on a rig prepared for 256 leaves a piece of 300
 * - 256 = 44 samples.
 */
#include "SoundEngine.h"
#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace enginetest;

namespace
{
// The rigs' default maximum block and the piece size the Random LFO model splits blocks by.
constexpr int maxBlock = 512; // the rigs' prepared maximum unless a test says otherwise

// An engine with its display block, prepared at 48 kHz.
struct EngineRig
{
    SoundEngine engine;
    MeterScopeData scope;

    // Sets meterScope before prepare() and prepares with the record the test will play, so nothing
    // glides from other starting values.
    explicit EngineRig (const EngineParameters& params, int maxBlock = 512, double rate = 48000.0)
    {
        engine.meterScope = &scope;
        engine.prepare (rate, maxBlock, params);
    }

    // The buffer is taken by value, so the caller's signal stays intact for the next run. The
    // processed audio is thrown away because these tests read only control values and meters.
    void run (juce::AudioBuffer<float> buffer, const EngineParameters& params) { engine.process (buffer, params); }

    // A stereo block of zeros of the given length.
    void runSilence (int samples, const EngineParameters& params) { run (makeConstant (0.0f, samples), params); }
};

// Everything the control pass exposes for the last piece of a block.
struct ControlSnapshot
{
    // frames holds numSlots values for each sample, one sample after another.
    std::vector<float> frames, focus, volume;
    // In order: lfoValue, lfoPhase, envelopeValue, transientAmount, focusGain, volumeModulationDb.
    float display[6] {};
};

ControlSnapshot snapshot (const EngineRig& rig, int samplesInLastPiece)
{
    ControlSnapshot s;
    for (int i = 0; i < samplesInLastPiece; ++i)
    {
        for (int slot = 0; slot < ControlFrame::numSlots; ++slot)
            s.frames.push_back (rig.engine.getControlFrame (i)[slot]);
        s.focus.push_back (rig.engine.getFocusGain (i));
        s.volume.push_back (rig.engine.getVolumeGain (i));
    }
    s.display[0] = rig.scope.lfoValue.load();
    s.display[1] = rig.scope.lfoPhase.load();
    s.display[2] = rig.scope.envelopeValue.load();
    s.display[3] = rig.scope.transientAmount.load();
    s.display[4] = rig.scope.focusGain.load();
    s.display[5] = rig.scope.volumeModulationDb.load();
    return s;
}

// Settings under which the LFO, the envelope and the drive focus all reach the frames.
EngineParameters modulatedRecord()
{
    // Starts from the EngineParameters defaults, not the neutral record, and adds LFO, envelope
    // and drive-focus modulation on top of them.
    EngineParameters p;
    p.lfoShape = 0;
    p.lfoRate = 0;
    p.lfoDepth = 80.0f;
    p.lfoTarget = 1; // Drive
    p.envDepth = -70.0f;
    p.envTarget = 2; // Tone
    p.driveFocus = -60.0f;
    return p;
}
} // namespace

// A record holding a bad value must give the same control frames as the record holding the
// value it is treated as.
TEST (ControlPass, SanitisedRecordsGiveTheSameFramesAsTheirEquivalents)
{
    struct Case
    {
        const char* name;
        std::function<void (EngineParameters&)> bad, good;
    };

    // Each row pairs a bad value with the value the engine must treat it as. Values past a range
    // end clamp to that end, and ints take the nearest valid index. bpm 0 or non-finite falls back
    // to 120, while 10 and 5000 clamp to 20 and 999. A non-finite position counts as no position
    // (-1).
    const std::vector<Case> cases = {
        { "NaN warmth", [] (auto& p) { p.warmth = floatNaN; }, [] (auto& p) { p.warmth = 0.0f; } },
        { "inf warmth", [] (auto& p) { p.warmth = floatInfinity; }, [] (auto& p) { p.warmth = 0.0f; } },
        { "warmth 250", [] (auto& p) { p.warmth = 250.0f; }, [] (auto& p) { p.warmth = 100.0f; } },
        { "NaN mix", [] (auto& p) { p.mix = floatNaN; }, [] (auto& p) { p.mix = 100.0f; } },
        { "NaN drive", [] (auto& p) { p.drive = floatNaN; }, [] (auto& p) { p.drive = 35.0f; } },
        { "NaN ceiling", [] (auto& p) { p.ceiling = floatNaN; }, [] (auto& p) { p.ceiling = -1.0f; } },
        { "ratio 20", [] (auto& p) { p.ratio = 20.0f; }, [] (auto& p) { p.ratio = 12.0f; } },
        { "-inf output", [] (auto& p) { p.output = -floatInfinity; }, [] (auto& p) { p.output = 0.0f; } },
        { "character 7", [] (auto& p) { p.character = 7; }, [] (auto& p) { p.character = 2; } },
        { "character -1", [] (auto& p) { p.character = -1; }, [] (auto& p) { p.character = 0; } },
        { "character INT_MIN", [] (auto& p) { p.character = INT_MIN; }, [] (auto& p) { p.character = 0; } },
        { "lfoRate 12", [] (auto& p) { p.lfoRate = 12; }, [] (auto& p) { p.lfoRate = 7; } },
        { "lfoShape 99", [] (auto& p) { p.lfoShape = 99; }, [] (auto& p) { p.lfoShape = 6; } },
        { "lfoTarget -4", [] (auto& p) { p.lfoTarget = -4; }, [] (auto& p) { p.lfoTarget = 0; } },
        { "envTarget INT_MAX", [] (auto& p) { p.envTarget = INT_MAX; }, [] (auto& p) { p.envTarget = 9; } },
        { "bpm 0", [] (auto& p) { p.bpm = 0.0; }, [] (auto& p) { p.bpm = 120.0; } },
        { "bpm 10", [] (auto& p) { p.bpm = 10.0; }, [] (auto& p) { p.bpm = 20.0; } },
        { "bpm 5000", [] (auto& p) { p.bpm = 5000.0; }, [] (auto& p) { p.bpm = 999.0; } },
        { "bpm NaN", [] (auto& p) { p.bpm = doubleNaN; }, [] (auto& p) { p.bpm = 120.0; } },
        { "bpm -inf", [] (auto& p) { p.bpm = -doubleInfinity; }, [] (auto& p) { p.bpm = 120.0; } },
        { "NaN envSensitivity", [] (auto& p) { p.envSensitivity = floatNaN; }, [] (auto& p) { p.envSensitivity = 50.0f; } },
        { "NaN envAttack", [] (auto& p) { p.envAttack = floatNaN; }, [] (auto& p) { p.envAttack = 0.1f; } },
        { "inf envRelease", [] (auto& p) { p.envRelease = floatInfinity; }, [] (auto& p) { p.envRelease = 0.1f; } },
        { "envAttack 0", [] (auto& p) { p.envAttack = 0.0f; }, [] (auto& p) { p.envAttack = 0.1f; } },
        { "NaN lfoDepth", [] (auto& p) { p.lfoDepth = floatNaN; }, [] (auto& p) { p.lfoDepth = 0.0f; } },
        { "driveFocus -300", [] (auto& p) { p.driveFocus = -300.0f; }, [] (auto& p) { p.driveFocus = -100.0f; } },
        { "NaN position", [] (auto& p) { p.isPlaying = true; p.ppqPosition = doubleNaN; }, [] (auto& p) { p.isPlaying = true; p.ppqPosition = -1.0; } },
        { "inf position", [] (auto& p) { p.isPlaying = true; p.ppqPosition = doubleInfinity; }, [] (auto& p) { p.isPlaying = true; p.ppqPosition = -1.0; } },
    };

    for (const auto& c : cases)
    {
        EngineParameters bad = modulatedRecord();
        EngineParameters good = modulatedRecord();
        c.bad (bad);
        c.good (good);

        // Both rigs are prepared with the same valid record, so only the record played differs.
        // With a maximum of 256, each 300-sample block runs as pieces of 256 and 44.
        EngineRig badRig (modulatedRecord(), 256), goodRig (modulatedRecord(), 256);

        for (int block = 0; block < 3; ++block)
        {
            // Mono-summed level changes make the envelope and the transient detector move.
            const auto input = makeNoise (block == 1 ? 0.9f : 0.05f, 300, 42 + (std::uint32_t) block);
            badRig.run (input, bad);
            goodRig.run (input, good);

            // The 44 samples of the last piece of each block are compared.
            const auto a = snapshot (badRig, 300 - 256);
            const auto b = snapshot (goodRig, 300 - 256);
            ASSERT_EQ (a.frames, b.frames) << c.name << " block " << block;
            ASSERT_EQ (a.focus, b.focus) << c.name;
            ASSERT_EQ (a.volume, b.volume) << c.name;
            for (int k = 0; k < 6; ++k)
            {
                ASSERT_EQ (a.display[k], b.display[k]) << c.name << " display " << k;
                // Matching is not enough: the display values must also be finite.
                ASSERT_TRUE (std::isfinite (a.display[k])) << c.name;
            }
        }
    }
}

TEST (ControlPass, FrameValuesFollowTheSlotTable)
{
    struct Case { const char* name; std::function<void (EngineParameters&)> set; int slot; float expected; };
    // Each row changes one field from the defaults and names one slot. The expected values include
    // clamps: midFreq 100 reads 300 and envDepth -250 reads -100.
    const std::vector<Case> cases = {
        { "warmth 50", [] (auto& p) { p.warmth = 50.0f; }, 0, 0.75f },
        { "warmth 100", [] (auto& p) { p.warmth = 100.0f; }, 0, 1.0f },
        { "tone -100", [] (auto& p) { p.tone = -100.0f; }, 1, -1.0f },
        { "mix 40", [] (auto& p) { p.mix = 40.0f; }, 2, 0.4f },
        { "bypass", [] (auto& p) { p.bypass = true; }, 4, 1.0f },
        { "motion off (Haze)", [] (auto& p) { p.motion = false; p.character = 2; }, 5, 0.0f },
        { "Amber motion", [] (auto& p) { p.character = 1; }, 5, 0.82f },
        { "Amber gain", [] (auto& p) { p.character = 1; }, 6, 6.0f },
        { "Velvet bias", [] (auto& p) { p.character = 0; }, 7, 0.055f },
        { "midFreq 100", [] (auto& p) { p.midFreq = 100.0f; }, 11, 300.0f },
        { "ceiling", [] (auto& p) { p.ceiling = -3.0f; }, 36, -3.0f },
        { "safety off", [] (auto& p) { p.safety = false; }, 37, 0.0f },
        { "Haze low weight", [] (auto& p) { p.character = 2; }, 38, 0.9f },
        { "Amber high weight", [] (auto& p) { p.character = 1; }, 39, 0.85f },
        { "gainMatch", [] (auto& p) { p.gainMatch = true; }, 40, 1.0f },
        { "delta", [] (auto& p) { p.delta = true; }, 41, 1.0f },
        { "envDepth", [] (auto& p) { p.envDepth = -250.0f; }, 44, -100.0f },
    };

    for (const auto& c : cases)
    {
        EngineParameters p;
        c.set (p);
        EngineRig rig (p);
        // One silent sample is enough to produce frame 0.
        rig.runSilence (1, p);
        EXPECT_FLOAT_EQ (rig.engine.getControlFrame (0)[c.slot], c.expected) << c.name;
    }
}

TEST (ControlPass, LfoPhaseIsPlacedOnTheHostBeatGrid)
{
    struct Case { double ppq; int rate; double startPhase; };
    // Rate 5 is a 4-beat cycle, so ppq 10.5 is 2.625 cycles, giving phase 0.625. Rate 0 is 0.125
    // beats per cycle, so ppq 0.0625 gives phase 0.5.
    const Case cases[] = {
        { 10.5, 5, 0.625 }, { 3.25, 3, 0.25 }, { 0.0625, 0, 0.5 }, { 33.0, 7, 0.0625 }, { 0.0, 4, 0.0 },
    };

    for (const auto& c : cases)
    {
        EngineParameters p;
        p.isPlaying = true;
        p.ppqPosition = c.ppq;
        p.lfoRate = c.rate;
        p.bpm = 90.0;

        EngineRig rig (p);
        rig.runSilence (333, p); // placement is per block, so an earlier block does not matter
        // Both blocks carry the same position, so the second block starts again at the placed
        // phase.
        rig.runSilence (100, p);

        // Beats per second divided by samples per cycle. For rate 0 that is 1.5 / (0.125 * 48000)
        // = 0.00025, so 100 samples add 0.025.
        const double perSample = (90.0 / 60.0) / (lfoRateBeats<double>[c.rate] * 48000.0);
        EXPECT_NEAR (rig.scope.lfoPhase.load(), c.startPhase + 100.0 * perSample, 1.0e-5) << c.ppq;
    }
}

TEST (ControlPass, LfoRunsOnWithoutAUsablePosition)
{
    struct Case { const char* name; bool playing; double ppq; };
    const Case cases[] = {
        { "stopped", false, 12.3 }, { "no position", true, -1.0 }, { "+inf", true, doubleInfinity },
        { "NaN", true, doubleNaN }, { "too large to place", true, std::numeric_limits<double>::max() },
    };

    for (const auto& c : cases)
    {
        EngineParameters placed;
        placed.lfoRate = 0; // 1/32: 0.125 beats per cycle
        placed.isPlaying = true;
        // 0.0125 / 0.125 = 0.1 of a cycle.
        placed.ppqPosition = 0.0125; // phase 0.1

        EngineRig rig (placed);
        rig.runSilence (480, placed);

        // From here on the record gives no usable position, so the phase must carry on from where
        // it is instead of jumping or turning non-finite.
        EngineParameters next = placed;
        next.isPlaying = c.playing;
        next.ppqPosition = c.ppq;
        rig.runSilence (480, next);
        rig.runSilence (480, next);

        // 120 bpm: 1/3000 of a cycle per sample; 1440 samples = 0.48.
        const float phase = rig.scope.lfoPhase.load();
        EXPECT_TRUE (std::isfinite (phase)) << c.name;
        EXPECT_NEAR (phase, 0.1 + 1440.0 / 3000.0, 1.0e-5) << c.name;
    }
}

TEST (ControlPass, PhaseWrapsAtTheFastestSetting)
{
    // 999 bpm, 1/32 at 8 kHz: 16.65/1000 of a cycle per sample, one wrap about every 60 samples.
    EngineParameters p;
    p.bpm = 999.0;
    p.lfoRate = 0;
    // Prepared at 8 kHz, where a 1/32 cycle at 999 bpm lasts about 60 samples.
    EngineRig rig (p, 512, 8000.0);

    double expected = 0.0;
    for (int block = 0; block < 20; ++block)
    {
        rig.runSilence (7, p);
        // 7 * 0.01665 = 0.11655 per block; 20 blocks wrap more than twice.
        expected = std::fmod (expected + 7.0 * 0.01665, 1.0);
        EXPECT_NEAR (rig.scope.lfoPhase.load(), expected, 1.0e-4) << block;
    }
}

TEST (ControlPass, EnvelopeWindowMovesWithSensitivity)
{
    struct Case { float sensitivity; float levelDb; float expected; };
    // At sensitivity 50 the window runs from -30 to -6 dB, so -18 dB reads 0.5. The window's
    // centre is 6 - 0.48 * sensitivity: +6 dB at 0, -30 dB at 75, -42 dB at 100. A NaN sensitivity
    // reads as 50.
    const Case cases[] = {
        { 50.0f, -30.0f, 0.0f }, { 50.0f, -18.0f, 0.5f }, { 50.0f, -6.0f, 1.0f }, { 50.0f, -40.0f, 0.0f },
        { 0.0f, 6.0f, 0.5f },    { 100.0f, -42.0f, 0.5f }, { 75.0f, -30.0f, 0.5f }, { floatNaN, -18.0f, 0.5f },
        { 50.0f, -200.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        EngineParameters p;
        p.envSensitivity = c.sensitivity;
        // A short attack lets the follower reach the constant level well within the 24000 samples.
        p.envAttack = 1.0f;
        EngineRig rig (p);
        // A constant level: the follower settles on it.
        rig.run (makeConstant (c.levelDb < -190.0f ? 0.0f : static_cast<float> (fromDb (c.levelDb)), 24000), p);
        EXPECT_NEAR (rig.scope.envelopeValue.load(), c.expected, 1.0e-3f) << c.sensitivity << " " << c.levelDb;
    }
}

TEST (ControlPass, EnvelopeFollowsAttackAndRelease)
{
    EngineParameters p;
    p.envAttack = 10.0f;
    p.envRelease = 100.0f;
    EngineRig rig (p);

    // After one attack time constant a step to 0 dBFS has reached 1 - 1/e of the level:
    // 20 log10(0.632) = -3.98 dB, inside the -30..-6 window at the top.
    rig.run (makeConstant (1.0f, 480), p);
    // -3.98 dB lies above the -6 dB top of the window, so the value reads 1.
    EXPECT_NEAR (rig.scope.envelopeValue.load(), 1.0f, 1.0e-6f);

    EngineRig slow (p);
    slow.run (makeConstant (0.1f, 48), p); // 1 ms at 10 ms attack: 0.0095 -> -40 dB
    EXPECT_EQ (slow.scope.envelopeValue.load(), 0.0f);
    slow.run (makeConstant (0.1f, 4800), p);
    // After a further 100 ms, ten attack constants, the level is about 0.1 (-20 dB), which gives
    // (−20 + 30) / 24, about 0.417.
    EXPECT_NEAR (slow.scope.envelopeValue.load(), (-20.0f + 30.0f) / 24.0f, 1.0e-3f);
    slow.run (makeConstant (0.0f, 4800), p); // 100 ms of silence: level falls to 1/e
    // 4800 samples at a 100 ms release is one time constant: 0.1/e is about -28.7 dB, which reads
    // about 0.054.
    EXPECT_NEAR (slow.scope.envelopeValue.load(), (20.0f * std::log10 (0.1f / std::exp (1.0f)) + 30.0f) / 24.0f, 2.0e-3f);
}

TEST (ControlPass, NonFiniteInputIsSilenceForTheDetectors)
{
    EngineParameters p;
    EngineRig rig (p);

    juce::AudioBuffer<float> buffer (2, 512);
    for (int i = 0; i < 512; ++i)
    {
        // Channel 0 holds NaN on every third sample and zeros elsewhere; channel 1 alternates +inf
        // and -inf.
        buffer.setSample (0, i, i % 3 == 0 ? floatNaN : 0.0f);
        buffer.setSample (1, i, i % 2 == 0 ? floatInfinity : -floatInfinity);
    }
    rig.run (buffer, p);

    EXPECT_EQ (rig.engine.blockMeters.inputPeak, 0.0f);
    EXPECT_EQ (rig.scope.envelopeValue.load(), 0.0f);
    EXPECT_EQ (rig.scope.transientAmount.load(), 0.0f);
    EXPECT_EQ (rig.scope.inputPeak.load(), 0.0f);
}

TEST (ControlPass, MonoBufferFeedsBothSides)
{
    EngineParameters p;
    EngineRig mono (p), stereo (p);

    // A one-channel buffer; stereoOf gives the same signal on two channels for comparison.
    auto monoInput = makeNoise (0.7f, 700, 11, 1);
    auto stereoInput = stereoOf (monoInput);

    mono.run (monoInput, p);
    stereo.run (stereoInput, p);

    // Exact equality: a mono buffer must feed the detectors exactly as its two-channel copy does.
    EXPECT_EQ (mono.engine.blockMeters.inputPeak, stereo.engine.blockMeters.inputPeak);
    EXPECT_EQ (mono.scope.envelopeValue.load(), stereo.scope.envelopeValue.load());
    EXPECT_EQ (mono.scope.transientAmount.load(), stereo.scope.transientAmount.load());
}

TEST (ControlPass, TransientDetectorSeesOnsetsOnly)
{
    EngineParameters p;
    EngineRig rig (p);

    // 100 ms of silence first, so both followers start at rest.
    rig.runSilence (4800, p);
    EXPECT_EQ (rig.scope.transientAmount.load(), 0.0f);

    rig.run (makeConstant (0.5f, 48), p); // 1 ms into a step: fast far above slow
    EXPECT_EQ (rig.scope.transientAmount.load(), 1.0f);

    rig.run (makeConstant (0.5f, 48000), p); // a steady level is no transient
    EXPECT_NEAR (rig.scope.transientAmount.load(), 0.0f, 1.0e-3f);
}

TEST (ControlPass, DriveFocusInSilenceSettlesOnItsRestingGain)
{
    struct Case { float focus; float expected; };
    // Zero and positive focus rest at 1. Negative focus rests at 1 + focus/100, so -25 gives 0.75
    // and -100 gives 0.
    const Case cases[] = { { 0.0f, 1.0f }, { 50.0f, 1.0f }, { 100.0f, 1.0f }, { -50.0f, 0.5f }, { -100.0f, 0.0f }, { -25.0f, 0.75f } };

    for (const auto& c : cases)
    {
        EngineParameters p;
        p.driveFocus = c.focus;
        EngineRig rig (p);
        rig.runSilence (2000, p);
        EXPECT_NEAR (rig.scope.focusGain.load(), c.expected, 1.0e-5f) << c.focus;
        // 2000 samples at a 512 maximum run as 512, 512, 512 and 464. Index 463 is the last sample
        // of the last piece.
        EXPECT_NEAR (rig.engine.getFocusGain (2000 - 1536 - 1), c.expected, 1.0e-5f) << c.focus;
    }
}

TEST (ControlPass, DriveFocusZeroIgnoresTransients)
{
    EngineParameters p;
    EngineRig rig (p);
    rig.runSilence (1000, p);

    auto input = makeNoise (0.9f, 512, 5);
    // Full-scale clicks every 64 samples over loud noise give the transient detector onsets to
    // react to.
    for (int i = 0; i < 512; i += 64)
        for (int c = 0; c < 2; ++c)
            input.setSample (c, i, 1.0f);
    rig.run (input, p);

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (rig.engine.getFocusGain (i), 1.0f);
}

TEST (ControlPass, RandomLfoHoldsOneGeneratorValuePerCycle)
{
    // 1/32 at 120 bpm and 48 kHz: a cycle of 3000 samples. The Random shape draws from the one
    // generator the tape hiss also steps once per sample (after each piece's control pass), so
    // the expected values come from replaying both draw streams in the engine's order.
    EngineParameters p;
    // Shape 6 is Random and rate 0 is 1/32.
    p.lfoShape = 6;
    p.lfoRate = 0;
    struct Model
    {
        // A fixed starting state. Each pass builds a fresh Model, matching the engine after
        // prepare() and after reset().
        std::uint32_t state = 0x92D68CA2u;
        double phase = 0.0;
        float held = 0.0f;

        std::uint32_t step() { return nextXorshift (state); }

        // Mirrors the engine's order for each piece of at most maxBlock samples: every LFO step of
        // the piece first, then one hiss draw for each of its samples.
        void runBlock (int samples)
        {
            for (int start = 0; start < samples; start += maxBlock)
            {
                const int piece = std::min (maxBlock, samples - start);
                for (int i = 0; i < piece; ++i)
                {
                    // 2 beats per second over 0.125 * 48000 samples per cycle: 1/3000 of a cycle
                    // per sample.
                    phase += (120.0 / 60.0) / (static_cast<double> (0.125f) * 48000.0);
                    if (phase >= 1.0)
                    {
                        phase -= 1.0;
                        // The low 24 bits divided by 2^24 give a value in 0 to just under 1.
                        held = (float) (step() & 0xFFFFFFu) / 16777216.0f;
                    }
                }
                for (int i = 0; i < piece; ++i)
                    step(); // hiss
            }
        }
    };

    EngineRig rig (p, maxBlock);
    std::vector<float> firstPass;

    for (int pass = 0; pass < 2; ++pass)
    {
        Model model;
        // Reads fall at 750, 2250, 3750 and so on, halfway between the wraps at 3000, 6000 and
        // onwards. The first two reads therefore come before any draw.
        rig.runSilence (750, p);
        model.runBlock (750);

        // Reads 750 samples into each half-cycle stay clear of the wraps and the 1.5 ms smoothing.
        for (int read = 0; read < 12; ++read)
        {
            const float value = rig.scope.lfoValue.load();
            EXPECT_NEAR (value, model.held, 1.0e-4f) << "pass " << pass << " read " << read;
            EXPECT_GE (value, 0.0f);
            EXPECT_LT (value, 1.0f);
            if (read < 2)
            {
                EXPECT_EQ (value, 0.0f); // nothing drawn before the first wrap
            }

            if (pass == 0)
                firstPass.push_back (value);
            else
                EXPECT_EQ (value, firstPass[(size_t) read]); // the same sequence after a reset

            rig.runSilence (1500, p);
            model.runBlock (1500);
        }

        // reset() must return the generator and the phase to their prepared state, so the second
        // pass must repeat the first.
        rig.engine.reset();
    }
}

TEST (ControlPass, VolumeTargetCutsBySourceAndDepth)
{
    // Square LFO held in its high half (value 1), silent input (envelope 0).
    struct Case { float lfoDepth; float envDepth; float expectedDb; };
    // Full LFO depth cuts 30 dB and negative LFO depth cuts nothing. An envelope at 0 cuts 30 dB
    // at depth -100 and nothing at +100. Both full cuts add up to -60 dB.
    const Case cases[] = {
        { 100.0f, 0.0f, -30.0f }, { -100.0f, 0.0f, 0.0f }, { 50.0f, 0.0f, -15.0f },
        { 0.0f, -100.0f, -30.0f }, { 0.0f, 100.0f, 0.0f }, { 100.0f, -100.0f, -60.0f },
    };

    for (const auto& c : cases)
    {
        EngineParameters p;
        // Square shape, rate 5 (4 beats per cycle), so ppq 1.0 places phase 0.25, in the square's
        // high half. Both sources target 9, the volume.
        p.lfoShape = 4;
        p.lfoRate = 5;
        p.isPlaying = true;
        p.ppqPosition = 1.0; // phase 0.25 at every block start
        p.lfoTarget = 9;
        p.envTarget = 9;
        p.lfoDepth = c.lfoDepth;
        p.envDepth = c.envDepth;

        EngineRig rig (p);
        // 2048 samples, long enough for the smoothing to settle.
        for (int block = 0; block < 8; ++block)
            rig.runSilence (256, p);

        EXPECT_NEAR (rig.scope.volumeModulationDb.load(), c.expectedDb, 1.0e-3f) << c.lfoDepth << " " << c.envDepth;
        // The last sample's linear gain must equal the displayed dB value.
        EXPECT_NEAR (rig.engine.getVolumeGain (255), fromDb (c.expectedDb), 1.0e-5f);
    }
}

TEST (ControlPass, ModulationAddsBeforeOneClampAndStopsWhenBypassed)
{
    // Square LFO high (1) and a full-scale input (envelope 1 at sensitivity 50).
    EngineParameters p;
    p.lfoShape = 4;
    p.lfoRate = 5;
    p.isPlaying = true;
    p.ppqPosition = 1.0;
    p.drive = 80.0f;
    p.tone = 30.0f;

    struct Case { int lfoTarget; int envTarget; float lfoDepth; float envDepth; int slot; float expected; };
    const Case cases[] = {
        { 1, 0, 100.0f, 0.0f, 8, 100.0f },     // drive 80 + 100: clamped to 100
        { 1, 0, -50.0f, 0.0f, 8, 30.0f },      // drive 80 - 50
        { 2, 2, 100.0f, -100.0f, 1, 0.3f },    // tone: +2 and -2 add to 0 before the clamp
        { 2, 2, 100.0f, 100.0f, 1, 1.0f },     // tone: 0.3 + 4 clamps to 1
        { 7, 0, 100.0f, 0.0f, 34, 150.0f },    // width 108 + 150: clamped
        { 8, 8, -30.0f, -30.0f, 2, 0.4f },     // mix 1 - 0.3 - 0.3
        { 0, 0, -100.0f, 0.0f, 0, 0.0f },      // amount to 0
    };

    for (const auto& c : cases)
    {
        EngineParameters q = p;
        q.lfoTarget = c.lfoTarget;
        q.envTarget = c.envTarget;
        q.lfoDepth = c.lfoDepth;
        q.envDepth = c.envDepth;
        // A short attack lets the envelope reach 1 on the full-scale input within the first
        // blocks.
        q.envAttack = 0.5f;

        EngineRig rig (q);
        for (int block = 0; block < 8; ++block)
            rig.run (makeConstant (1.0f, 256), q);
        // The last sample of the last block, after 2048 samples of settling.
        EXPECT_NEAR (rig.engine.getControlFrame (255)[c.slot], c.expected, 1.0e-3f) << c.slot;

        // Bypassed: frames as the smoothers give them, volume gain 1.
        q.bypass = true;
        // Further blocks, now bypassed, let the frames return to their base values: drive 80 in
        // slot 8 and tone 0.3 in slot 1.
        for (int block = 0; block < 8; ++block)
            rig.run (makeConstant (1.0f, 256), q);
        EXPECT_FLOAT_EQ (rig.engine.getControlFrame (255)[8], 80.0f);
        EXPECT_FLOAT_EQ (rig.engine.getControlFrame (255)[1], 0.3f);
        EXPECT_EQ (rig.engine.getVolumeGain (255), 1.0f);
        EXPECT_EQ (rig.scope.volumeModulationDb.load(), 0.0f);
    }
}

TEST (ControlPass, PumpShapeStartsHighAndRestsAfterFiveEighths)
{
    // Pump over a 1-bar cycle placed from the host: high at the cycle start, 0 from 0.625 on.
    struct Case { double ppq; float expected; };
    // On a 4-beat cycle, ppq 2.0 is phase 0.5, still just above zero at 0.04. Phases 0.65 and
    // 0.875 both lie past 0.625, so they read 0.
    const Case cases[] = { { 0.0, 1.0f }, { 2.0, 0.04f }, { 2.6, 0.0f }, { 3.5, 0.0f } };

    for (const auto& c : cases)
    {
        EngineParameters p;
        p.lfoShape = 5;
        p.lfoRate = 5;
        p.isPlaying = true;
        p.ppqPosition = c.ppq;

        EngineRig rig (p);
        for (int block = 0; block < 8; ++block)
            rig.runSilence (64, p); // re-placed every block: the smoothing settles on one point
        // The tolerance allows for the little the smoothing has not yet settled.
        EXPECT_NEAR (rig.scope.lfoValue.load(), c.expected, 4.0e-3f) << c.ppq;
    }
}
