// The factory presets as the host's program list, and the state of a
// preset-loaded instance carried into a second instance, through the built
// VST3 bundle.

#include "ComponentState.h"
#include "ExpectedProgramNames.h"
#include "OutputParameterChanges.h"
#include "Vst3TestHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
    constexpr double sampleRate = hostSampleRate;
    constexpr int blockSize = hostBlockSize;

    class Vst3ProgramsTest : public Vst3BundleTest
    {
    };

    // Host indices of the three parameters no preset sets.
    constexpr int paletteIndex = 7;
    constexpr int gainMatchIndex = 38;
    constexpr int deltaIndex = 39;

    // Listens to the hosted instance as a host's view does: an edit the plug-in sends
    // (VST3 performEdit) arrives as a parameter change, a restart request as a refresh.
    // Either may come from the plug-in's own message thread.
    class HostSideRecorder : private juce::AudioProcessorListener
    {
    public:
        explicit HostSideRecorder (juce::AudioPluginInstance& instanceToWatch) : instance (instanceToWatch)
        {
            instance.addListener (this);
        }

        ~HostSideRecorder() override { instance.removeListener (this); }

        void clear()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            editCount = refreshCount = 0;
        }

        int edits()     { const std::lock_guard<std::mutex> lock (mutex); return editCount; }
        int refreshes() { const std::lock_guard<std::mutex> lock (mutex); return refreshCount; }

    private:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            ++editCount;
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            if (details.programChanged || details.parameterInfoChanged)
                ++refreshCount;
        }

        juce::AudioPluginInstance& instance;
        std::mutex mutex;
        int editCount = 0, refreshCount = 0;
    };
}

TEST_F (Vst3ProgramsTest, HostSeesTheFactoryPresetsAsPrograms)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    ASSERT_EQ (instance->getNumPrograms(), 62);
    for (int i = 0; i < 62; ++i)
        EXPECT_EQ (instance->getProgramName (i), expectedProgramNames[i]) << i;

    EXPECT_EQ (instance->getCurrentProgram(), 0);
}

TEST_F (Vst3ProgramsTest, SelectingAProgramLoadsItAndTheStateCarriesIt)
{
    auto first = createInstance();
    auto second = createInstance();
    auto third = createInstance();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    ASSERT_NE (third, nullptr);

    first->prepareToPlay (sampleRate, blockSize);
    first->setCurrentProgram (29);
    processOneBlock (*first);
    EXPECT_EQ (first->getCurrentProgram(), 29);

    // The plug-in runs its own message thread here, so it reports the preset's
    // values through its processing rather than to this host's parameter view;
    // its state is where they show.
    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    second->setStateInformation (state.getData(), (int) state.getSize());
    auto* mix = findParameter (*second, "Mix");
    ASSERT_NE (mix, nullptr);
    waitUntil ([&] { return std::abs (mix->getValue() - 0.5f) < 1.0e-4f; });

    EXPECT_NEAR (mix->getValue(), 0.5f, 1.0e-4f) << "Parallel Smash holds Mix at 50";
    EXPECT_NEAR (findParameter (*second, "Drive")->getValue(), 0.94f, 1.0e-4f);
    EXPECT_NEAR (findParameter (*second, "Oxil")->getValue(), 1.0f, 1.0e-4f);
    EXPECT_NEAR (findParameter (*second, "Comp Amount")->getValue(), 1.0f, 1.0e-4f);
    EXPECT_NEAR (findParameter (*second, "Threshold")->getValue(), 16.0f / 48.0f, 1.0e-4f);
    waitUntil ([&] { return second->getCurrentProgram() == 29; });
    EXPECT_EQ (second->getCurrentProgram(), 29);

    // Carried on once more, the state gives the same 50 values again.
    juce::MemoryBlock secondState;
    second->getStateInformation (secondState);
    third->setStateInformation (secondState.getData(), (int) secondState.getSize());
    waitUntil ([&] { return std::abs (findParameter (*third, "Mix")->getValue() - 0.5f) < 1.0e-4f; });

    const auto& b = second->getParameters();
    const auto& c = third->getParameters();
    ASSERT_EQ (b.size(), c.size());
    ASSERT_GE (b.size(), 50);

    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR (c[i]->getValue(), b[i]->getValue(), 1.0e-6f) << b[i]->getName (100);

    first->releaseResources();
}

TEST_F (Vst3ProgramsTest, AProgramTheHostChoosesReachesItWithTheNextBlockAndNothingElse)
{
    auto instance = createInstance();
    auto reference = createInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_NE (reference, nullptr);
    instance->prepareToPlay (sampleRate, blockSize);

    const auto& hosted = instance->getParameters();
    const auto& expected = reference->getParameters();
    ASSERT_GE (hosted.size(), 50);

    // The latency the plug-in reports on preparing arrives as a restart first, and nothing
    // sent before the host starts listening may reach it afterwards.
    ASSERT_TRUE (waitUntil ([&] { return instance->getLatencySamples() > 0; }));
    ASSERT_TRUE (deliverPendingMessages (*instance));

    HostSideRecorder host (*instance);

    // From the first program on, ending with a change back to program 0 (choosing the
    // program that is already current loads nothing).
    for (int step = 1; step <= 62; ++step)
    {
        const int program = step % 62;
        SCOPED_TRACE (expectedProgramNames[program]);
        instance->setCurrentProgram (program);
        host.clear(); // the host's own notifications of its call

        // The plug-in's message thread and the host's loop handle all they were sent,
        // before the block and after it: an edit or a refresh sent back would arrive here.
        ASSERT_TRUE (deliverPendingMessages (*instance));
        const auto reported = processBlockAndReadOutputChanges (*instance);
        ASSERT_TRUE (deliverPendingMessages (*instance));

        EXPECT_EQ (host.edits(), 0) << "nothing comes back as the user's edit";
        EXPECT_EQ (host.refreshes(), 0);
        EXPECT_EQ (instance->getCurrentProgram(), program);

        // What the plug-in holds now: its state, restored into a second instance.
        juce::MemoryBlock state;
        instance->getStateInformation (state);
        reference->setStateInformation (state.getData(), (int) state.getSize());
        ASSERT_EQ (reference->getCurrentProgram(), program);
        waitUntil ([&] { return reference->getCurrentProgram() == program; });

       #if JUCE_WINDOWS
        // The host's thread is the plug-in's message thread here: JUCE's client passes
        // each value on during the host's own call, so the host's view holds them.
        for (int i = 0; i < 50; ++i)
            EXPECT_NEAR (hosted[i]->getValue(), expected[i]->getValue(), 1.0e-6f) << hosted[i]->getName (100);
        juce::ignoreUnused (reported);
       #else
        // Off the plug-in's message thread the values come with the next block, as
        // output parameter changes: every value the preset sets.
        for (int i = 0; i < 50; ++i)
        {
            if (i == paletteIndex || i == gainMatchIndex || i == deltaIndex)
                continue;

            const auto found = reported.find (i);
            ASSERT_NE (found, reported.end()) << hosted[i]->getName (100);
            EXPECT_NEAR (found->second, expected[i]->getValue(), 1.0e-6f) << hosted[i]->getName (100);
        }
       #endif
    }

    // Anchors from the table itself: Parallel Smash holds Mix at 50 and Drive at 94.
    instance->setCurrentProgram (29);
    const auto reported = processBlockAndReadOutputChanges (*instance);
    const auto valueOf = [&] (const char* name)
    {
        auto* parameter = findParameter (*instance, name);
        const auto found = reported.find (parameter->getParameterIndex());
        return found != reported.end() ? found->second : parameter->getValue();
    };
    EXPECT_NEAR (valueOf ("Mix"), 0.5f, 1.0e-4f);
    EXPECT_NEAR (valueOf ("Drive"), 0.94f, 1.0e-4f);

    instance->releaseResources();
}

// A host that changes the program and at once restores an earlier state (as a
// validator does, or a host reloading a project) must find the restored values
// standing after the plug-in's message thread ran and blocks were processed.
TEST_F (Vst3ProgramsTest, ARestoreRightAfterTheHostsProgramChangeStands)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (sampleRate, blockSize);

    // An earlier state that is no factory program: program 3 with the host's own edits.
    instance->setCurrentProgram (3);
    processOneBlock (*instance);
    findParameter (*instance, "Mix")->setValueNotifyingHost (0.37f);
    findParameter (*instance, "Oxil")->setValueNotifyingHost (0.21f);
    processOneBlock (*instance);
    ASSERT_TRUE (deliverPendingMessages (*instance));

    juce::MemoryBlock earlier;
    instance->getStateInformation (earlier);
    const auto earlierXml = stateXmlOf (*instance);
    ASSERT_NE (earlierXml, nullptr);

    // The host's view follows the plug-in's own changes only through its controller;
    // a restore makes it read them all back, which is what it must show afterwards.
    instance->setStateInformation (earlier.getData(), (int) earlier.getSize());
    ASSERT_TRUE (deliverPendingMessages (*instance));

    const auto& parameters = instance->getParameters();
    std::vector<float> earlierView;
    for (int i = 0; i < 50; ++i)
        earlierView.push_back (parameters[i]->getValue());
    ASSERT_NEAR (earlierView[3], 0.37f, 1.0e-6f);

    for (int round = 0; round < 24; ++round)
    {
        const int program = 10 + (round * 7) % 52;
        SCOPED_TRACE (expectedProgramNames[program]);

        instance->setCurrentProgram (program);
        instance->setStateInformation (earlier.getData(), (int) earlier.getSize());

        // The plug-in's message thread handles what it was sent, then blocks and both
        // message threads take turns.
        ASSERT_TRUE (deliverPendingMessages (*instance));
        for (int turn = 0; turn < 3; ++turn)
        {
            processOneBlock (*instance);
            ASSERT_TRUE (deliverPendingMessages (*instance));
        }

        const auto now = stateXmlOf (*instance);
        ASSERT_NE (now, nullptr);
        for (auto* stored : earlierXml->getChildWithTagNameIterator ("PARAM"))
        {
            const auto id = stored->getStringAttribute ("id");
            auto* current = now->getChildByAttribute ("id", id);
            ASSERT_NE (current, nullptr) << id;
            EXPECT_NEAR (current->getDoubleAttribute ("value"), stored->getDoubleAttribute ("value"), 1.0e-4) << id;
        }

        for (int i = 0; i < 50; ++i)
            EXPECT_NEAR (parameters[i]->getValue(), earlierView[(size_t) i], 1.0e-6f) << parameters[i]->getName (100);

        EXPECT_EQ (instance->getCurrentProgram(), 3);
    }

    instance->releaseResources();
}
