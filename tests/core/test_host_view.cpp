// The host's copy of the values and the program: after the plug-in changes
// many values at once, the host is told on the message thread.

#include "PresetTestSupport.h"

#include <functional>
#include <thread>
#include <vector>

namespace
{
    // Records what the processor tells its host.
    struct HostSide : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            announced.push_back ({ index, value });
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.programChanged && details.parameterInfoChanged)
                ++refreshes;
        }

        void clear()
        {
            announced.clear();
            refreshes = 0;
        }

        struct Announcement { int index; float value; };
        std::vector<Announcement> announced;
        int refreshes = 0;
    };

    class HostViewTest : public PresetProcessorTest
    {
    protected:
        HostViewTest()  { processor.addListener (&host); }
        ~HostViewTest() override { processor.removeListener (&host); }

        static void runMessageLoop() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

        HostSide host;
    };
}

TEST_F (HostViewTest, EveryBulkChangeRefreshesTheHostOnceOnTheMessageLoop)
{
    ASSERT_TRUE (processor.saveUserPreset ("Mine"));
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    runMessageLoop();

    struct Action { const char* name; std::function<void()> run; };
    const Action actions[] = {
        { "factory preset", [&] { processor.loadFactoryPreset (12); } },
        { "compare slot",   [&] { processor.toggleCompareSlot(); } },
        { "vary",           [&] { processor.vary (0.5f, 7); } },
        { "user preset",    [&] { ASSERT_TRUE (processor.loadUserPreset (presetFolder().getChildFile ("Mine.oxilpreset"))); } },
        { "restored state", [&] { processor.setStateInformation (state.getData(), (int) state.getSize()); } },
        { "two presets",    [&] { processor.loadFactoryPreset (3); processor.loadFactoryPreset (4); } },
    };

    for (const auto& action : actions)
    {
        SCOPED_TRACE (action.name);
        host.clear();
        action.run();
        EXPECT_EQ (host.refreshes, 0) << "the host hears of it from the message loop, not inside the call";

        runMessageLoop();
        EXPECT_EQ (host.refreshes, 1);
    }

    // Operations that change no parameter leave the host alone.
    host.clear();
    processor.copyCompareSlot();
    runMessageLoop();
    EXPECT_EQ (host.refreshes, 0);
}

TEST_F (HostViewTest, APresetLoadedOffTheMessageThreadIsAnnouncedAgainFromIt)
{
    std::thread hostThread ([this] { processor.loadFactoryPreset (29); });
    hostThread.join();

    // During the load each change went out on the loading thread; those are
    // what a VST3 controller cannot pass on to the host there.
    host.clear();
    runMessageLoop();

    EXPECT_EQ (host.refreshes, 1);
    ASSERT_EQ (host.announced.size(), 50u);

    const auto& parameters = processor.getParameters();
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ (host.announced[(size_t) i].index, i);
        EXPECT_EQ (host.announced[(size_t) i].value, parameters[i]->getValue()) << parameterIDs[i];
    }

    EXPECT_NEAR (get ("mix"), 50.0f, 1.0e-3f);

    // On the message thread the changes already went out as they were made.
    processor.loadFactoryPreset (12);
    host.clear();
    runMessageLoop();
    EXPECT_EQ (host.refreshes, 1);
    EXPECT_TRUE (host.announced.empty());
}
