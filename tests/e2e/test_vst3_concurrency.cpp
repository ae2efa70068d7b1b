// The host's threads against the plug-in's, through the built bundle: one thread
// processes audio while this one (the host's message thread) restores valid and
// damaged states, changes programs, sets parameters and reads the state, and the
// plug-in's own message thread flushes its parameter tree meanwhile. Built with
// ThreadSanitizer as well (OXIL_TSAN), where any data race fails the run.

#include "ComponentState.h"
#include "Vst3TestHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{
    class Vst3ConcurrencyTest : public Vst3BundleTest
    {
    };

    constexpr double runSeconds = 3.0;
}

TEST_F (Vst3ConcurrencyTest, HostCallsRaceAudioAndThePluginsMessageThreadSafely)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (hostSampleRate, hostBlockSize);

    // Two valid states and a few damaged ones, all taken or made before the race.
    std::vector<juce::MemoryBlock> validStates;
    for (const int program : { 7, 38 })
    {
        instance->setCurrentProgram (program);
        validStates.emplace_back();
        instance->getStateInformation (validStates.back());
    }

    const auto blob = stateBlobOf (componentStateOf (*instance));
    const auto text = stateTextOf (blob);
    ASSERT_GT (text.getSize(), 100u);

    std::string nested ("<OXIL_STATE>");
    for (int i = 0; i < 30000; ++i)
        nested += "<a>";

    const std::vector<juce::MemoryBlock> damagedStates {
        stateBlobWrapping (text.getData(), text.getSize() / 2),
        juce::MemoryBlock (blob.getData(), blob.getSize() / 3),
        stateBlobWrapping (nested.data(), nested.size()),
        stateBlobWrapping ("<PROPERTIES><PARAM id=\"warmth\" value=\"1\"/></PROPERTIES>"),
    };

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, nonFiniteBlocks { 0 };
    auto* automated = findParameter (*instance, "Mix");
    ASSERT_NE (automated, nullptr);

    // The audio thread also plays automation, handed to the plug-in with each process
    // call, so the plug-in's parameter tree always has changes for its message thread to
    // flush.
    std::thread audio ([&]
    {
        juce::Random random (3);
        juce::AudioBuffer<float> buffer (2, hostBlockSize);

        while (! stop.load())
        {
            automated->setValue (0.5f + 0.4f * std::sin ((float) blocks.load() * 0.05f));

            if (! processNoiseStaysFinite (*instance, buffer, random, 0.25f))
                ++nonFiniteBlocks;
            ++blocks;
        }
    });

    // The race starts once audio runs.
    EXPECT_TRUE (waitUntil ([&] { return blocks.load() > 0; }));

    const auto& parameters = instance->getParameters();
    juce::Random random (17);
    int emptyStates = 0;
    const auto end = juce::Time::getMillisecondCounterHiRes() + runSeconds * 1000.0;

    for (int round = 0; juce::Time::getMillisecondCounterHiRes() < end; ++round)
    {
        // Each kind of call comes in a burst, back to back, as while a project loads.
        for (int call = 0; call < 8; ++call)
        {
            switch (round % 5)
            {
                case 0:
                {
                    const auto& state = validStates[(size_t) random.nextInt ((int) validStates.size())];
                    instance->setStateInformation (state.getData(), (int) state.getSize());
                    break;
                }
                case 1:
                    setComponentState (*instance, damagedStates[(size_t) random.nextInt ((int) damagedStates.size())]);
                    break;
                case 2:
                    instance->setCurrentProgram (random.nextInt (62));
                    break;
                case 3:
                    parameters[random.nextInt (50)]->setValueNotifyingHost (random.nextFloat());
                    break;
                default:
                {
                    juce::MemoryBlock state;
                    instance->getStateInformation (state);
                    emptyStates += state.isEmpty() ? 1 : 0;
                    break;
                }
            }
        }

        // A pause without host calls. The plug-in's message thread flushes the automation
        // into the undo manager here, right after the burst's last call: an unguarded call
        // would race with it. Now and then the host's own message loop runs. Both only pace
        // the race: nothing checked below depends on how much happened meanwhile.
        juce::Thread::sleep (25);

        if (round % 8 == 7)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    stop = true;
    audio.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (nonFiniteBlocks.load(), 0);
    EXPECT_EQ (emptyStates, 0);

    for (int i = 0; i < 50; ++i)
    {
        const auto value = parameters[i]->getValue();
        EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << i;
    }

    instance->releaseResources();
}
