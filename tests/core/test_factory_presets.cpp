// The factory preset table and the program interface built on it.

#include "ExpectedProgramNames.h"
#include "FactoryPresets.h"
#include "PresetTestSupport.h"

#include <map>
#include <set>

namespace
{

    // Range of a host parameter, from the parameter object itself.
    struct Range { float start, end; bool isFloat; };

    class FactoryPresetTest : public PresetProcessorTest
    {
    protected:
        // Reads the range from the processor's own parameter, so the table is checked against the
        // real ranges; isFloat tells the 0.01 grid from whole-number choices and switches.
        Range rangeOf (int index)
        {
            auto& p = parameter (parameterIDs[index]);
            const auto& r = p.getNormalisableRange();
            return { r.start, r.end, dynamic_cast<juce::AudioParameterFloat*> (&p) != nullptr };
        }
    };
}

TEST_F (FactoryPresetTest, TableHoldsTheNamedRowsInTheirCategories)
{
    ASSERT_EQ (OxilAudioProcessor::getFactoryPresetNames().size(), 62);

    std::map<juce::String, int> counts;

    for (int i = 0; i < 62; ++i)
    {
        EXPECT_EQ (OxilAudioProcessor::getFactoryPresetNames()[i], expectedProgramNames[i]) << i;
        // The processor's name list and the table's own name field must both agree with the
        // expected list, position by position.
        EXPECT_EQ (juce::String (factoryPresets[i].name), expectedProgramNames[i]);
        ++counts[OxilAudioProcessor::getFactoryPresetCategory (i)];
    }

    // Ten categories whose counts add up to 62 (11 + 10 + 8 + 8 + 8 + 7 + 4 + 3 + 2 + 1), one
    // entry per row counted above.
    const std::map<juce::String, int> expectedCounts { { "Motion", 11 }, { "Synth", 10 }, { "Colour", 8 }, { "Mixing", 8 },
                                                       { "Mastering", 8 }, { "Vocal", 7 }, { "Drums", 4 }, { "Dynamics", 3 },
                                                       { "Bass", 2 }, { "Utility", 1 } };
    EXPECT_EQ (counts, expectedCounts);

    // Indices outside 0..61 must still give a category rather than fail.
    EXPECT_EQ (OxilAudioProcessor::getFactoryPresetCategory (-3), "Colour");
    EXPECT_EQ (OxilAudioProcessor::getFactoryPresetCategory (400), "Motion");
}

TEST_F (FactoryPresetTest, EveryRowKeepsTheSharedValuesRangesAndGrid)
{
    // Rows expected to have a nonzero LFO depth and a nonzero envelope depth respectively; all
    // other rows keep zero there.
    const std::set<int> lfoRows { 34, 35, 39, 40, 41, 51, 53, 59, 60, 61 };
    const std::set<int> envelopeRows { 37, 38, 45, 48 };

    for (int row = 0; row < 62; ++row)
    {
        const auto& sound = factoryPresets[row].sound;
        SCOPED_TRACE (factoryPresets[row].name);

        // Every row shares these values: output 0, bypass off, motion and safety on, gain match
        // and delta off, and host timing at 120 BPM, stopped, position -1.
        EXPECT_EQ (sound.output, 0.0f);
        EXPECT_FALSE (sound.bypass);
        EXPECT_TRUE (sound.motion);
        EXPECT_EQ (sound.resAttack, 6.0f);
        EXPECT_EQ (sound.resRelease, 90.0f);
        EXPECT_TRUE (sound.safety);
        EXPECT_FALSE (sound.gainMatch);
        EXPECT_FALSE (sound.delta);
        EXPECT_EQ (sound.bpm, 120.0);
        EXPECT_EQ (sound.ppqPosition, -1.0);
        EXPECT_FALSE (sound.isPlaying);
        // Row 29, Parallel Smash, is the only row at 50 percent mix.
        EXPECT_EQ (sound.mix, row == 29 ? 50.0f : 100.0f);

        // The rows that modulate, and only those.
        EXPECT_EQ (sound.lfoDepth != 0.0f, lfoRows.count (row) == 1);
        EXPECT_EQ (sound.envDepth != 0.0f, envelopeRows.count (row) == 1);

        // The row converted to the 50 host-order values the parameters would receive.
        const auto values = OxilAudioProcessor::toParameterValues (sound);

        for (int i = 0; i < 50; ++i)
        {
            // Index 7, palette, is left out of the range and grid checks.
            if (i == 7)
                continue;

            const auto range = rangeOf (i);
            const auto v = values[(size_t) i];
            EXPECT_GE (v, range.start) << parameterIDs[i];
            EXPECT_LE (v, range.end) << parameterIDs[i];

            // Floats on the 0.01 grid from the range start; choices and switches whole.
            const double steps = ((double) v - (double) range.start) / (range.isFloat ? 0.01 : 1.0);
            // The 0.001 step tolerance absorbs float rounding of values such as 2.8.
            EXPECT_NEAR (steps, std::round (steps), 1.0e-3) << parameterIDs[i] << " = " << v;
        }
    }
}

TEST_F (FactoryPresetTest, TheFourGivenRowsMatchExactly)
{
    // Host order, without palette, gain match and delta (47 values).
    struct GivenRow { int index; std::array<float, 50> values; };
    // Each row is compared exactly, so any edit to these four presets must update this table too.
    const GivenRow given[] = {
        { 4,  { 0, 0, 0, 100, 0, 0, 1, 0, 0, 0, 0, 1500, 0, 0, -18, 2, 10, 120, 0, 0, 100, 50, 100, 100, 100,
                0, 3500, 50, 6, 6, 90, 0, 8000, 0, 100, 0, -1, 1, 0, 0, 0, 5, 3, 0, 9, 5, 150, 50, 0, 0 } },
        { 29, { 100, 0, 0, 50, 0, 0, 1, 0, 94, 0, 2.8f, 1500, 0, 100, -32, 10, 2, 80, 8, 54, 100, 50, 100, 100, 100,
                0, 3500, 50, 6, 6, 90, 0, 8000, 0, 100, 0, -1, 1, 0, 0, 0, 5, 3, 0, 9, 5, 150, 50, 0, 0 } },
        { 37, { 80, 0, 2, 100, 0, 0, 1, 0, 75, 0, 0, 1500, 0, 0, -18, 2, 10, 120, 0, 0, 100, 50, 100, 100, 100,
                0, 3500, 50, 6, 6, 90, 50, 8000, 0, 100, 0, -1, 1, 0, 0, 85, 5, 3, 0, 9, 5, 150, 50, -60, 6 } },
        { 41, { 75, 0, 2, 100, 0, 0, 1, 0, 65, 0, 0, 1500, 0, 0, -18, 2, 10, 120, 0, 0, 100, 50, 100, 100, 100,
                0, 3500, 50, 6, 6, 90, 0, 8000, 0, 130, 0, -1, 1, 0, 0, 0, 6, 3, -50, 7, 5, 150, 50, 0, 0 } },
    };

    for (const auto& row : given)
    {
        const auto values = OxilAudioProcessor::toParameterValues (factoryPresets[row.index].sound);

        for (int i = 0; i < 50; ++i)
        {
            // Slots the presets ignore are skipped, so their entries in the given rows are not
            // compared.
            if (! OxilAudioProcessor::isIgnoredByPresets (i))
            {
                EXPECT_EQ (values[(size_t) i], row.values[(size_t) i]) << factoryPresets[row.index].name << ": " << parameterIDs[i];
            }
        }
    }
}

TEST_F (FactoryPresetTest, FreshInstanceIsTheUnmodifiedFirstPreset)
{
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getCurrentPresetName(), "Soft Focus");
    EXPECT_FALSE (processor.isPresetModified());

    // Row 0 is the parameters' defaults, value for value.
    const auto row0 = OxilAudioProcessor::toParameterValues (factoryPresets[0].sound);
    for (int i = 0; i < 50; ++i)
    {
        if (! OxilAudioProcessor::isIgnoredByPresets (i))
        {
            EXPECT_NEAR (row0[(size_t) i], get (parameterIDs[i]), 1.0e-4f) << parameterIDs[i];
        }
    }
}

TEST_F (FactoryPresetTest, ProgramsAreTheRowsWithClampedIndices)
{
    EXPECT_EQ (processor.getNumPrograms(), 62);
    // Program indices clamp: -5 gives the first name, 100 the last.
    EXPECT_EQ (processor.getProgramName (-5), "Soft Focus");
    EXPECT_EQ (processor.getProgramName (100), "Bar Swell");
    EXPECT_EQ (processor.getProgramName (29), "Parallel Smash");

    // Loading one past the end clamps to row 61.
    processor.loadFactoryPreset (62);
    EXPECT_EQ (processor.getCurrentProgram(), 61);
    EXPECT_EQ (processor.getCurrentPresetName(), "Bar Swell");

    processor.setCurrentProgram (29);
    EXPECT_EQ (processor.getCurrentProgram(), 29);
    // Program 29 applies Parallel Smash's mix 50 and drive 94, the same values as its given row
    // above, and is unmodified straight after loading.
    EXPECT_FLOAT_EQ (get ("mix"), 50.0f);
    EXPECT_FLOAT_EQ (get ("drive"), 94.0f);
    EXPECT_FALSE (processor.isPresetModified());

    processor.setCurrentProgram (-4);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Factory program names do not change when a host renames them.
    processor.changeProgramName (3, "Renamed");
    EXPECT_EQ (processor.getProgramName (3), "Wide Velvet");
}

TEST_F (FactoryPresetTest, LoadSwitchesBypassOffAndKeepsTheIgnoredParameters)
{
    // The excluded parameters get non-default values first, so a load that reset them would show.
    set ("bypass", 1.0f);
    set ("palette", 2.0f);
    set ("gainMatch", 0.0f);
    set ("delta", 1.0f);

    for (int row : { 4, 29, 37, 41, 61 })
    {
        processor.loadFactoryPreset (row);
        EXPECT_EQ (get ("bypass"), 0.0f) << row;
        EXPECT_EQ (get ("palette"), 2.0f) << row;
        EXPECT_EQ (get ("gainMatch"), 0.0f) << row;
        EXPECT_EQ (get ("delta"), 1.0f) << row;

        const auto expected = OxilAudioProcessor::toParameterValues (factoryPresets[row].sound);
        for (int i = 0; i < 50; ++i)
        {
            if (! OxilAudioProcessor::isIgnoredByPresets (i))
            {
                EXPECT_NEAR (get (parameterIDs[i]), expected[(size_t) i], 1.0e-3f) << row << " " << parameterIDs[i];
            }
        }

        // Bypass is switched on again so the next row's load has it to switch off.
        set ("bypass", 1.0f);
    }
}

TEST_F (FactoryPresetTest, ModifiedFollowsTheToleranceAndTheBypassRule)
{
    processor.loadFactoryPreset (21);
    EXPECT_FALSE (processor.isPresetModified());

    // Mix 99.98 is two 0.01 steps below the row's 100, inside the tolerance; 99.97 is three steps
    // and counts as a change.
    set ("mix", 99.98f);
    EXPECT_FALSE (processor.isPresetModified()) << "two grid steps are not a change";
    set ("mix", 99.97f);
    EXPECT_TRUE (processor.isPresetModified());
    set ("mix", 100.0f);
    EXPECT_FALSE (processor.isPresetModified());

    // The ignored parameters never count.
    set ("palette", 1.0f);
    set ("gainMatch", 0.0f);
    set ("delta", 1.0f);
    EXPECT_FALSE (processor.isPresetModified());

    // Bypass counts against a factory preset...
    set ("bypass", 1.0f);
    EXPECT_TRUE (processor.isPresetModified());
    set ("bypass", 0.0f);

    // ...but not against a user preset.
    ASSERT_TRUE (processor.saveUserPreset ("Mine"));
    EXPECT_EQ (processor.getCurrentPresetName(), "Mine");
    set ("bypass", 1.0f);
    EXPECT_FALSE (processor.isPresetModified());
    set ("warmth", 80.0f);
    EXPECT_TRUE (processor.isPresetModified());

    // A factory load ends the user preset.
    processor.loadFactoryPreset (5);
    EXPECT_FALSE (processor.userPresetActive);
    EXPECT_EQ (processor.getCurrentPresetName(), "Analog Lift");
    EXPECT_FALSE (processor.isPresetModified());
}
