#include "Vst3TestHost.h"

#include "WindowManagerAtoms.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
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

bool deliverHostMessages()
{
    // The loop's queue is first in, first out: a marker posted now comes after all of it.
    auto arrived = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([arrived] { arrived->store (true); });
    return waitUntil ([&] { return arrived->load(); });
}

bool deliverPendingMessages (juce::AudioPluginInstance& instance)
{
    // The plug-in holds its message thread still for the length of a state call from
    // another thread. It gets hold of it through that thread's own queue, so once the call
    // has returned everything posted there before has been handled, and whatever the
    // plug-in sent the host from there is queued on the host's loop. (On Windows the
    // host's thread is the plug-in's message thread, and one queue serves both.)
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return deliverHostMessages();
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

#if JUCE_LINUX || JUCE_BSD

// Last in this file: Xlib's macros would clash with names in JUCE's code.
#include <X11/Xlib.h>

#include <dlfcn.h>

namespace
{
    // libX11, loaded at run time as JUCE itself loads it, with a connection of the test's
    // own: a query answers with all that the server has done before it.
    struct X11Queries
    {
        X11Queries()
        {
            void* library = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

            if (library == nullptr)
                return;

            const auto openDisplay = reinterpret_cast<decltype (&::XOpenDisplay)> (dlsym (library, "XOpenDisplay"));
            queryTree = reinterpret_cast<decltype (queryTree)> (dlsym (library, "XQueryTree"));
            getAttributes = reinterpret_cast<decltype (getAttributes)> (dlsym (library, "XGetWindowAttributes"));
            release = reinterpret_cast<decltype (release)> (dlsym (library, "XFree"));

            if (openDisplay != nullptr && queryTree != nullptr && getAttributes != nullptr && release != nullptr)
                display = openDisplay (nullptr);
        }

        // Whether a window this many levels below the given one is viewable: mapped, with
        // every window above it.
        bool viewableBelow (::Window window, int levels) const
        {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;

            if (queryTree (display, window, &root, &parent, &children, &count) == 0)
                return false;

            bool found = false;

            for (unsigned int i = 0; i < count && ! found; ++i)
            {
                XWindowAttributes attributes {};
                found = levels > 1 ? viewableBelow (children[i], levels - 1)
                                   : getAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable;
            }

            if (children != nullptr)
                release (children);

            return found;
        }

        Display* display = nullptr;
        decltype (&::XQueryTree) queryTree = nullptr;
        decltype (&::XGetWindowAttributes) getAttributes = nullptr;
        decltype (&::XFree) release = nullptr;
    };
}

bool pluginWindowShowsIn (juce::AudioProcessorEditor& hostWindow)
{
    static const X11Queries x11;
    auto* peer = hostWindow.getPeer();

    if (x11.display == nullptr || peer == nullptr)
        return false;

    // The host's window holds the window it embeds with, and that one the plug-in's.
    return x11.viewableBelow ((::Window) (juce::pointer_sized_uint) peer->getNativeHandle(), 2);
}

#else

bool pluginWindowShowsIn (juce::AudioProcessorEditor& hostWindow)
{
    // Elsewhere the plug-in makes and shows its window within the host's attach call.
    return hostWindow.isShowing();
}

#endif
