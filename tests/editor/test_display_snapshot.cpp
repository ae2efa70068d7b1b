/*
 * Checks that readEngineParameters, which fills an EngineParameters record from a processor or a
 * bare parameter tree, matches the processor's own record on normal values. It also checks how the
 * reader handles raw stored values nothing else would allow, such as NaN, infinity and values out
 * of range, and how it handles a tree missing most parameters. The file ends with the
 * DisplayNumbers conversion helpers. expectSameRecord is the comparison every record test shares,
 * and defaultSoundWithGainMatch gives the record expected wherever a parameter is untouched or
 * absent.
 */
#include "DisplaySnapshot.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace
{
// Every member of two records, floats compared bit for bit (NaN equals NaN).
void expectSameRecord (const EngineParameters& actual, const EngineParameters& expected)
{
    // memcmp compares the bit patterns, so NaN matches NaN where == would fail, and 0.0 and -0.0
    // count as different.
    auto same = [] (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; };

    EXPECT_TRUE (same (actual.warmth, expected.warmth)) << actual.warmth;
    EXPECT_TRUE (same (actual.tone, expected.tone)) << actual.tone;
    EXPECT_TRUE (same (actual.mix, expected.mix)) << actual.mix;
    EXPECT_TRUE (same (actual.output, expected.output)) << actual.output;
    EXPECT_EQ (actual.character, expected.character);
    EXPECT_EQ (actual.bypass, expected.bypass);
    EXPECT_EQ (actual.motion, expected.motion);

    // parameterSpecFields is a table of pointers to members, one for each row of parameterSpecs,
    // so every module parameter in the table is compared here without naming it.
    for (int row = 0; row < parameterSpecCount; ++row)
        EXPECT_TRUE (same (actual.*parameterSpecFields[row], expected.*parameterSpecFields[row]))
            << parameterSpecs[row].id << " " << actual.*parameterSpecFields[row];

    EXPECT_EQ (actual.safety, expected.safety);
    EXPECT_EQ (actual.gainMatch, expected.gainMatch);
    EXPECT_EQ (actual.delta, expected.delta);
    EXPECT_TRUE (same (actual.driveFocus, expected.driveFocus));
    EXPECT_EQ (actual.lfoShape, expected.lfoShape);
    EXPECT_EQ (actual.lfoRate, expected.lfoRate);
    EXPECT_EQ (actual.lfoTarget, expected.lfoTarget);
    EXPECT_EQ (actual.envTarget, expected.envTarget);
    EXPECT_TRUE (same (actual.lfoDepth, expected.lfoDepth));
    EXPECT_TRUE (same (actual.envAttack, expected.envAttack));
    EXPECT_TRUE (same (actual.envRelease, expected.envRelease));
    EXPECT_TRUE (same (actual.envSensitivity, expected.envSensitivity));
    EXPECT_TRUE (same (actual.envDepth, expected.envDepth));
    EXPECT_DOUBLE_EQ (actual.bpm, expected.bpm);
    EXPECT_DOUBLE_EQ (actual.ppqPosition, expected.ppqPosition);
    EXPECT_EQ (actual.isPlaying, expected.isPlaying);
}

// The record's own defaults with gainMatch turned on; both the fresh-processor test and the
// partial-tree test expect exactly this for every parameter they do not set.
EngineParameters defaultSoundWithGainMatch()
{
    EngineParameters sound;
    sound.gainMatch = true;
    return sound;
}

class DisplaySnapshotTest : public ProcessorFixture
{
protected:
    // Hands out the tree's stored atomic so a test can store values the parameter's own range
    // would never hold, such as 250 for drive or NaN.
    std::atomic<float>& raw (const char* id) { return *processor().parameters.getRawParameterValue (id); }
};
} // namespace

TEST_F (DisplaySnapshotTest, FreshProcessorGivesTheDefaultSoundWithGainMatchOn)
{
    expectSameRecord (readEngineParameters (processor()), defaultSoundWithGainMatch());
}

TEST_F (DisplaySnapshotTest, SetValuesOfEveryKindArriveAsTheProcessorsOwnRecordHasThem)
{
    struct Case { const char* id; float value; };
    // Values are plain, not normalised, and cover every kind of parameter: floats, choices given
    // as indices, and switches given as 0 or 1.
    const Case cases[] = {
        { "warmth", 72.5f },   { "tone", -40.0f },     { "mix", 63.0f },       { "output", -4.5f },
        { "character", 2.0f }, { "bypass", 1.0f },     { "motion", 0.0f },     { "drive", 81.0f },
        { "midFreq", 2200.0f }, { "threshold", -30.0f }, { "ratio", 6.0f },    { "makeup", 3.0f },
        { "ott", 40.0f },      { "resFocus", 5000.0f }, { "air", 55.0f },      { "width", 140.0f },
        { "noise", 20.0f },    { "ceiling", -3.5f },   { "safety", 0.0f },     { "gainMatch", 0.0f },
        { "delta", 1.0f },     { "driveFocus", -60.0f }, { "lfoShape", 2.0f }, { "lfoRate", 7.0f },
        { "lfoDepth", -35.0f }, { "lfoTarget", 1.0f }, { "envAttack", 12.0f }, { "envRelease", 420.0f },
        { "envSensitivity", 80.0f }, { "envDepth", 50.0f }, { "envTarget", 6.0f },
    };

    for (const auto& c : cases)
        setPlainValue (c.id, c.value);

    const auto snapshot = readEngineParameters (processor());
    // buildEngineParameters is the processor's own record, so this ties the display path to it for
    // every field; the spot checks below pin the conversions, for example bypass 1.0 reading as
    // true and lfoRate 7.0 reading as 7.
    expectSameRecord (snapshot, processor().buildEngineParameters());

    EXPECT_FLOAT_EQ (snapshot.warmth, 72.5f);
    EXPECT_EQ (snapshot.character, 2);
    EXPECT_TRUE (snapshot.bypass);
    EXPECT_FALSE (snapshot.motion);
    EXPECT_FALSE (snapshot.gainMatch);
    EXPECT_EQ (snapshot.lfoRate, 7);
    EXPECT_FLOAT_EQ (snapshot.lfoDepth, -35.0f);
    EXPECT_EQ (snapshot.envTarget, 6);
}

TEST_F (DisplaySnapshotTest, RawValuesAreReadAsTheyStand)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    // Floats: no clamp, no check for finite values (the display curves guard themselves).
    for (float value : { 250.0f, -7.0f, nan, inf })
    {
        // Width takes the negated value so a second field is checked in the same pass; for NaN it
        // is compared with isnan, since NaN never equals itself.
        raw ("drive").store (value);
        raw ("width").store (-value);
        const auto snapshot = readEngineParameters (processor());
        EXPECT_TRUE (std::memcmp (&snapshot.drive, &value, sizeof value) == 0) << value;
        EXPECT_EQ (std::isnan (snapshot.width), std::isnan (value));
        if (! std::isnan (value))
        {
            EXPECT_EQ (snapshot.width, -value);
        }
    }

    // Switches are on only above 0.5; the processor's audio record turns exactly 0.5 on.
    struct SwitchCase { float raw; bool on; };
    // Exactly 0.5 reads as off and 0.50001 as on; NaN reads as off, which fits an above-0.5 test
    // because any comparison with NaN is false.
    for (const auto& c : { SwitchCase { 0.5f, false }, { 0.50001f, true }, { 1.0f, true }, { 0.0f, false }, { nan, false } })
    {
        raw ("delta").store (c.raw);
        EXPECT_EQ (readEngineParameters (processor()).delta, c.on) << c.raw;
    }
    // The processor's own record differs at the boundary: the same stored 0.5 turns delta on
    // there.
    raw ("delta").store (0.5f);
    EXPECT_TRUE (processor().buildEngineParameters().delta);

    // Choices truncate toward zero after clamping to their codes; non-finite reads as the default.
    struct ChoiceCase { const char* id; float raw; int expected; int EngineParameters::* member; };
    // Finite values are clamped to the choice's codes and then truncated, so character 1.0e30
    // gives 2 and lfoShape 9.0 gives 6. Non-finite values give the default instead of a clamp end,
    // so lfoShape inf gives 5, not 6, and lfoRate -inf gives 3, not 0.
    const ChoiceCase choices[] = {
        { "character", 2.9f, 2, &EngineParameters::character },
        { "character", 1.99f, 1, &EngineParameters::character },
        { "character", -0.7f, 0, &EngineParameters::character },
        { "character", 1.0e30f, 2, &EngineParameters::character },
        { "character", nan, 0, &EngineParameters::character },
        { "lfoShape", -3.0f, 0, &EngineParameters::lfoShape },
        { "lfoShape", 9.0f, 6, &EngineParameters::lfoShape },
        { "lfoShape", inf, 5, &EngineParameters::lfoShape },
        { "lfoRate", 7.999f, 7, &EngineParameters::lfoRate },
        { "lfoRate", -inf, 3, &EngineParameters::lfoRate },
        { "lfoTarget", nan, 9, &EngineParameters::lfoTarget },
        { "envTarget", 3.7f, 3, &EngineParameters::envTarget },
        { "envTarget", 4.0e9f, 9, &EngineParameters::envTarget },
    };

    for (const auto& c : choices)
    {
        raw (c.id).store (c.raw);
        EXPECT_EQ (readEngineParameters (processor()).*c.member, c.expected) << c.id << " " << c.raw;
    }
}

namespace
{
// A bare processor whose tree holds only some of the plug-in's parameters.
class PartialTreeProcessor : public juce::AudioProcessor
{
public:
    // The four parameters use defaults that differ from the plug-in record (warmth 80, lfoShape
    // index 2, envDepth -40), so the test can tell a live read from a fallback.
    PartialTreeProcessor()
        : tree (*this, nullptr, "PARTIAL",
                { std::make_unique<juce::AudioParameterFloat> ("warmth", "Warmth", 0.0f, 100.0f, 80.0f),
                  std::make_unique<juce::AudioParameterChoice> ("lfoShape", "Shape", juce::StringArray { "A", "B", "C" }, 2),
                  std::make_unique<juce::AudioParameterBool> ("motion", "Motion", false),
                  std::make_unique<juce::AudioParameterFloat> ("envDepth", "Env Depth", -100.0f, 100.0f, -40.0f) })
    {
    }

    const juce::String getName() const override { return "partial"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState tree;
};
} // namespace

TEST (DisplaySnapshot, MissingParametersReadAsTheirDefaultsAndPresentOnesLive)
{
    PartialTreeProcessor partial;

    auto expected = defaultSoundWithGainMatch();
    expected.warmth = 80.0f;
    expected.lfoShape = 2;
    expected.motion = false;
    expected.envDepth = -40.0f;

    // This overload takes the tree itself; every field with no parameter in it must come out as in
    // defaultSoundWithGainMatch.
    expectSameRecord (readEngineParameters (partial.tree), expected);
}

#include "DisplayNumbers.h"

TEST (DisplayNumbers, ConversionsClampInFloatAndRoundHalvesAwayFromZero)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    struct TruncateCase { float value; int low, high, expected; };
    // truncatedInt clamps in float before converting, so 1.0e30 gives 5 without overflowing an
    // int; NaN gives the low end (-1 for the range -1 to 3), and -0.5 truncates to 0.
    for (const auto& c : { TruncateCase { 2.9f, 0, 6, 2 }, { -0.5f, -1, 3, 0 }, { -1.5f, -1, 3, -1 }, { 9.0f, 0, 6, 6 },
                           { nan, 0, 6, 0 }, { nan, -1, 3, -1 }, { inf, 0, 59, 59 }, { -inf, 0, 59, 0 },
                           { 1.0e30f, -5, 5, 5 } })
        EXPECT_EQ (truncatedInt (c.value, c.low, c.high), c.expected) << c.value;

    struct RoundCase { double value; int expected; };
    // Halves round away from zero (-2.5 gives -3, 0.5 gives 1); NaN gives 0, and huge or infinite
    // values stop at plus or minus 2000000000.
    for (const auto& c : { RoundCase { 2.5, 3 }, { -2.5, -3 }, { 0.5, 1 }, { -0.5, -1 }, { 3.5, 4 }, { 2.49, 2 },
                           { (double) nan, 0 }, { 1.0e30, 2000000000 }, { -(double) inf, -2000000000 } })
        EXPECT_EQ (roundedInt (c.value), c.expected) << c.value;

    struct ClampCase { float value, low, high, expected; };
    // NaN gives the low bound and infinity the high one, so the result always lies inside the
    // range.
    for (const auto& c : { ClampCase { 5.0f, 0.0f, 1.0f, 1.0f }, { -5.0f, 0.0f, 1.0f, 0.0f }, { 0.25f, 0.0f, 1.0f, 0.25f },
                           { nan, -12.0f, 12.0f, -12.0f }, { inf, -12.0f, 12.0f, 12.0f } })
        EXPECT_EQ (clampedFinite (c.value, c.low, c.high), c.expected) << c.value;

    // -0.03 rounds to zero at one decimal and is shown without a sign, while -0.06 rounds to -0.1
    // and keeps it.
    EXPECT_EQ (oneDecimalText (-0.03f), "0.0") << "no minus on a value that shows as zero";
    EXPECT_EQ (oneDecimalText (-0.06f), "-0.1");
    EXPECT_EQ (oneDecimalText (-12.34f), "-12.3");
    EXPECT_EQ (oneDecimalText (3.0f), "3.0");

    // Zero, negative and NaN inputs give the floor. 0.5 gives 20·log10(0.5), about -6.0206. 1.0e-5
    // would be -100 dB, which lies below the -60 floor, so it reads as -60.
    EXPECT_FLOAT_EQ (decibelsWithFloor (0.0f, -60.0f), -60.0f);
    EXPECT_FLOAT_EQ (decibelsWithFloor (-1.0f, -60.0f), -60.0f);
    EXPECT_FLOAT_EQ (decibelsWithFloor (nan, -96.0f), -96.0f);
    EXPECT_NEAR (decibelsWithFloor (0.5f, -60.0f), -6.0206f, 1.0e-4f);
    EXPECT_FLOAT_EQ (decibelsWithFloor (1.0e-5f, -60.0f), -60.0f);
}
