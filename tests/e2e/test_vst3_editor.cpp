// Opens and closes the built plug-in's editor through a VST3 host, again and again, while
// another thread keeps processing audio, as a host does when the user toggles the window.

#include "Vst3TestHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
class Vst3EditorTest : public Vst3BundleTest
{
};

// Feeds noise through the instance on its own thread until destroyed.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& instanceToRun)
        : instance (instanceToRun), thread ([this] { run(); })
    {
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    int blocksProcessed() const noexcept { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, hostBlockSize);
        juce::MidiBuffer midi;
        juce::Random random (7);

        while (running)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, 0.3f * (random.nextFloat() - 0.5f));

            instance.processBlock (buffer, midi);
            ++blocks;

            // Paces the thread like a host's audio callback; no check counts on how many blocks that gives.
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    juce::AudioPluginInstance& instance;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
} // namespace

TEST_F (Vst3EditorTest, EditorOpensAndClosesTwentyTimesWhileAudioRuns)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());
    instance->prepareToPlay (hostSampleRate, hostBlockSize);

    {
        AudioThread audio (*instance);
        ASSERT_TRUE (waitUntil ([&] { return audio.blocksProcessed() > 0; })) << "audio runs before the editor opens";

        for (int round = 0; round < 20; ++round)
        {
            SCOPED_TRACE (round);
            std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (instance->getActiveEditor(), editor.get());

            editor->setVisible (true);
            editor->addToDesktop (0);

            // Close at different moments: at once, as soon as the plug-in's window shows,
            // and once the plug-in's editor timer (24 Hz) has ticked about once or a few
            // times. Its ticks show the host nothing, so for those the loop runs for a
            // while: that only varies the moment of closing, and the checks below hold
            // however many ticks ran.
            if (round % 4 != 0)
            {
                ASSERT_TRUE (waitUntil ([&] { return pluginWindowShowsIn (*editor); })) << "the editor opens";
            }

            if (round % 4 >= 2)
                juce::MessageManager::getInstance()->runDispatchLoopUntil ((round % 4 - 1) * 60);

            // The plug-in's window keeps the stored (default) size of 0.85 x 1040 x 760.
            EXPECT_EQ (editor->getWidth(), 884);
            EXPECT_EQ (editor->getHeight(), 646);

            // The host window detaches the plug-in's view first and then leaves the desktop.
            editor.reset();
            EXPECT_EQ (instance->getActiveEditor(), nullptr);
        }

        // Audio goes on once the last editor has gone.
        const auto blocksBefore = audio.blocksProcessed();
        EXPECT_TRUE (waitUntil ([&] { return audio.blocksProcessed() > blocksBefore; }));
        EXPECT_GT (audio.blocksProcessed(), 0);
    }

    instance->releaseResources();
}
