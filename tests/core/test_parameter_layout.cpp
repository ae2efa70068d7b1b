/*
 * Checks that the processor exposes 50 host parameters in a fixed order and that each one matches
 * a hand-written row for ID, name, label, version hint, range, type and default. Each test gets a
 * fresh processor from the fixture, built after a JUCE GUI runtime and a scoped test home. The
 * first test walks the `expected` table and the host list together by index. It also checks that
 * the `parameterIDs` array and the `parameters` tree lookup agree with the host list. The other
 * two tests cover the engine record a new instance builds and how float values snap to their 0.01
 * grid.
 */
#include "PluginProcessor.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    // Selects which JUCE parameter class a row must be and how its default is read: Float as
    // AudioParameterFloat, Choice as AudioParameterChoice with the default as an index, Switch as
    // AudioParameterBool.
    enum class Kind { Float, Choice, Switch };

    // One row per host parameter. The row's position in `expected` is the index the host must
    // report for it.
    struct ExpectedParameter
    {
        const char* id;
        const char* name;
        Kind kind;
        // Compared with the parameter's NormalisableRange. defaultValue is in plain units. For
        // Choice rows it is the default index, and for Switch rows a value above 0.5 means on.
        float minValue, maxValue, skew, defaultValue;
        const char* label;
        int versionHint;
        // Split with StringArray::fromTokens and compared with the parameter's whole list, so both
        // the order and the count of choices matter.
        const char* choices; // "|"-joined, choice parameters only
    };

    // Counts match the choice ranges: 7 shapes for 0..6, 8 rates for 0..7, and 10 targets for
    // 0..9, shared by lfoTarget and envTarget. For example, lfoShape's default 5 is "Pump" and
    // lfoRate's default 3 is "1/4".
    constexpr const char* shapes = "Sine|Triangle|Saw Up|Saw Down|Square|Pump|Random";
    constexpr const char* rates = "1/32|1/16|1/8|1/4|1/2|1 Bar|2 Bars|4 Bars";
    constexpr const char* targets = "Oxil|Drive|Tone|Comp|Multiband|De-Resonate|Air|Width|Mix|Volume";

    // Written out independently of the tables the layout is built from.
    const ExpectedParameter expected[] = {
        { "warmth",         "Oxil",            Kind::Float,  0,    100,   1,    35,   "",   1, nullptr },
        { "tone",           "Tone",            Kind::Float,  -100, 100,   1,    0,    "",   1, nullptr },
        { "character",      "Character",       Kind::Choice, 0,    2,     1,    0,    "",   1, "Velvet|Amber|Haze" },
        { "mix",            "Mix",             Kind::Float,  0,    100,   1,    100,  "",   1, nullptr },
        { "output",         "Output",          Kind::Float,  -12,  12,    1,    0,    "",   1, nullptr },
        { "bypass",         "Bypass",          Kind::Switch, 0,    1,     1,    0,    "",   1, nullptr },
        { "motion",         "Tape motion",     Kind::Switch, 0,    1,     1,    1,    "",   1, nullptr },
        { "palette",        "Palette",         Kind::Choice, 0,    2,     1,    0,    "",   1, "Sage|Olive|Smoke" },
        { "drive",          "Drive",           Kind::Float,  0,    100,   1,    35,   "%",  2, nullptr },
        { "lowGain",        "Low Shelf",       Kind::Float,  -12,  12,    1,    0,    "dB", 2, nullptr },
        { "midGain",        "Mid Gain",        Kind::Float,  -12,  12,    1,    2,    "dB", 2, nullptr },
        { "midFreq",        "Mid Freq",        Kind::Float,  300,  5000,  0.45f, 1500, "Hz", 2, nullptr },
        { "highGain",       "High Shelf",      Kind::Float,  -12,  12,    1,    0,    "dB", 2, nullptr },
        { "compression",    "Comp Amount",     Kind::Float,  0,    100,   1,    0,    "%",  2, nullptr },
        { "threshold",      "Threshold",       Kind::Float,  -48,  0,     1,    -18,  "dB", 2, nullptr },
        { "ratio",          "Ratio",           Kind::Float,  1,    12,    0.6f, 2,    ":1", 2, nullptr },
        { "attack",         "Attack",          Kind::Float,  0.5f, 80,    0.45f, 10,  "ms", 2, nullptr },
        { "release",        "Release",         Kind::Float,  20,   600,   0.5f, 120,  "ms", 2, nullptr },
        { "makeup",         "Makeup",          Kind::Float,  -6,   12,    1,    0,    "dB", 2, nullptr },
        { "ott",            "MB Depth",        Kind::Float,  0,    100,   1,    0,    "%",  2, nullptr },
        { "ottTime",        "MB Time",         Kind::Float,  20,   300,   0.5f, 100,  "%",  2, nullptr },
        { "ottUp",          "MB Upward",       Kind::Float,  0,    100,   1,    50,   "%",  2, nullptr },
        { "ottLow",         "MB Low",          Kind::Float,  0,    100,   1,    100,  "%",  2, nullptr },
        { "ottMid",         "MB Mid",          Kind::Float,  0,    100,   1,    100,  "%",  2, nullptr },
        { "ottHigh",        "MB High",         Kind::Float,  0,    100,   1,    100,  "%",  2, nullptr },
        { "resonance",      "De-Resonate",     Kind::Float,  0,    100,   1,    0,    "%",  2, nullptr },
        { "resFocus",       "Res Focus",       Kind::Float,  600,  10000, 0.45f, 3500, "Hz", 2, nullptr },
        { "resSensitivity", "Res Sensitivity", Kind::Float,  0,    100,   1,    50,   "%",  2, nullptr },
        { "resMaxCut",      "Res Range",       Kind::Float,  0,    12,    1,    6,    "dB", 2, nullptr },
        { "resAttack",      "Res Attack",      Kind::Float,  1,    50,    0.5f, 6,    "ms", 2, nullptr },
        { "resRelease",     "Res Release",     Kind::Float,  20,   400,   0.5f, 90,   "ms", 2, nullptr },
        { "air",            "Air",             Kind::Float,  0,    100,   1,    0,    "%",  2, nullptr },
        { "airFreq",        "Air Freq",        Kind::Float,  3000, 12000, 0.5f, 8000, "Hz", 2, nullptr },
        { "motionAmount",   "Wow & Flutter",   Kind::Float,  0,    100,   1,    15,   "%",  2, nullptr },
        { "width",          "Stereo Width",    Kind::Float,  0,    150,   1,    108,  "%",  2, nullptr },
        { "noise",          "Tape Hiss",       Kind::Float,  0,    100,   1,    3,    "%",  2, nullptr },
        { "ceiling",        "Ceiling",         Kind::Float,  -6,   0,     1,    -1,   "dB", 2, nullptr },
        { "safety",         "Peak safety",     Kind::Switch, 0,    1,     1,    1,    "",   2, nullptr },
        { "gainMatch",      "Gain Match",      Kind::Switch, 0,    1,     1,    1,    "",   3, nullptr },
        { "delta",          "Delta Listen",    Kind::Switch, 0,    1,     1,    0,    "",   3, nullptr },
        { "driveFocus",     "Drive Focus",     Kind::Float,  -100, 100,   1,    0,    "%",  4, nullptr },
        { "lfoShape",       "LFO Shape",       Kind::Choice, 0,    6,     1,    5,    "",   4, shapes },
        { "lfoRate",        "LFO Rate",        Kind::Choice, 0,    7,     1,    3,    "",   4, rates },
        { "lfoDepth",       "LFO Depth",       Kind::Float,  -100, 100,   1,    0,    "%",  4, nullptr },
        { "lfoTarget",      "LFO Target",      Kind::Choice, 0,    9,     1,    9,    "",   4, targets },
        { "envAttack",      "Env Attack",      Kind::Float,  0.5f, 200,   0.4f, 5,    "ms", 4, nullptr },
        { "envRelease",     "Env Release",     Kind::Float,  10,   1000,  0.4f, 150,  "ms", 4, nullptr },
        { "envSensitivity", "Env Sensitivity", Kind::Float,  0,    100,   1,    50,   "%",  4, nullptr },
        { "envDepth",       "Env Depth",       Kind::Float,  -100, 100,   1,    0,    "%",  4, nullptr },
        { "envTarget",      "Env Target",      Kind::Choice, 0,    9,     1,    0,    "",   4, targets },
    };

    // The loops below use a literal 50, so adding a parameter means adding a row here and changing
    // those counts.
    static_assert (std::size (expected) == 50);

    // Members are built in declaration order, so the runtime and test home exist before the
    // processor and outlive it.
    class ParameterLayoutTest : public ::testing::Test
    {
    protected:
        juce::ScopedJuceInitialiser_GUI juceRuntime;
        ScopedTestHome home;
        OxilAudioProcessor processor;
    };

    // getDefaultValue is normalised 0..1. convertFrom0to1 maps it back through the range, skew
    // included, so midFreq's default comes back near 1500.
    float plainDefault (const juce::RangedAudioParameter& parameter)
    {
        return parameter.convertFrom0to1 (parameter.getDefaultValue());
    }
}

TEST_F (ParameterLayoutTest, EveryParameterMatchesItsRowInHostOrder)
{
    const auto& hostParameters = processor.getParameters();
    // A fatal assertion, so a wrong count ends the test before the loop can index past the host
    // list.
    ASSERT_EQ (hostParameters.size(), 50);

    std::set<juce::String> seenIDs;

    for (int index = 0; index < 50; ++index)
    {
        const auto& row = expected[index];
        SCOPED_TRACE (juce::String (index) + " " + row.id);

        // The host list holds base-class parameters; the ranged interface is needed for the range
        // and conversion checks below.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (hostParameters[index]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterIndex(), index);
        EXPECT_EQ (parameter->getParameterID(), juce::String (row.id));
        // The global ID array must list IDs in the same order as the host list.
        EXPECT_EQ (juce::String (parameterIDs[index]), juce::String (row.id));
        // set::insert reports false for an ID already seen, so a duplicate ID fails here.
        EXPECT_TRUE (seenIDs.insert (parameter->getParameterID()).second);
        // A length limit of 100 is far above the longest expected name, so no name is truncated.
        EXPECT_EQ (parameter->getName (100), juce::String (row.name));
        EXPECT_EQ (parameter->getLabel(), juce::String (row.label));
        EXPECT_EQ (parameter->getVersionHint(), row.versionHint);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        // Looking the ID up in the parameter tree must return the very object the host list holds.
        EXPECT_EQ (processor.parameters.getParameter (row.id), parameter);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.minValue);
        EXPECT_FLOAT_EQ (range.end, row.maxValue);
        EXPECT_FLOAT_EQ (range.skew, row.skew);
        EXPECT_FALSE (range.symmetricSkew);

        switch (row.kind)
        {
            case Kind::Float:
            {
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter), nullptr);
                // Every float parameter steps by 0.01 of its unit.
                // FloatParametersSnapToHundredthsOfTheirUnit relies on this.
                EXPECT_FLOAT_EQ (range.interval, 0.01f);
                // Skewed ranges keep their default slightly off the grid.
                EXPECT_NEAR (plainDefault (*parameter), row.defaultValue, 0.01f);
                break;
            }
            case Kind::Choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter);
                ASSERT_NE (choice, nullptr);
                EXPECT_EQ (choice->choices, juce::StringArray::fromTokens (row.choices, "|", ""));
                // The plain default cast to int is the choice index: lfoTarget's 9 is "Volume" and
                // envTarget's 0 is "Oxil".
                EXPECT_EQ (choice->getIndex(), (int) row.defaultValue);
                break;
            }
            case Kind::Switch:
            {
                auto* toggle = dynamic_cast<juce::AudioParameterBool*> (parameter);
                ASSERT_NE (toggle, nullptr);
                // A stored 1 means on: motion, safety and gainMatch start on, while bypass and
                // delta start off.
                EXPECT_EQ (toggle->get(), row.defaultValue > 0.5f);
                break;
            }
        }

        // The value the engine sees first is the default.
        EXPECT_NEAR (processor.parameters.getRawParameterValue (row.id)->load(), row.defaultValue, 0.01f);
    }
}

// Reads the record the engine is given from a processor nobody has touched, so each field must
// come from the parameter defaults.
TEST_F (ParameterLayoutTest, FreshInstancePlaysTheParameterDefaultsIncludingGainMatch)
{
    const auto record = processor.buildEngineParameters();
    EXPECT_FLOAT_EQ (record.warmth, 35.0f);
    EXPECT_FLOAT_EQ (record.mix, 100.0f);
    EXPECT_FLOAT_EQ (record.output, 0.0f);
    EXPECT_FLOAT_EQ (record.tone, 0.0f);
    EXPECT_EQ (record.character, 0);
    EXPECT_TRUE (record.gainMatch); // the record's own default is off; the parameter's is on
    EXPECT_TRUE (record.safety);
    EXPECT_FALSE (record.bypass);
    // 5 and 9 are the lfoShape and lfoTarget defaults from the table, which are not the first
    // choices.
    EXPECT_EQ (record.lfoShape, 5);
    EXPECT_EQ (record.lfoTarget, 9);
}

TEST_F (ParameterLayoutTest, FloatParametersSnapToHundredthsOfTheirUnit)
{
    struct Case { const char* id; float requested; float snapped; };
    // Values round to the nearest hundredth: 12.3456 to 12.35 and 0.5049 to 0.50. A ceiling of
    // -0.004 rounds to 0. Ratio's 40 lies beyond its top of 12 and lands on 12.
    const Case cases[] = {
        { "warmth",   12.3456f,  12.35f },
        { "midFreq",  1234.567f, 1234.57f },
        { "release",  333.333f,  333.33f },
        { "envAttack", 0.5049f,  0.50f },
        { "ceiling",  -0.004f,   0.0f },
        { "ratio",    40.0f,     12.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* parameter = processor.parameters.getParameter (c.id);
        ASSERT_NE (parameter, nullptr);
        // setValueNotifyingHost takes a normalised value, so the plain request goes through the
        // parameter's own skewed range first.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.requested));
        // A tolerance of 1e-3 is a tenth of the step, so an unsnapped 12.3456, which is 0.0044
        // from 12.35, would fail.
        EXPECT_NEAR (processor.parameters.getRawParameterValue (c.id)->load(), c.snapped, 1.0e-3f);
    }
}
