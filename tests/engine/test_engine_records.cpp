/*
 * Checks EngineRecords against the host parameter tables and the display ring. Static asserts
 * require EngineParameters and BlockMeters to be trivially copyable, the parameter record to be an
 * aggregate and the display atomics to be lock-free. At run time, memberByIndex and
 * parameterDefault pair each host parameter index with its record member and its default, so the
 * default record can be compared one parameter at a time. parameterSpecFields is checked against
 * both the record layout and that mapping, and MeterScopeData and the scope ring are checked
 * through writeScopePair and newestScopeIndex.
 */
#include "EngineRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>

static_assert (std::is_trivially_copyable_v<EngineParameters>, "records are copied by value");
static_assert (std::is_aggregate_v<EngineParameters>, "factory presets are written as constant rows");
static_assert (std::is_trivially_copyable_v<BlockMeters>);
// The exact sizes matter below: spec offsets are counted in 4-byte floats, and a double holds
// every 32-bit int and float exactly, so widening in memberByIndex loses nothing.
static_assert (sizeof (int) == 4 && sizeof (float) == 4 && sizeof (double) == 8);
static_assert (std::atomic<float>::is_always_lock_free, "display values must be plain stores on the audio thread");
static_assert (std::atomic<std::uint32_t>::is_always_lock_free);

namespace
{
// Every record member by host parameter index, widened to double so float,
// int and bool members compare alike. "palette" has no member.
double memberByIndex (const EngineParameters& p, int index)
{
    // Building a std::string makes each == below a text comparison.
    const std::string id = parameterIDs[index];
    if (id == "warmth") return p.warmth;
    if (id == "tone") return p.tone;
    if (id == "character") return p.character;
    if (id == "mix") return p.mix;
    if (id == "output") return p.output;
    // bool members widen to 0 or 1, matching the 0/1 defaults written for switches.
    if (id == "bypass") return p.bypass;
    if (id == "motion") return p.motion;
    if (id == "drive") return p.drive;
    if (id == "lowGain") return p.lowGain;
    if (id == "midGain") return p.midGain;
    if (id == "midFreq") return p.midFreq;
    if (id == "highGain") return p.highGain;
    if (id == "compression") return p.compression;
    if (id == "threshold") return p.threshold;
    if (id == "ratio") return p.ratio;
    if (id == "attack") return p.attack;
    if (id == "release") return p.release;
    if (id == "makeup") return p.makeup;
    if (id == "ott") return p.ott;
    if (id == "ottTime") return p.ottTime;
    if (id == "ottUp") return p.ottUp;
    if (id == "ottLow") return p.ottLow;
    if (id == "ottMid") return p.ottMid;
    if (id == "ottHigh") return p.ottHigh;
    if (id == "resonance") return p.resonance;
    if (id == "resFocus") return p.resFocus;
    if (id == "resSensitivity") return p.resSensitivity;
    if (id == "resMaxCut") return p.resMaxCut;
    if (id == "resAttack") return p.resAttack;
    if (id == "resRelease") return p.resRelease;
    if (id == "air") return p.air;
    if (id == "airFreq") return p.airFreq;
    if (id == "motionAmount") return p.motionAmount;
    if (id == "width") return p.width;
    if (id == "noise") return p.noise;
    if (id == "ceiling") return p.ceiling;
    if (id == "safety") return p.safety;
    if (id == "gainMatch") return p.gainMatch;
    if (id == "delta") return p.delta;
    if (id == "driveFocus") return p.driveFocus;
    if (id == "lfoShape") return p.lfoShape;
    if (id == "lfoRate") return p.lfoRate;
    if (id == "lfoDepth") return p.lfoDepth;
    if (id == "lfoTarget") return p.lfoTarget;
    if (id == "envAttack") return p.envAttack;
    if (id == "envRelease") return p.envRelease;
    if (id == "envSensitivity") return p.envSensitivity;
    if (id == "envDepth") return p.envDepth;
    if (id == "envTarget") return p.envTarget;
    // An unknown id fails the test and returns NaN, which equals nothing, so the caller's
    // comparison fails as well.
    ADD_FAILURE() << "no member for " << id;
    return std::numeric_limits<double>::quiet_NaN();
}

// Defaults of the eleven parameters the layout writes out by hand (switches as 0/1).
double writtenOutDefault (const std::string& id)
{
    if (id == "warmth") return 35.0;
    if (id == "tone") return 0.0;
    // The character default is compared as the code it is stored under.
    if (id == "character") return codeOf (Character::Velvet);
    if (id == "mix") return 100.0;
    if (id == "output") return 0.0;
    if (id == "bypass") return 0.0;
    if (id == "motion") return 1.0;
    if (id == "safety") return 1.0;
    if (id == "gainMatch") return 1.0;
    if (id == "delta") return 0.0;
    ADD_FAILURE() << "no written-out default for " << id;
    return std::numeric_limits<double>::quiet_NaN();
}

double parameterDefault (int index)
{
    // Modulation indices are checked first, then the spec rows, and any other index falls back to
    // the hand-written defaults; for example, firstParameterSpecIndex + 2 reads
    // parameterSpecs[2].defaultValue.
    if (index >= firstModulationParameterIndex)
        return modulationParameterSpecs[index - firstModulationParameterIndex].defaultValue;
    if (index >= firstParameterSpecIndex && index < firstParameterSpecIndex + parameterSpecCount)
        return parameterSpecs[index - firstParameterSpecIndex].defaultValue;
    return writtenOutDefault (parameterIDs[index]);
}
} // namespace

TEST (EngineRecords, DefaultRecordIsTheDefaultSound)
{
    const EngineParameters defaults;

    for (int index = 0; index < parameterCount; ++index)
    {
        const std::string id = parameterIDs[index];
        // palette has no record member, and gainMatch is expected to differ from its host default,
        // which is checked separately below.
        if (id == "palette" || id == "gainMatch")
            continue;
        EXPECT_EQ (memberByIndex (defaults, index), parameterDefault (index)) << id;
    }

    // The record plays without gain match although a fresh instance has it on.
    EXPECT_FALSE (defaults.gainMatch);
    EXPECT_EQ (parameterDefault (findParameterIndex ("gainMatch")), 1.0);

    // These fields have no case in memberByIndex, so they are checked directly.
    EXPECT_EQ (defaults.bpm, 120.0);
    EXPECT_EQ (defaults.ppqPosition, -1.0);
    EXPECT_FALSE (defaults.isPlaying);
}

TEST (EngineRecords, SpecFieldsNameTheRowsMembersAsConsecutiveFloats)
{
    EngineParameters p;
    // Offsets are measured from drive, the member that the first spec row must name.
    const auto* base = reinterpret_cast<const std::byte*> (&p.drive);

    for (int row = 0; row < parameterSpecCount; ++row)
    {
        SCOPED_TRACE (parameterSpecs[row].id);
        const auto* member = reinterpret_cast<const std::byte*> (&(p.*parameterSpecFields[row]));
        // Row r must sit r floats after drive, e.g. row 3 at 12 bytes, so the spec rows cover
        // consecutive float members.
        EXPECT_EQ (member - base, static_cast<std::ptrdiff_t> (row * sizeof (float)));

        // Writing through the field must land in the member named like the row.
        p.*parameterSpecFields[row] = 1000.0f + static_cast<float> (row);
        EXPECT_EQ (memberByIndex (p, firstParameterSpecIndex + row), 1000.0 + row);
    }
}

TEST (EngineRecords, MeterScopeStartsAtItsRestingValues)
{
    MeterScopeData scope;
    EXPECT_EQ (scope.compressorLevelDb.load(), -100.0f);
    EXPECT_EQ (scope.focusGain.load(), 1.0f);
    EXPECT_EQ (scope.compressorReductionDb.load(), 0.0f);
    EXPECT_EQ (scope.volumeModulationDb.load(), 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (scope.bandLevelDb[i].load() + scope.bandGainDb[i].load(), 0.0f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (scope.notchCutDb[i].load() + scope.notchFrequency[i].load(), 0.0f);
    // ASSERT stops at the first non-zero slot rather than reporting every one of the scopeRingSize
    // slots.
    for (int i = 0; i < scopeRingSize; ++i)
        ASSERT_EQ (scope.scopeLeft[i].load() + scope.scopeRight[i].load(), 0.0f) << i;
    EXPECT_EQ (scope.scopeWriteCount.load(), 0u);

    const BlockMeters meters;
    EXPECT_EQ (meters.inputPeak + meters.outputPeak + meters.gainReductionDb
                   + meters.resonanceCutDb + meters.loudnessImpactDb + meters.gainMatchDb,
               0.0f);
}

TEST (EngineRecords, ScopeRingWrapsAndKeepsNewestPairAtCountMinusOne)
{
    MeterScopeData scope;
    // Write n goes to slot n - 1 masked to the ring, which has 1024 slots as these expectations
    // show: pair 1025 overwrites slot 0 while pair 2 survives in slot 1.
    for (int pair = 1; pair <= 1025; ++pair)
        writeScopePair (scope, static_cast<float> (pair), -static_cast<float> (pair));

    EXPECT_EQ (scope.scopeWriteCount.load(), 1025u);
    EXPECT_EQ (scope.scopeLeft[0].load(), 1025.0f);
    EXPECT_EQ (scope.scopeRight[0].load(), -1025.0f);
    EXPECT_EQ (scope.scopeLeft[1].load(), 2.0f); // the oldest pair still held
    // newestScopeIndex is the count minus one, masked: 1024 & 1023 = 0.
    EXPECT_EQ (newestScopeIndex (scope), 0u);

    // Non-finite output is stored as silence.
    writeScopePair (scope, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
    EXPECT_EQ (scope.scopeLeft[1].load(), 0.0f);
    EXPECT_EQ (scope.scopeRight[1].load(), 0.0f);

    // The 32-bit count may wrap; indices stay masked.
    scope.scopeWriteCount.store (0xffffffffu);
    writeScopePair (scope, 0.5f, 0.25f);
    EXPECT_EQ (scope.scopeWriteCount.load(), 0u);
    EXPECT_EQ (scope.scopeLeft[1023].load(), 0.5f);
    EXPECT_EQ (newestScopeIndex (scope), 1023u);
}
