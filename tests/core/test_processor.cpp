/*
 * Tests the processor as a host sees it: identity, bus layouts, latency and meters, bypass, the
 * record handed to the engine, and how the host play head becomes tempo, position and transport
 * state. Helpers set parameters by plain value, make seeded noise, and feed it in host-sized
 * blocks through processBlock or processBlockBypassed. The blocks are views onto one output
 * buffer. Bypass and processing checks compare that output with the input delayed by the reported
 * latency. Tests that need their own layout or play head build a fresh processor with its own test
 * home, and prepareToPlay runs before any block is processed.
 */
#include "PlayHeadInfo.h"
#include "PluginProcessor.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
    // Sets a parameter by its plain value the way a host does.
    void setPlainValue (OxilAudioProcessor& target, const char* id, float plainValue)
    {
        auto* parameter = target.parameters.getParameter (id);
        // A fatal assertion inside a void helper returns only from the helper, so the calling test
        // goes on after the failure is recorded.
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    class ProcessorTest : public ::testing::Test
    {
    protected:
        void setParameter (const char* id, float plainValue) { setPlainValue (processor, id, plainValue); }

        // Returns the stored atomic so a test can write plain values straight into it, skipping
        // the parameter's range and snapping. This is how NaN and out-of-range values reach
        // buildEngineParameters.
        std::atomic<float>& raw (const char* id) { return *processor.parameters.getRawParameterValue (id); }

        // Index 0 is input peak, 1 output peak, 2 gain reduction, 3 resonance cut, 4 loudness
        // impact and 5 gain match. Only 0..5 are valid.
        float meter (int index) const
        {
            const std::atomic<float>* meters[] = { &processor.inputPeak, &processor.outputPeak, &processor.gainReductionDb,
                                                   &processor.resonanceCutDb, &processor.loudnessImpactDb, &processor.gainMatchDb };
            return meters[index]->load();
        }

        juce::ScopedJuceInitialiser_GUI juceRuntime;
        ScopedTestHome home;
        OxilAudioProcessor processor;
    };

    // nextFloat is in [0, 1), so samples are uniform in [-0.5, 0.5). A fixed seed gives the same
    // buffer on every run.
    juce::AudioBuffer<float> makeNoise (int channels, int samples, juce::int64 seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> buffer (channels, samples);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (ch, i, random.nextFloat() * 1.0f - 0.5f);
        return buffer;
    }

    // Runs a whole signal through the processor in host-sized blocks.
    juce::AudioBuffer<float> runInBlocks (OxilAudioProcessor& processor, const juce::AudioBuffer<float>& input,
                                          int blockSize, bool hostBypass)
    {
        // The output starts as a copy of the input and is processed in place, block by block.
        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;

        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            // The last block may be short: 1000 samples in blocks of 480 run as 480, 480 and 40.
            const int length = std::min (blockSize, output.getNumSamples() - start);
            // This buffer refers to the output's own channel memory from `start` without copying,
            // so processing it writes into `output`.
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);

            if (hostBypass)
                processor.processBlockBypassed (block, midi);
            else
                processor.processBlock (block, midi);
        }
        return output;
    }

    // A host play head that answers with a fixed position (none by default).
    struct FixedPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override { return position; }
        // Empty unless a test assigns it, in which case getPosition reports no position.
        juce::Optional<PositionInfo> position;
    };

    // Counts samples after `from` where the output is not the input delayed by `latency`, bit for bit.
    int countDelayMismatches (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                              int latency, int from)
    {
        // `from` must be at least `latency` so `i - latency` stays inside the input. At most
        // channels × (samples − from) mismatches can be counted.
        int mismatches = 0;
        for (int ch = 0; ch < output.getNumChannels(); ++ch)
            for (int i = from; i < output.getNumSamples(); ++i)
                if (output.getSample (ch, i) != input.getSample (ch, i - latency))
                    ++mismatches;
        return mismatches;
    }
}

TEST_F (ProcessorTest, IdentityAndHostFacingAnswers)
{
    EXPECT_EQ (processor.getName(), juce::String ("OXIL"));
    // The processor reports a one-second tail.
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 1.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());

    // The host's bypass control must be the same object as the "bypass" entry in the parameter
    // tree.
    EXPECT_EQ (processor.getBypassParameter(), processor.parameters.getParameter ("bypass"));
    EXPECT_EQ (processor.parameters.state.getType().toString(), juce::String ("OXIL_STATE"));

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), juce::String ("Input"));
    EXPECT_EQ (processor.getBus (false, 0)->getName(), juce::String ("Output"));
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabled());

    // Owned here, so the editor is deleted at the end of the test body, before the fixture's
    // processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    EXPECT_NE (editor, nullptr);
}

TEST_F (ProcessorTest, NewInstanceHasItsDisplayBlockAtRestAndWiredToTheEngine)
{
    EXPECT_FLOAT_EQ (processor.meterScope.compressorLevelDb.load(), -100.0f);
    EXPECT_FLOAT_EQ (processor.meterScope.focusGain.load(), 1.0f);
    EXPECT_FLOAT_EQ (processor.meterScope.lfoValue.load(), 0.0f);
    EXPECT_EQ (processor.meterScope.scopeWriteCount.load(), 0u);
    EXPECT_EQ (processor.currentFactoryPreset.load(), 0);
    EXPECT_EQ (processor.abActive, 0);
    EXPECT_FALSE (processor.userPresetActive);

    processor.prepareToPlay (48000.0, 256);
    auto buffer = makeNoise (2, 256, 1);
    juce::MidiBuffer midi;
    // 256 samples make 128 writes to the display block.
    processor.processBlock (buffer, midi);

    // The engine writes every second output pair into the processor's own block.
    EXPECT_EQ (processor.meterScope.scopeWriteCount.load(), 128u);
}

TEST_F (ProcessorTest, BusLayoutsAcceptedAndRefused)
{
    using Set = juce::AudioChannelSet;

    struct Case { const char* label; Set input; Set output; bool accepted; };
    // Only matching mono or matching stereo on one input and one output is accepted. Mixed counts,
    // a disabled side and wider sets are refused.
    const Case cases[] = {
        { "stereo",                Set::stereo(),             Set::stereo(),             true },
        { "mono",                  Set::mono(),               Set::mono(),               true },
        { "mono to stereo",        Set::mono(),               Set::stereo(),             false },
        { "stereo to mono",        Set::stereo(),             Set::mono(),               false },
        { "no input, stereo out",  Set::disabled(),           Set::stereo(),             false },
        { "stereo in, no output",  Set::stereo(),             Set::disabled(),           false },
        { "surround",              Set::create5point1(),      Set::create5point1(),      false },
        { "LCR",                   Set::createLCR(),          Set::createLCR(),          false },
        { "quadraphonic",          Set::quadraphonic(),       Set::quadraphonic(),       false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted);
    }

    juce::AudioProcessor::BusesLayout noBuses;
    // A layout with no buses at all is refused.
    EXPECT_FALSE (processor.checkBusesLayoutSupported (noBuses));

    // A refused layout leaves the current one in place.
    juce::AudioProcessor::BusesLayout refused;
    refused.inputBuses.add (Set::mono());
    refused.outputBuses.add (Set::stereo());
    // Mono in with stereo out is refused, so the stereo output stays in place.
    EXPECT_FALSE (processor.setBusesLayout (refused));
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST_F (ProcessorTest, EngineRecordFollowsTheRawParameterValues)
{
    setParameter ("warmth", 72.5f);
    setParameter ("midFreq", 2200.0f);
    setParameter ("ceiling", -3.5f);
    setParameter ("envRelease", 420.0f);
    setParameter ("character", 2.0f);
    setParameter ("lfoShape", 5.0f);
    setParameter ("lfoRate", 7.0f);
    setParameter ("envTarget", 6.0f);
    setParameter ("gainMatch", 0.0f);
    setParameter ("delta", 1.0f);

    auto record = processor.buildEngineParameters();
    EXPECT_FLOAT_EQ (record.warmth, 72.5f);
    EXPECT_FLOAT_EQ (record.midFreq, 2200.0f);
    EXPECT_FLOAT_EQ (record.ceiling, -3.5f);
    EXPECT_FLOAT_EQ (record.envRelease, 420.0f);
    EXPECT_EQ (record.character, 2);
    EXPECT_EQ (record.lfoShape, 5);
    EXPECT_EQ (record.lfoRate, 7);
    EXPECT_EQ (record.envTarget, 6);
    EXPECT_FALSE (record.gainMatch);
    EXPECT_TRUE (record.delta);
    // No play head is attached, so the transport fields take their defaults: 120 bpm, position -1
    // and not playing.
    EXPECT_DOUBLE_EQ (record.bpm, 120.0);
    EXPECT_DOUBLE_EQ (record.ppqPosition, -1.0);
    EXPECT_FALSE (record.isPlaying);

    // Every table-made float lands in the member of the same row.
    for (int row = 0; row < parameterSpecCount; ++row)
    {
        // parameterSpecs and parameterSpecFields must line up row by row. Each spec's float must
        // land in the record member at the same index.
        const auto& spec = parameterSpecs[row];
        // A quarter of the way into each range: warmth 0..100 gives 25, and midFreq 300..5000
        // gives 1475.
        const float value = spec.minValue + 0.25f * (spec.maxValue - spec.minValue);
        raw (spec.id).store (value);
        // `.*` applies the row's member pointer to a freshly built record.
        EXPECT_FLOAT_EQ (processor.buildEngineParameters().*parameterSpecFields[row], value) << spec.id;
    }
}

TEST_F (ProcessorTest, SwitchesAndChoicesConvertSafelyFromRawValues)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    struct SwitchCase { float raw; bool on; };
    // The switch is on from 0.5 upward. NaN reads as off, because every comparison with NaN is
    // false.
    for (const auto& c : { SwitchCase { 0.5f, true }, { 0.49f, false }, { 1.0f, true }, { 0.0f, false }, { nan, false } })
    {
        raw ("bypass").store (c.raw);
        EXPECT_EQ (processor.buildEngineParameters().bypass, c.on) << c.raw;
    }

    // Truncation toward zero; values no int can hold take the choice's default or limit.
    struct ChoiceCase { const char* id; float raw; int expected; };
    // Non-finite values give the choice's default: character 0, lfoShape 5, lfoTarget 9. Finite
    // values beyond any int go to the nearer limit, so 1e30 gives 2 and -1e30 gives 0.
    const ChoiceCase cases[] = {
        { "character", 2.0f,    2 },
        { "character", 1.99f,   1 },
        { "character", nan,     0 },
        { "character", 1.0e30f, 2 },
        { "lfoShape",  5.0f,    5 },
        { "lfoShape",  inf,     5 },
        { "lfoShape",  -inf,    5 },
        { "lfoRate",   -1.0e30f, 0 },
        { "lfoTarget", nan,     9 },
        { "envTarget", 3.7f,    3 },
        { "envTarget", 4.0e9f,  9 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.raw));
        raw (c.id).store (c.raw);
        const auto record = processor.buildEngineParameters();
        // Picks the record field for the case's ID. Any ID other than the first four reads
        // envTarget.
        const int actual = juce::String (c.id) == "character" ? record.character
                         : juce::String (c.id) == "lfoShape"  ? record.lfoShape
                         : juce::String (c.id) == "lfoRate"   ? record.lfoRate
                         : juce::String (c.id) == "lfoTarget" ? record.lfoTarget
                                                              : record.envTarget;
        EXPECT_EQ (actual, c.expected);
    }
}

TEST_F (ProcessorTest, LatencyIsReportedAndMetersStartAtZero)
{
    processor.prepareToPlay (48000.0, 512);
    // The latency reported for this rate and block size.
    EXPECT_EQ (processor.getLatencySamples(), 617);

    // Two blocks, so the delayed signal has reached the output.
    auto loud = makeNoise (2, 1024, 7);
    // A gain of 1.8 lifts the peaks to nearly 0.9, so the input peak meter must pass 0.5.
    loud.applyGain (1.8f);
    runInBlocks (processor, loud, 512, false);
    EXPECT_GT (meter (0), 0.5f);
    EXPECT_GT (meter (1), 0.0f);

    // reset must clear all six meters to exactly zero.
    processor.reset();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (meter (i), 0.0f) << i;

    runInBlocks (processor, loud, 512, false);
    EXPECT_GT (meter (0), 0.5f);

    // Preparing again also clears the meters. At the new rate the latency is only required to be
    // positive.
    processor.prepareToPlay (44100.0, 256);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (meter (i), 0.0f) << i;
    EXPECT_GT (processor.getLatencySamples(), 0);
}

TEST_F (ProcessorTest, BypassGivesTheDelayedInputBitForBit)
{
    struct Case { const char* label; int channels; bool parameterOn; bool hostBypass; };
    const Case cases[] = {
        { "bypass parameter, stereo",     2, true,  false },
        { "host bypass, stereo",          2, false, true },
        { "both, stereo",                 2, true,  true },
        { "bypass parameter, mono",       1, true,  false },
    };

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;
    // One second is 48000 samples, or 100 blocks of 480.
    const int length = (int) sampleRate; // one second
    // Comparison starts 0.2 s in, at sample 9600, so the bypass ramp is left out.
    const int settled = (int) (0.2 * sampleRate);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // A fresh processor per case, so neither the layout nor the bypass state carries over.
        ScopedTestHome caseHome;
        OxilAudioProcessor fresh;

        juce::AudioProcessor::BusesLayout layout;
        const auto set = c.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        ASSERT_TRUE (fresh.setBusesLayout (layout));

        fresh.prepareToPlay (sampleRate, blockSize);
        const int latency = fresh.getLatencySamples();
        ASSERT_GT (latency, 0);

        // Switched on after preparation, so the bypass ramp really runs first.
        if (c.parameterOn)
            setPlainValue (fresh, "bypass", 1.0f);

        const auto input = makeNoise (c.channels, length, 42);
        const auto output = runInBlocks (fresh, input, blockSize, c.hostBypass);
        // Every channel must match the delayed input exactly from the settled point on.
        EXPECT_EQ (countDelayMismatches (input, output, latency, settled), 0);
    }
}

TEST_F (ProcessorTest, UnbypassedProcessingChangesTheSignal)
{
    processor.prepareToPlay (48000.0, 512);
    const auto input = makeNoise (2, 48000, 3);
    const auto output = runInBlocks (processor, input, 512, false);
    // From sample 9600 on, two channels give 76800 compared samples, so more than 48000 of them
    // must differ.
    EXPECT_GT (countDelayMismatches (input, output, processor.getLatencySamples(), 9600), 48000);
}

//==============================================================================
TEST (PlayHeadMapping, TakesWhatTheHostGivesAndDefaultsTheRest)
{
    using Position = juce::AudioPlayHead::PositionInfo;

    Position tempoOnly;
    tempoOnly.setBpm (90.0);

    Position full;
    full.setBpm (128.0);
    full.setPpqPosition (16.5);
    full.setIsPlaying (true);

    Position positionOnly;
    positionOnly.setPpqPosition (3.25);
    positionOnly.setIsPlaying (true);

    // Each field falls back on its own: a missing tempo gives 120, a missing position -1, and an
    // unset transport not playing.
    struct Case { const char* label; juce::Optional<Position> position; double bpm, ppq; bool playing; };
    const Case cases[] = {
        { "no position",         juce::nullopt, 120.0, -1.0,  false },
        { "empty position",      Position{},    120.0, -1.0,  false },
        { "tempo only",          tempoOnly,     90.0,  -1.0,  false },
        { "position without tempo", positionOnly, 120.0, 3.25, true },
        { "full",                full,          128.0, 16.5,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto info = toPlayHeadInfo (c.position);
        EXPECT_DOUBLE_EQ (info.bpm, c.bpm);
        EXPECT_DOUBLE_EQ (info.ppqPosition, c.ppq);
        EXPECT_EQ (info.isPlaying, c.playing);
    }

    // A null play head gives the same defaults as a missing position.
    const auto none = readPlayHead (nullptr);
    EXPECT_DOUBLE_EQ (none.bpm, 120.0);
    EXPECT_DOUBLE_EQ (none.ppqPosition, -1.0);
    EXPECT_FALSE (none.isPlaying);
}

TEST (PlayHeadMapping, ReadsTheHostPlayHead)
{
    FixedPlayHead playHead;
    EXPECT_DOUBLE_EQ (readPlayHead (&playHead).bpm, 120.0);

    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (174.0);
    // A position of 0.0 is kept as 0, which differs from the -1 default. isPlaying is never set
    // here, so it reads false.
    info.setPpqPosition (0.0);
    playHead.position = info;
    const auto read = readPlayHead (&playHead);
    EXPECT_DOUBLE_EQ (read.bpm, 174.0);
    EXPECT_DOUBLE_EQ (read.ppqPosition, 0.0);
    EXPECT_FALSE (read.isPlaying);
}

TEST_F (ProcessorTest, HostTransportReachesTheEngine)
{
    // LFO at "1/4": one cycle per beat. Its phase after a block shows the tempo,
    // the position and the transport state the engine was given.
    struct Case { const char* label; bool hasPlayHead; double bpm; double ppq; bool playing; double expectedPhase; };
    // At 120 bpm one sample is 2/48000 of a beat, so 511 samples are about 0.0213 beats.
    constexpr double blockBeatsAt120 = 511.0 * 2.0 / 48000.0;
    // While playing, the phase starts at the fractional beat: 16.25 gives 0.25 and 2.5 gives 0.5.
    // At 60 bpm the advance per block halves. With no play head, or when stopped, the phase starts
    // at 0 and advances at the 120 bpm default.
    const Case cases[] = {
        { "no play head",             false, 0.0,   0.0,   false, blockBeatsAt120 },
        { "playing at 120",           true,  120.0, 16.25, true,  0.25 + blockBeatsAt120 },
        { "playing at 60",            true,  60.0,  2.5,   true,  0.5 + blockBeatsAt120 / 2.0 },
        { "stopped: position unused", true,  120.0, 16.25, false, blockBeatsAt120 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ScopedTestHome caseHome;
        OxilAudioProcessor fresh;
        // Choice index 3 is "1/4" in the rate list.
        setPlainValue (fresh, "lfoRate", 3.0f);

        FixedPlayHead playHead;
        juce::AudioPlayHead::PositionInfo info;
        info.setBpm (c.bpm);
        info.setPpqPosition (c.ppq);
        info.setIsPlaying (c.playing);
        playHead.position = info;
        // The stopped case still attaches a position, but the engine must not use it.
        if (c.hasPlayHead)
            fresh.setPlayHead (&playHead);

        fresh.prepareToPlay (48000.0, 512);
        auto buffer = makeNoise (2, 512, 5);
        juce::MidiBuffer midi;
        fresh.processBlock (buffer, midi);
        EXPECT_NEAR (fresh.meterScope.lfoPhase.load(), c.expectedPhase, 2.0e-3);

        // The play head is a local destroyed before `fresh`, so it is detached first to keep the
        // processor from holding a dangling pointer.
        fresh.setPlayHead (nullptr);
    }
}
