// What a host may hand the parameters: values that are not finite and text
// that does not read as a number. Neither may ever land in a parameter.

#include "PresetTestSupport.h"

#include <limits>

namespace
{
    // Non-finite inputs a host may send, used both as normalised values and in their text forms.
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    // Serialises the state as JUCE binary XML, then parses it back to text. Returns an empty
    // string when the block does not parse.
    juce::String stateText (OxilAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        return xml != nullptr ? xml->toString() : juce::String();
    }

    // The processor, `parameter`, `values`, `get` and `expectSameValues` helpers come from
    // PresetProcessorTest.
    class ParameterValuesTest : public PresetProcessorTest
    {
    protected:
        // Every parameter away from its default, so "kept" and "reset" differ.
        void moveEverythingOffDefault()
        {
            processor.loadFactoryPreset (29);
            for (int i = 0; i < 50; ++i)
            {
                auto& p = parameter (parameterIDs[i]);
                // Picks 0.8 when the normalised default is below 0.5 and 0.2 otherwise, so each
                // value lands at least 0.3 away from its default. For example, warmth's 0.35 goes
                // to 0.8 and mix's 1.0 goes to 0.2.
                const auto away = p.getDefaultValue() < 0.5f ? 0.8f : 0.2f;
                p.setValueNotifyingHost (away);
            }
        }

        // Normalised values in parameterIDs order, read through getValue.
        std::array<float, 50> normalisedValues()
        {
            std::array<float, 50> result {};
            for (int i = 0; i < 50; ++i)
                result[(size_t) i] = parameter (parameterIDs[i]).getValue();
            return result;
        }
    };
}

TEST_F (ParameterValuesTest, NonFiniteValuesLeaveEveryParameterWhereItWas)
{
    moveEverythingOffDefault();
    const auto normalisedBefore = normalisedValues();
    const auto rawBefore = values();

    for (int i = 0; i < 50; ++i)
    {
        auto& p = parameter (parameterIDs[i]);

        for (const auto bad : { notANumber, inf, -inf })
        {
            SCOPED_TRACE (juce::String (parameterIDs[i]) + " " + juce::String (bad));

            // As the host's controller sends it, and as the audio thread's queue does.
            p.setValueNotifyingHost (bad);
            // Exact equality, so any change from a non-finite input counts as a failure.
            EXPECT_EQ (p.getValue(), normalisedBefore[(size_t) i]);
            // The cast reaches setValue through the base class, where it is public, to simulate a
            // value taken off the audio thread's queue.
            static_cast<juce::AudioProcessorParameter&> (p).setValue (bad);
            EXPECT_EQ (p.getValue(), normalisedBefore[(size_t) i]);
        }
    }

    // A tolerance of 0 means the plain values must be identical.
    expectSameValues (values(), rawBefore, "raw values", 0.0f);

    const auto text = stateText (processor);
    // Case-insensitive, so "NaN" and "INF" written into an attribute would also fail.
    for (const auto* written : { "=\"nan\"", "=\"-nan\"", "=\"inf\"", "=\"-inf\"" })
        EXPECT_FALSE (text.containsIgnoreCase (written)) << text;

    // The saved state reloads as it was.
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    // A second processor in the same test home, used to show that restoring the saved block gives
    // back exactly the earlier plain values.
    OxilAudioProcessor reloaded;
    reloaded.setStateInformation (block.getData(), (int) block.getSize());
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ (reloaded.parameters.getRawParameterValue (parameterIDs[i])->load(), rawBefore[(size_t) i]) << parameterIDs[i];
}

TEST_F (ParameterValuesTest, FiniteValuesStillBehaveAsInJuce)
{
    struct Case { const char* id; float normalised; float plain; };
    // Normalised inputs map through each range: warmth 0.5 gives 50, and 2.0 and -1.0 are limited
    // to 100 and 0. Character's 0.5 gives index 1 and 0.9 rounds 1.8 to 2. Motion's 0.7 reads as
    // on.
    const Case cases[] = {
        { "warmth",    0.5f,  50.0f },
        { "warmth",    2.0f,  100.0f }, // limited
        { "warmth",    -1.0f, 0.0f },
        { "character", 0.5f,  1.0f },
        { "character", 0.9f,  2.0f },
        { "lfoTarget", 0.0f,  0.0f },
        { "bypass",    1.0f,  1.0f },
        { "bypass",    0.0f,  0.0f },
        { "motion",    0.7f,  1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.normalised));
        auto& p = parameter (c.id);
        p.setValueNotifyingHost (c.normalised);
        EXPECT_FLOAT_EQ (get (c.id), c.plain);
        // The stored normalised value must convert back to the same plain value, so the snapped
        // value is what gets stored.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValue()), c.plain);
    }

    // The typed accessors follow the stored value.
    auto* character = dynamic_cast<juce::AudioParameterChoice*> (&parameter ("character"));
    auto* bypass = dynamic_cast<juce::AudioParameterBool*> (&parameter ("bypass"));
    ASSERT_NE (character, nullptr);
    ASSERT_NE (bypass, nullptr);
    // Normalised 1.0 selects the last of character's three choices, index 2.
    parameter ("character").setValueNotifyingHost (1.0f);
    parameter ("bypass").setValueNotifyingHost (1.0f);
    EXPECT_EQ (character->getIndex(), 2);
    EXPECT_TRUE (bypass->get());
}

TEST_F (ParameterValuesTest, TextThatIsNoFiniteNumberGivesTheCurrentValue)
{
    moveEverythingOffDefault();

    // None of these reads as a finite float. "1e300" fits in a double but is above the float
    // maximum of about 3.4e38.
    const char* texts[] = { "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "1e99999999999", "-1e99999999999",
                            "1e400", "1e300", "banana", "", "  ", "e5", "--1", "1.2.3" };

    for (int i = 0; i < 50; ++i)
    {
        auto& p = parameter (parameterIDs[i]);
        const auto current = p.getValue();

        for (const auto* text : texts)
            EXPECT_EQ (p.getValueForText (text), current) << parameterIDs[i] << " \"" << text << "\"";
    }
}

TEST_F (ParameterValuesTest, TextThatReadsAsANumberOrChoiceGivesThatValue)
{
    moveEverythingOffDefault();

    struct Case { const char* id; const char* text; float plain; };
    // A trailing unit ("-3.5 dB") and an exponent ("1.2e3") still read as numbers. "150" is
    // limited to 100, and "1e-99999999" underflows to 0. Choice names read as their index, and for
    // switches "2" is on while "0.4" is off.
    const Case cases[] = {
        { "warmth",    "12.5",        12.5f },
        { "warmth",    " 40",         40.0f },
        { "warmth",    "150",         100.0f }, // limited to the range
        { "warmth",    "1e-99999999", 0.0f },
        { "output",    "-3.5 dB",     -3.5f },
        { "midFreq",   "1.2e3",       1200.0f },
        { "tone",      "-100",        -100.0f },
        { "character", "Amber",       1.0f },
        { "envTarget", "Volume",      9.0f },
        { "bypass",    "On",          1.0f },
        { "bypass",    "yes",         1.0f },
        { "bypass",    "2",           1.0f },
        { "safety",    "off",         0.0f },
        { "safety",    "0",           0.0f },
        { "safety",    "0.4",         0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " \"" + c.text + "\"");
        auto& p = parameter (c.id);
        // getValueForText answers in normalised form, so it is converted back to plain units
        // before comparing.
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.text)), c.plain, 1.0e-3f);
    }

    // What a host shows reads back as the same value, for every parameter.
    for (int i = 0; i < 50; ++i)
    {
        auto& p = parameter (parameterIDs[i]);

        for (const auto normalised : { 0.0f, 0.37f, 1.0f })
        {
            // Checked at both ends of the range and at 0.37: the text shown at each point must
            // read back to a value that shows the same text.
            const auto shown = p.getText (normalised, 100);
            EXPECT_EQ (p.getText (p.getValueForText (shown), 100), shown) << parameterIDs[i];
        }
    }
}
