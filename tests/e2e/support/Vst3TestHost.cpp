#include "Vst3TestHost.h"

#include "WindowManagerAtoms.h"

#include <cmath>
#include <cstdlib>
#include <string>

TemporaryHome::TemporaryHome()
{
   #if JUCE_WINDOWS
    // Windows gives the profile and application-data folders through the shell, and no
    // environment variable moves them. These tests write to neither (under Wine they
    // run in a fresh prefix anyway), so the folders stay where they are.
   #else
    std::string pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("oxil-e2e-home-XXXXXX").getFullPathName().toStdString();
    if (::mkdtemp (pattern.data()) != nullptr)
        folder = juce::File (pattern);
    ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
   #endif
}

TemporaryHome::~TemporaryHome()
{
    if (folder.getFullPathName().contains ("oxil-e2e-home-"))
        folder.deleteRecursively();
}

juce::File findBundle()
{
    const char* overridden = std::getenv ("OXIL_VST3_BUNDLE");
    juce::File path (juce::String::fromUTF8 (overridden != nullptr ? overridden : OXIL_VST3_BUNDLE_PATH));

    for (auto candidate = path; candidate != candidate.getParentDirectory(); candidate = candidate.getParentDirectory())
        if (candidate.hasFileExtension ("vst3") && candidate.isDirectory())
           #if JUCE_WINDOWS
            // JUCE's VST3 hosting on Windows loads the module file, not the bundle folder.
            return candidate.getChildFile ("Contents/x86_64-win").getChildFile (candidate.getFileName());
           #else
            return candidate;
           #endif

    return path;
}

std::unique_ptr<TemporaryHome> Vst3BundleTest::home;
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> Vst3BundleTest::runtime;

void Vst3BundleTest::SetUpTestSuite()
{
    home = std::make_unique<TemporaryHome>();
    internWindowManagerAtoms(); // so editor windows can open under a bare Xvfb
    runtime = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void Vst3BundleTest::TearDownTestSuite()
{
    runtime.reset();
    home.reset();
}

void Vst3BundleTest::SetUp()
{
    const auto bundle = findBundle();
    ASSERT_TRUE (bundle.exists()) << bundle.getFullPathName();

    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());
    ASSERT_EQ (found.size(), 1);
    description = *found[0];
}

std::unique_ptr<juce::AudioPluginInstance> Vst3BundleTest::createInstance()
{
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, hostSampleRate, hostBlockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

void processOneBlock (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> buffer (2, hostBlockSize);
    juce::Random random (7);
    processNoiseStaysFinite (instance, buffer, random, 0.05f);
}

bool processNoiseStaysFinite (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer,
                              juce::Random& random, float peak)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * peak);

    juce::MidiBuffer midi;
    instance.processBlock (buffer, midi);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;

    return true;
}
