// A hostile host through the built VST3 bundle: parameter values that are not
// finite, and texts that do not read as finite numbers, for every parameter.

#include "ComponentState.h"
#include "Vst3TestHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();

    // A transport that is playing.
    struct RollingPlayHead : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (120.0);
            return info;
        }
    };

    class Vst3ParameterValuesTest : public Vst3BundleTest
    {
    protected:
        void SetUp() override
        {
            Vst3BundleTest::SetUp();
            instance = createInstance();
            ASSERT_NE (instance, nullptr);
            ASSERT_GE (instance->getParameters().size(), 50);
            instance->prepareToPlay (hostSampleRate, hostBlockSize);
        }

        void TearDown() override
        {
            if (instance != nullptr)
                instance->releaseResources();
        }

        juce::AudioProcessorParameter& hosted (int index) { return *instance->getParameters()[index]; }

        // Every parameter away from its default, so "kept" and "reset" differ, and on
        // a value the plug-in holds exactly (what its own text reads back as), so the
        // host's copy and the plug-in agree.
        void moveEverythingOffDefault()
        {
            for (int i = 0; i < 50; ++i)
            {
                auto& parameter = hosted (i);
                const auto away = parameter.getDefaultValue() < 0.5f ? 0.8f : 0.2f;
                parameter.setValueNotifyingHost (parameter.getValueForText (parameter.getText (away, 100)));
            }
            processOneBlock (*instance);
        }

        // The stored text of each parameter's value, by ID.
        static std::map<juce::String, juce::String> storedValues (juce::AudioPluginInstance& plugin)
        {
            std::map<juce::String, juce::String> values;
            if (const auto xml = stateXmlOf (plugin))
                for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
                    values[child->getStringAttribute ("id")] = child->getStringAttribute ("value");
            return values;
        }

        static void expectAllFinite (const std::map<juce::String, juce::String>& values)
        {
            ASSERT_EQ (values.size(), 50u);
            for (const auto& [id, text] : values)
                EXPECT_TRUE (std::isfinite (text.getDoubleValue())) << id << " = " << text;
        }

        std::unique_ptr<juce::AudioPluginInstance> instance;
    };
}

TEST_F (Vst3ParameterValuesTest, NonFiniteValuesFromTheHostNeverReachTheState)
{
    moveEverythingOffDefault();
    const auto before = storedValues (*instance);
    expectAllFinite (before);

    const auto sendToEveryParameter = [this] (float value)
    {
        for (int i = 0; i < 50; ++i)
            hosted (i).setValueNotifyingHost (value);
        processOneBlock (*instance);
    };

    // Through the host's controller and through the audio stream.
    sendToEveryParameter (notANumber);
    EXPECT_EQ (storedValues (*instance), before) << "a NaN leaves every parameter where it was";

    // While the transport plays, the host's values reach the plug-in only through
    // its audio stream, where nothing limits an infinity first.
    RollingPlayHead rolling;
    instance->setPlayHead (&rolling);
    processOneBlock (*instance);

    for (const auto bad : { infinity, -infinity })
    {
        SCOPED_TRACE (bad);
        sendToEveryParameter (bad);
        EXPECT_EQ (storedValues (*instance), before) << "an infinity leaves every parameter where it was";
    }

    // Stopped, JUCE's controller limits an infinity to 1 or 0 before the plug-in
    // sees it, so a parameter may go to an end of its range; it stays finite.
    instance->setPlayHead (nullptr);
    processOneBlock (*instance);

    for (const auto bad : { infinity, -infinity })
    {
        SCOPED_TRACE (bad);
        sendToEveryParameter (bad);
        expectAllFinite (storedValues (*instance));
    }

    // The saved state reloads as it was saved.
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    auto reloaded = createInstance();
    ASSERT_NE (reloaded, nullptr);
    reloaded->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (storedValues (*reloaded), storedValues (*instance));
}

TEST_F (Vst3ParameterValuesTest, TextThatIsNoFiniteNumberGivesTheCurrentValue)
{
    moveEverythingOffDefault();
    const auto before = storedValues (*instance);

    const char* texts[] = { "nan", "-nan", "inf", "-inf", "1e99999999999", "-1e99999999999", "1e400", "banana", "" };

    for (int i = 0; i < 50; ++i)
    {
        auto& parameter = hosted (i);
        const auto current = parameter.getValue();

        for (const auto* text : texts)
            EXPECT_NEAR (parameter.getValueForText (text), current, 1.0e-6f)
                << parameter.getName (100) << " \"" << text << "\"";

        // A host that sets what it was given changes nothing.
        parameter.setValueNotifyingHost (parameter.getValueForText ("nan"));
    }

    processOneBlock (*instance);
    EXPECT_EQ (storedValues (*instance), before);

    // Numbers and choice names still read as themselves.
    EXPECT_NEAR (findParameter (*instance, "Mix")->getValueForText ("25"), 0.25f, 1.0e-6f);
    EXPECT_NEAR (findParameter (*instance, "Output")->getValueForText ("-6 dB"), 0.25f, 1.0e-6f);
    EXPECT_NEAR (findParameter (*instance, "Character")->getValueForText ("Haze"), 1.0f, 1.0e-6f);
    EXPECT_NEAR (findParameter (*instance, "Bypass")->getValueForText ("On"), 1.0f, 1.0e-6f);
}
