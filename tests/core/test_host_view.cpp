// What the host hears of changes: the user's bulk changes refresh its view once
// from the message loop; the host's own program changes and restored states are
// never sent back to it, and values it overwrote before the next block are
// handed over again with that block.

#include "PresetTestSupport.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    // Records what the processor tells its host, and on which thread.
    struct HostSide : public juce::AudioProcessorListener
    {
        struct Announcement
        {
            int index;
            float value;
            std::thread::id thread;
        };

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            announced.push_back ({ index, value, std::this_thread::get_id() });
        }

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            ++gestures;
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            if (details.programChanged && details.parameterInfoChanged)
                ++refreshes;
        }

        void clear()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            announced.clear();
            gestures = 0;
            refreshes = 0;
        }

        std::mutex mutex;
        std::vector<Announcement> announced;
        int gestures = 0;
        int refreshes = 0;
    };

    class HostViewTest : public PresetProcessorTest
    {
    protected:
        HostViewTest()  { processor.addListener (&host); }
        ~HostViewTest() override { processor.removeListener (&host); }

        // Runs the message loop until the condition holds, for at most half a minute (only a
        // failure waits that long, on a slow and loaded machine); returns the condition.
        template <typename Condition>
        static bool runMessageLoopUntil (Condition condition)
        {
            const auto deadline = juce::Time::getMillisecondCounterHiRes() + 30000.0;

            while (! condition() && juce::Time::getMillisecondCounterHiRes() < deadline)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (2);

            return condition();
        }

        // Delivers everything posted to the message loop so far: the queue is first in,
        // first out, so a marker posted now arrives after all of it.
        static void deliverPostedMessages()
        {
            auto arrived = std::make_shared<std::atomic<bool>> (false);
            juce::MessageManager::callAsync ([arrived] { arrived->store (true); });
            EXPECT_TRUE (runMessageLoopUntil ([&] { return arrived->load(); })) << "the message loop runs";
        }

        // After a bulk change of the user: runs the loop until its refresh has reached the
        // host, and then until nothing posted before is left, so a second one would be in.
        void deliverRefresh()
        {
            const auto before = host.refreshes;
            EXPECT_TRUE (runMessageLoopUntil ([&] { return host.refreshes > before; })) << "the host is refreshed";
            deliverPostedMessages();
        }

        // One block on a thread of its own, as a host's audio thread.
        void processBlockOnAudioThread()
        {
            std::thread audio ([this]
            {
                juce::AudioBuffer<float> buffer (2, 256);
                buffer.clear();
                juce::MidiBuffer midi;
                processor.processBlock (buffer, midi);
            });
            audio.join();
        }

        // A host call on a thread of its own. Such a call holds the message thread
        // still while it runs, so this thread keeps dispatching until it is done.
        static void callOnHostThread (const std::function<void()>& call)
        {
            std::atomic<bool> done { false };
            std::thread hostThread ([&] { call(); done = true; });

            while (! done.load())
                juce::MessageManager::getInstance()->runDispatchLoopUntil (2);

            hostThread.join();
        }

        std::array<float, 50> normalisedValues()
        {
            std::array<float, 50> result {};
            const auto& parameters = processor.getParameters();
            for (int i = 0; i < 50; ++i)
                result[(size_t) i] = parameters[i]->getValue();
            return result;
        }

        HostSide host;
    };
}

TEST_F (HostViewTest, EveryBulkChangeOfTheUserRefreshesTheHostOnceOnTheMessageLoop)
{
    ASSERT_TRUE (processor.saveUserPreset ("Mine"));
    deliverPostedMessages();

    struct Action { const char* name; std::function<void()> run; };
    const Action actions[] = {
        { "factory preset", [&] { processor.loadFactoryPreset (12); } },
        { "compare slot",   [&] { processor.toggleCompareSlot(); } },
        { "vary",           [&] { processor.vary (0.5f, 7); } },
        { "user preset",    [&] { ASSERT_TRUE (processor.loadUserPreset (presetFolder().getChildFile ("Mine.oxilpreset"))); } },
        { "two presets",    [&] { processor.loadFactoryPreset (3); processor.loadFactoryPreset (4); } },
    };

    for (const auto& action : actions)
    {
        SCOPED_TRACE (action.name);
        host.clear();
        action.run();
        EXPECT_EQ (host.refreshes, 0) << "the host hears of it from the message loop, not inside the call";

        deliverRefresh();
        EXPECT_EQ (host.refreshes, 1);
    }

    // Operations that change no parameter leave the host alone.
    host.clear();
    processor.copyCompareSlot();
    deliverPostedMessages();
    EXPECT_EQ (host.refreshes, 0);
}

TEST_F (HostViewTest, TheHostsOwnProgramChangesAndRestoresAreNeverSentBack)
{
    juce::MemoryBlock earlier;
    processor.loadFactoryPreset (5);
    processor.getStateInformation (earlier);
    const auto earlierValues = values();
    deliverRefresh();

    const auto messageThread = std::this_thread::get_id();

    struct Call { const char* name; bool onHostThread; std::function<void()> run; };
    const Call calls[] = {
        { "program on the message thread", false, [&] { processor.setCurrentProgram (29); } },
        { "program on a host thread",      true,  [&] { processor.setCurrentProgram (10); } },
        { "restored state",                false, [&] { processor.setStateInformation (earlier.getData(), (int) earlier.getSize()); } },
        { "restored state on a host thread", true, [&] { processor.setStateInformation (earlier.getData(), (int) earlier.getSize()); } },
    };

    for (const auto& call : calls)
    {
        SCOPED_TRACE (call.name);
        processor.loadFactoryPreset (call.onHostThread ? 40 : 50);
        deliverRefresh();
        host.clear();

        if (call.onHostThread)
            callOnHostThread (call.run);
        else
            call.run();

        deliverPostedMessages();

        // Values set during the call go to the host's controller from the calling
        // thread (as JUCE's client passes them on); nothing follows from the message
        // loop, and no change carries a gesture or a refresh.
        EXPECT_EQ (host.gestures, 0);
        EXPECT_EQ (host.refreshes, 0);

        if (call.onHostThread)
        {
            for (const auto& announcement : host.announced)
                EXPECT_NE (announcement.thread, messageThread) << parameterIDs[announcement.index];
        }
    }

    EXPECT_EQ (processor.getCurrentProgram(), 5);
    expectSameValues (values(), earlierValues, "the restored state stands");
}

TEST_F (HostViewTest, ValuesTheHostOverwroteBeforeTheNextBlockAreHandedOverAgainThere)
{
    processor.prepareToPlay (48000.0, 256);

    juce::MemoryBlock earlier;
    processor.loadFactoryPreset (3);
    set ("mix", 37.0f);
    processor.getStateInformation (earlier);
    const auto restored = normalisedValues();
    deliverRefresh();

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        const int program = 10 + 19 * round;

        // The host's program change, announced on its own thread...
        callOnHostThread ([&] { processor.setCurrentProgram (program); });
        const auto handedOver = normalisedValues();

        // ...then, before any block, it restores the earlier state itself.
        processor.setStateInformation (earlier.getData(), (int) earlier.getSize());
        host.clear();

        // The next block announces every value that changed since, as it stands now.
        processBlockOnAudioThread();

        int expectedAnnouncements = 0;
        for (int i = 0; i < 50; ++i)
            expectedAnnouncements += handedOver[(size_t) i] != restored[(size_t) i] ? 1 : 0;

        ASSERT_GT (expectedAnnouncements, 5);
        EXPECT_EQ ((int) host.announced.size(), expectedAnnouncements);

        for (const auto& announcement : host.announced)
        {
            EXPECT_EQ (announcement.value, restored[(size_t) announcement.index]) << parameterIDs[announcement.index];
            EXPECT_NE (announcement.thread, std::this_thread::get_id());
        }

        // Once handed over, later blocks are quiet.
        host.clear();
        processBlockOnAudioThread();
        EXPECT_TRUE (host.announced.empty());
    }

    // A program change that nothing overwrote needs nothing more from the block.
    callOnHostThread ([&] { processor.setCurrentProgram (29); });
    host.clear();
    processBlockOnAudioThread();
    EXPECT_TRUE (host.announced.empty());
    EXPECT_NEAR (get ("mix"), 50.0f, 1.0e-3f);

    deliverPostedMessages();
    EXPECT_EQ (host.refreshes, 0);
}
