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

// The host hands parameter and program changes to the plug-in's controller from
// its message loop; runs the loop until the condition holds or about two seconds
// have passed, and returns the condition.
template <typename Condition>
bool settle (Condition condition)
{
    for (int attempt = 0; attempt < 100 && ! condition(); ++attempt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    return condition();
}

// One block of quiet noise, so the instance takes the host's queued parameter changes.
void processOneBlock (juce::AudioPluginInstance& instance);

// Fills the buffer with noise of the given peak, processes it through the instance and
// returns whether every output sample is finite.
bool processNoiseStaysFinite (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer,
                              juce::Random& random, float peak);
