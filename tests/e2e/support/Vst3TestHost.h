#pragma once

// What the end-to-end tests share: a temporary home folder, so the plug-in's settings
// file and presets never touch the real one, and the path of the built bundle.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>

class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

private:
    juce::File folder;
};

// The bundle folder from the build, or any path inside it (such as the module's own
// folder); OXIL_VST3_BUNDLE in the environment points elsewhere. On Windows this is
// the module file inside the bundle.
juce::File findBundle();

inline constexpr double hostSampleRate = 48000.0;
inline constexpr int hostBlockSize = 512;

// A test suite that finds the built bundle once per test and makes instances of it the
// way a host does, with JUCE running and HOME in a temporary folder for the whole suite.
class Vst3BundleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    std::unique_ptr<juce::AudioPluginInstance> createInstance();

    juce::VST3PluginFormat format;
    juce::PluginDescription description;

private:
    static std::unique_ptr<TemporaryHome> home;
    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> runtime;
};

// The host parameter with this name, or null.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name);

// How long a test waits for what the plug-in or the host's loop is due to do. Only a
// failure spends it, so it is long enough for a slow, loaded machine under the sanitizers.
inline constexpr double patienceSeconds = 30.0;

// Runs the host's message loop until the condition holds or the patience runs out, and
// returns the condition. What the host hears from the plug-in (restarts, parameter and
// program changes) arrives through this loop or from the plug-in's own message thread.
template <typename Condition>
bool waitUntil (Condition condition, double seconds = patienceSeconds)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= deadline)
            return condition();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    return true;
}

// Delivers everything posted to the host's message loop so far; false if that takes
// longer than the patience.
bool deliverHostMessages();

// Lets the plug-in's own message thread handle everything it was sent so far, then
// delivers what that passed on to the host's loop; false if either takes too long. For an
// instance whose editor is not open: an open editor runs on the host's thread instead.
bool deliverPendingMessages (juce::AudioPluginInstance& instance);

// Whether the plug-in's own window shows inside the window the host made for its editor.
// On X11 the plug-in makes it during the host's attach call, but it shows only once the
// server has had the requests of both sides, so a test waits for this to count it open.
bool pluginWindowShowsIn (juce::AudioProcessorEditor& hostWindow);

// One block of quiet noise, so the instance takes the host's queued parameter changes.
void processOneBlock (juce::AudioPluginInstance& instance);

// Fills the buffer with noise of the given peak, processes it through the instance and
// returns whether every output sample is finite.
bool processNoiseStaysFinite (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer,
                              juce::Random& random, float peak);
