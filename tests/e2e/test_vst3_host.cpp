// Loads the built VST3 bundle the way a host does and checks what the host sees.

#include "Vst3TestHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    // Local aliases of the shared host rate and block size, so preparing, splitting into blocks
    // and the one-second and 0.2-second spans below all follow the fixture's values.
    constexpr double sampleRate = hostSampleRate;
    constexpr int blockSize = hostBlockSize;

    // Adds nothing to the shared bundle fixture; it only gives these tests their own suite name.
    class Vst3HostTest : public Vst3BundleTest
    {
    };

    // The plug-in reports a new latency through the host's restart callback, which
    // arrives on the host's message loop; run the loop until it has (or time runs out).
    void prepareAndSettle (juce::AudioPluginInstance& instance)
    {
        instance.prepareToPlay (sampleRate, blockSize);
        // A latency of 0 counts as not yet reported, so the wait ends once any latency arrives or
        // waitUntil gives up; callers check the value themselves afterwards.
        waitUntil ([&] { return instance.getLatencySamples() != 0; });
    }


    // The fixed seed 1234 makes every call with the same size return identical noise, with each
    // sample in [-0.5, 0.5) because nextFloat lies in [0, 1).
    juce::AudioBuffer<float> makeNoise (int channels, int samples)
    {
        juce::Random random (1234);
        juce::AudioBuffer<float> buffer (channels, samples);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (ch, i, random.nextFloat() - 0.5f);
        return buffer;
    }

    juce::AudioBuffer<float> process (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input)
    {
        // The output starts as a copy of the input and is processed in place, so each block the
        // plug-in receives holds input samples.
        juce::AudioBuffer<float> output (input);
        // One empty MIDI buffer serves every block, because the plug-in neither accepts nor
        // produces MIDI.
        juce::MidiBuffer midi;
        // Splits the buffer into host-sized blocks: 4 * blockSize samples give exactly four full
        // blocks, and any remainder gives one shorter final block.
        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            const int length = std::min (blockSize, output.getNumSamples() - start);
            // This buffer points into the output's channels from start onward without copying, so
            // processBlock writes straight into output.
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
            instance.processBlock (block, midi);
        }
        return output;
    }
}

TEST_F (Vst3HostTest, FactoryDescribesTheAudioModule)
{
    // These check the description the host built from the bundle's factory; the category is the
    // VST3 sub-category list joined with '|'.
    EXPECT_EQ (description.name, juce::String ("OXIL"));
    EXPECT_EQ (description.manufacturerName, juce::String ("Vornhale Audio"));
    EXPECT_EQ (description.category, juce::String ("Fx|Dynamics|Distortion|Modulation"));
    EXPECT_EQ (description.version, juce::String ("1.0.0"));
    EXPECT_EQ (description.pluginFormatName, juce::String ("VST3"));
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), juce::String ("OXIL"));
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_TRUE (instance->hasEditor());
}

TEST_F (Vst3HostTest, HostSeesTheParametersWithTheirNames)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    const char* names[] = {
        "Oxil", "Tone", "Character", "Mix", "Output", "Bypass", "Tape motion", "Palette",
        "Drive", "Low Shelf", "Mid Gain", "Mid Freq", "High Shelf", "Comp Amount", "Threshold", "Ratio",
        "Attack", "Release", "Makeup", "MB Depth", "MB Time", "MB Upward", "MB Low", "MB Mid", "MB High",
        "De-Resonate", "Res Focus", "Res Sensitivity", "Res Range", "Res Attack", "Res Release", "Air",
        "Air Freq", "Wow & Flutter", "Stereo Width", "Tape Hiss", "Ceiling", "Peak safety", "Gain Match",
        "Delta Listen", "Drive Focus", "LFO Shape", "LFO Rate", "LFO Depth", "LFO Target", "Env Attack",
        "Env Release", "Env Sensitivity", "Env Depth", "Env Target"
    };

    const auto& parameters = instance->getParameters();
    ASSERT_EQ (parameters.size(), 51); // the 50 and the program parameter the client adds

    // Names are compared by position, so the array order is the host's parameter order; the
    // streamed index shows which one differs.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ (parameters[i]->getName (100), juce::String (names[i])) << i;

    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (100), juce::String ("Bypass"));
    // The host's designated bypass must also be the sixth entry in the list (index 5), and it must
    // start off at 0.
    EXPECT_EQ (bypass, parameters[5]);
    EXPECT_EQ (bypass->getValue(), 0.0f);
}

TEST_F (Vst3HostTest, LatencyAndLayouts)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    // The latency is read only after the restart callback has been handled; read right after
    // prepareToPlay it could still be 0.
    prepareAndSettle (*instance);
    EXPECT_EQ (instance->getLatencySamples(), 617);
    EXPECT_EQ (instance->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (instance->getMainBusNumOutputChannels(), 2);
    // Resources are released first, so the layout is changed on an unprepared instance.
    instance->releaseResources();

    using Set = juce::AudioChannelSet;
    juce::AudioProcessor::BusesLayout mono, mixed;
    mono.inputBuses.add (Set::mono());
    mono.outputBuses.add (Set::mono());
    mixed.inputBuses.add (Set::mono());
    mixed.outputBuses.add (Set::stereo());

    // Mono in with stereo out must be refused, while mono in and out is accepted and leaves the
    // main bus with one channel.
    EXPECT_FALSE (instance->checkBusesLayoutSupported (mixed));
    ASSERT_TRUE (instance->setBusesLayout (mono));
    EXPECT_EQ (instance->getMainBusNumOutputChannels(), 1);

    instance->prepareToPlay (sampleRate, blockSize);
    const auto output = process (*instance, makeNoise (1, 4 * blockSize));
    // Four blocks of mono noise must come out neither silent nor non-finite, which shows the mono
    // layout really processes.
    EXPECT_GT (output.getMagnitude (0, 0, output.getNumSamples()), 0.0f);
    EXPECT_TRUE (std::isfinite (output.getMagnitude (0, 0, output.getNumSamples())));
    instance->releaseResources();
}

TEST_F (Vst3HostTest, BypassedBlocksCarryTheDelayedInput)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    prepareAndSettle (*instance);
    const int latency = instance->getLatencySamples();
    ASSERT_GT (latency, 0);

    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f);

    const auto input = makeNoise (2, (int) sampleRate);
    const auto output = process (*instance, input);

    // Samples before 0.2 s are skipped; from there on, each bypassed output sample must equal the
    // input exactly latency samples earlier, so i - latency stays non-negative while the latency
    // is under 0.2 s.
    const int settled = (int) (0.2 * sampleRate);
    int mismatches = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = settled; i < output.getNumSamples(); ++i)
            if (output.getSample (ch, i) != input.getSample (ch, i - latency))
                ++mismatches;

    EXPECT_EQ (mismatches, 0);
    instance->releaseResources();
}

TEST_F (Vst3HostTest, StateMovesFromOneInstanceToAnother)
{
    auto first = createInstance();
    auto second = createInstance();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    struct Edit { const char* name; float normalised; };
    // The values are written to a spread of parameters, so a restore that dropped or rounded any
    // of them would show in the comparison below.
    const Edit edits[] = { { "Oxil", 0.8f }, { "Character", 1.0f }, { "Mid Freq", 0.3f },
                           { "Gain Match", 0.0f }, { "LFO Shape", 0.5f }, { "Env Depth", 0.25f }, { "Palette", 0.5f } };

    for (const auto& edit : edits)
    {
        // The lookup is by name; a name that is not found fails here with that name printed.
        auto* parameter = findParameter (*first, edit.name);
        ASSERT_NE (parameter, nullptr) << edit.name;
        parameter->setValueNotifyingHost (edit.normalised);
    }

    // Let the edits reach the plug-in the way a host's next process call would.
    first->prepareToPlay (sampleRate, blockSize);
    process (*first, makeNoise (2, blockSize));

    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    // The raw bytes from the first instance go into the second, which was never prepared.
    second->setStateInformation (state.getData(), (int) state.getSize());

    const auto& firstParameters = first->getParameters();
    const auto& secondParameters = second->getParameters();
    ASSERT_EQ (firstParameters.size(), secondParameters.size());

    // All 50 sound parameters must match to within 1e-6; the client's program parameter at index
    // 50 is left out.
    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR (secondParameters[i]->getValue(), firstParameters[i]->getValue(), 1.0e-6f)
            << firstParameters[i]->getName (100);

    // Oxil only has to come within 1e-3 of the written 0.8, so a nearby step value still passes,
    // while Gain Match must be exactly 0.
    EXPECT_NEAR (findParameter (*second, "Oxil")->getValue(), 0.8f, 1.0e-3f);
    EXPECT_EQ (findParameter (*second, "Gain Match")->getValue(), 0.0f);
    first->releaseResources();
}
