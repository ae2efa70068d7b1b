/*
 * Checks the parameter tables against parameterIDs and the choice codes. parameterIDs must have
 * parameterCount distinct entries. Each row of parameterSpecs and modulationParameterSpecs must
 * carry the ID at its table offset plus its row, and must have a sane range. Choice rows'
 * '|'-separated lists must match the enum counts and codeOf values, lfoRateBeats must hold the
 * expected beat lengths in both precisions, and findParameterIndex must invert parameterIDs.
 */
#include "ChoiceCodes.h"
#include "ParameterTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
// Splits on '|' and keeps empty items, so "a||b" gives three items with an empty middle one, and a
// trailing '|' gives an empty last item. Those empty items are what the non-empty check below
// catches.
std::vector<std::string> splitChoices (const char* text)
{
    std::vector<std::string> items;
    std::string current;
    for (const char* c = text; *c != '\0'; ++c)
    {
        if (*c == '|')
        {
            items.push_back (current);
            current.clear();
        }
        else
        {
            current += *c;
        }
    }
    items.push_back (current);
    return items;
}

// Units a numeric row may use; choice rows must have an empty unit instead.
const std::set<std::string> allowedUnits { "%", "dB", "Hz", ":1", "ms" };

// Checks shared by the rows of both tables.
void expectSaneFloatFields (const ParameterSpec& row, int hostIndex)
{
    SCOPED_TRACE (std::string ("row ") + row.id);
    ASSERT_NE (row.id, nullptr);
    ASSERT_NE (row.name, nullptr);
    ASSERT_NE (row.unit, nullptr);
    EXPECT_STREQ (row.id, parameterIDs[hostIndex]);
    EXPECT_GT (std::string (row.name).size(), 0u);
    EXPECT_LT (row.minValue, row.maxValue);
    EXPECT_GE (row.defaultValue, row.minValue);
    EXPECT_LE (row.defaultValue, row.maxValue);
    // Skew must lie in (0, 1].
    EXPECT_GT (row.skew, 0.0f);
    EXPECT_LE (row.skew, 1.0f);
    EXPECT_GE (row.group, 0);
    EXPECT_LT (row.group, moduleGroupCount);
}
} // namespace

TEST (ParameterTables, TablesAgreeWithTheIdOrderAndWithThemselves)
{
    std::set<std::string> ids;
    for (const char* id : parameterIDs)
    {
        ASSERT_NE (id, nullptr);
        EXPECT_TRUE (ids.insert (id).second) << "duplicate ID " << id;
    }
    // A set size equal to parameterCount, together with the insert check above, means every ID is
    // distinct.
    EXPECT_EQ (ids.size(), static_cast<size_t> (parameterCount));

    for (int row = 0; row < parameterSpecCount; ++row)
    {
        const auto& spec = parameterSpecs[row];
        expectSaneFloatFields (spec, firstParameterSpecIndex + row);
        EXPECT_EQ (allowedUnits.count (spec.unit), 1u) << spec.id << " unit " << spec.unit;
        EXPECT_NE (spec.group, codeOf (ModuleGroup::Mod)) << spec.id;
    }

    for (int row = 0; row < modulationParameterSpecCount; ++row)
    {
        const auto& spec = modulationParameterSpecs[row];
        expectSaneFloatFields (spec, firstModulationParameterIndex + row);
        SCOPED_TRACE (spec.id);

        if (spec.choices == nullptr)
        {
            EXPECT_EQ (allowedUnits.count (spec.unit), 1u) << "unit " << spec.unit;
            continue;
        }

        // A choice row's range and default are codes into its item list.
        const auto items = splitChoices (spec.choices);
        // Codes run from 0 to maxValue, so a list of eight items needs a maxValue of 7.
        EXPECT_EQ (static_cast<float> (items.size()), spec.maxValue + 1.0f);
        for (const auto& item : items)
            EXPECT_FALSE (item.empty());
        EXPECT_EQ (spec.minValue, 0.0f);
        EXPECT_EQ (spec.skew, 1.0f);
        EXPECT_STREQ (spec.unit, "");
        // The default must be a whole code.
        EXPECT_EQ (spec.defaultValue, std::trunc (spec.defaultValue));
    }

    // The eleven written-out parameters sit outside both table ranges.
    for (const char* id : { "warmth", "tone", "character", "mix", "output", "bypass", "motion",
                            "palette", "safety", "gainMatch", "delta" })
    {
        const int index = findParameterIndex (id);
        ASSERT_GE (index, 0) << id;
        // Allowed either before the first table or in the gap between the end of parameterSpecs
        // and the start of the modulation table.
        EXPECT_TRUE (index < firstParameterSpecIndex
                     || (index >= firstParameterSpecIndex + parameterSpecCount && index < firstModulationParameterIndex))
            << id;
    }
}

TEST (ParameterTables, ChoiceListsMatchTheChoiceCodes)
{
    const auto row = [] (const char* id) -> const ModulationParameterSpec& {
        // Converts the global parameter index into a row of modulationParameterSpecs.
        const int index = findParameterIndex (id) - firstModulationParameterIndex;
        EXPECT_GE (index, 0) << id;
        return modulationParameterSpecs[index];
    };

    const auto shapes = splitChoices (row ("lfoShape").choices);
    const auto rates = splitChoices (row ("lfoRate").choices);
    const auto lfoTargets = splitChoices (row ("lfoTarget").choices);
    const auto envTargets = splitChoices (row ("envTarget").choices);

    ASSERT_EQ (static_cast<int> (shapes.size()), lfoShapeCount);
    ASSERT_EQ (static_cast<int> (rates.size()), lfoRateCount);
    ASSERT_EQ (static_cast<int> (lfoTargets.size()), modulationTargetCount);
    EXPECT_EQ (shapes[codeOf (LfoShape::SawUp)], "Saw Up");
    EXPECT_EQ (shapes[codeOf (LfoShape::Pump)], "Pump");
    EXPECT_EQ (shapes[codeOf (LfoShape::Random)], "Random");
    EXPECT_EQ (rates[codeOf (LfoRate::Quarter)], "1/4");
    EXPECT_EQ (rates[codeOf (LfoRate::OneBar)], "1 Bar");
    EXPECT_EQ (lfoTargets[codeOf (ModulationTarget::Oxil)], "Oxil");
    EXPECT_EQ (lfoTargets[codeOf (ModulationTarget::DeResonate)], "De-Resonate");
    EXPECT_EQ (lfoTargets[codeOf (ModulationTarget::Volume)], "Volume");

    // One target list, two defaults.
    EXPECT_EQ (lfoTargets, envTargets);
    EXPECT_EQ (row ("lfoTarget").defaultValue, static_cast<float> (codeOf (ModulationTarget::Volume)));
    EXPECT_EQ (row ("envTarget").defaultValue, static_cast<float> (codeOf (ModulationTarget::Oxil)));
    EXPECT_EQ (row ("lfoShape").defaultValue, static_cast<float> (codeOf (LfoShape::Pump)));
    EXPECT_EQ (row ("lfoRate").defaultValue, static_cast<float> (codeOf (LfoRate::Quarter)));

    // "driveFocus" sits in the modulation table but belongs to the Drive cards.
    EXPECT_EQ (row ("driveFocus").group, codeOf (ModuleGroup::Drive));
    EXPECT_EQ (row ("driveFocus").choices, nullptr);

    EXPECT_STREQ (characterNames[codeOf (Character::Haze)], "Haze");
    EXPECT_STREQ (paletteNames[codeOf (Palette::Smoke)], "Smoke");
    EXPECT_STREQ (moduleGroupNames[codeOf (ModuleGroup::Clarity)], "Clarity");
}

TEST (ParameterTables, LfoRateBeatsAreQuarterNotesInBothPrecisions)
{
    const double expected[] = { 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0 };
    for (int code = 0; code < lfoRateCount; ++code)
    {
        EXPECT_EQ (lfoRateBeats<double>[code], expected[code]) << code;
        // The float table must equal the double values cast to float; every expected value is a
        // power of two, so it is exact in float.
        EXPECT_EQ (lfoRateBeats<float>[code], static_cast<float> (expected[code])) << code;
    }
}

TEST (ParameterTables, FindParameterIndexAnswersEveryIdAndRejectsOthers)
{
    for (int index = 0; index < parameterCount; ++index)
        EXPECT_EQ (findParameterIndex (parameterIDs[index]), index);

    // Unknown names, the empty string and null all give -1.
    EXPECT_EQ (findParameterIndex ("Drive"), -1);
    EXPECT_EQ (findParameterIndex (""), -1);
    EXPECT_EQ (findParameterIndex (nullptr), -1);
}
