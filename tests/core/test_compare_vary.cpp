// Compare slots A/B and the "Vary" randomiser.

#include "PresetTestSupport.h"

#include <set>

namespace
{
    // Adds helpers for the four parameters that compare swaps leave in place, and a normalised
    // snapshot for measuring Vary's moves.
    class CompareVaryTest : public PresetProcessorTest
    {
    protected:
        // Each value goes through set(), so every change is one editor-style gesture on the plain
        // scale.
        void setExcluded (float bypass, float palette, float gainMatch, float delta)
        {
            set ("bypass", bypass);
            set ("palette", palette);
            set ("gainMatch", gainMatch);
            set ("delta", delta);
        }

        void expectExcluded (float bypass, float palette, float gainMatch, float delta)
        {
            EXPECT_EQ (get ("bypass"), bypass);
            EXPECT_EQ (get ("palette"), palette);
            EXPECT_EQ (get ("gainMatch"), gainMatch);
            EXPECT_EQ (get ("delta"), delta);
        }

        // getValue() is each parameter's 0..1 position, so a move here is a fraction of its range,
        // the same scale as the Vary amount.
        std::array<float, 50> normalisedValues()
        {
            std::array<float, 50> result {};
            for (int i = 0; i < 50; ++i)
                result[(size_t) i] = parameter (parameterIDs[i]).getValue();
            return result;
        }
    };

    // Parameters the bound test lets Vary move whatever the section state, each by at most the
    // amount of its range (warmth by 0.6 of it).
    const std::set<juce::String> varyAlways { "warmth", "tone", "drive", "driveFocus", "lowGain", "midGain", "midFreq",
                                              "highGain", "threshold", "attack", "release", "ottTime", "ottUp",
                                              "resFocus", "airFreq", "width" };
    const std::set<juce::String> varyIfActive { "compression", "ott", "resonance", "air", "motionAmount", "lfoDepth", "envDepth" };
}

TEST_F (CompareVaryTest, ToggleSwapsTwoSoundsAndLeavesTheRestAlone)
{
    processor.loadFactoryPreset (7);
    const auto a = values();

    // The first toggle switches to slot B without changing any value; the edits that follow then
    // make up B.
    processor.toggleCompareSlot();
    EXPECT_EQ (processor.abActive, 1);
    expectSameValues (values(), a, "the first toggle changes nothing");

    set ("warmth", 88.0f);
    set ("character", 2.0f);
    set ("ott", 40.0f);
    const auto b = values();

    processor.toggleCompareSlot();
    EXPECT_EQ (processor.abActive, 0);
    expectSameValues (values(), a, "back to A");

    processor.toggleCompareSlot();
    EXPECT_EQ (processor.abActive, 1);
    expectSameValues (values(), b, "back to B");

    // Neither the preset bookkeeping nor the four excluded parameters move.
    EXPECT_EQ (processor.getCurrentProgram(), 7);
    EXPECT_EQ (processor.getCurrentPresetName(), "Golden Presence");
    EXPECT_TRUE (processor.isPresetModified());

    // The excluded parameters get new values before each toggle and must keep them across the
    // swap.
    setExcluded (1.0f, 2.0f, 0.0f, 1.0f);
    processor.toggleCompareSlot();
    expectExcluded (1.0f, 2.0f, 0.0f, 1.0f);
    setExcluded (0.0f, 1.0f, 1.0f, 0.0f);
    processor.toggleCompareSlot();
    expectExcluded (0.0f, 1.0f, 1.0f, 0.0f);
    // Indices 5, 7, 38 and 39 are bypass, palette, gainMatch and delta, so B is expected with the
    // values setExcluded just gave them.
    expectSameValues (values(), [&] { auto v = b; v[5] = 0; v[7] = 1; v[38] = 1; v[39] = 0; return v; }(), "B again");
}

TEST_F (CompareVaryTest, CopyMakesBothSlotsTheLiveSound)
{
    processor.toggleCompareSlot();
    set ("warmth", 70.0f);
    processor.toggleCompareSlot();
    ASSERT_EQ (processor.abActive, 0);

    set ("drive", 12.0f);
    // Copy puts the live sound, drive 12 included, into the other slot too, so toggling either way
    // then changes nothing.
    processor.copyCompareSlot();
    EXPECT_EQ (processor.abActive, 0) << "copy keeps the active slot";

    const auto live = values();
    processor.toggleCompareSlot();
    expectSameValues (values(), live, "toggle after copy");
    processor.toggleCompareSlot();
    expectSameValues (values(), live, "and back");
}

TEST_F (CompareVaryTest, VaryWithAmountZeroChangesNothing)
{
    set ("compression", 40.0f);
    set ("lfoDepth", -60.0f);
    const auto before = values();

    for (juce::uint32 seed : { 0u, 1u, 12345u, 0xFFFFFFFFu })
    {
        processor.vary (0.0f, seed);
        expectSameValues (values(), before, "amount 0", 0.0f);
    }

    processor.vary (-3.0f, 9u);
    expectSameValues (values(), before, "negative amount", 0.0f);
}

TEST_F (CompareVaryTest, VaryStaysWithinTheAmountAndNeverWakesASection)
{
    // Sections off except the LFO (a negative depth counts as active) and a
    // wow amount exactly at the 0.5 threshold, which does not.
    set ("compression", 0.0f);
    set ("ott", 0.0f);
    set ("resonance", 0.0f);
    set ("air", 0.0f);
    set ("motionAmount", 0.5f);
    set ("envDepth", 0.0f);
    set ("lfoDepth", -60.0f);

    constexpr float amount = 0.12f;
    bool lfoDepthMoved = false;

    for (juce::uint32 seed = 1; seed <= 40; ++seed)
    {
        const auto before = normalisedValues();
        const auto beforePlain = values();
        processor.vary (amount, seed);
        const auto after = normalisedValues();

        for (int i = 0; i < 50; ++i)
        {
            const juce::String id (parameterIDs[i]);
            const auto move = std::abs (after[(size_t) i] - before[(size_t) i]);

            if (varyAlways.count (id) == 1)
            {
                // With amount 0.12 the bound is 0.121 of the range, and 0.073 for warmth.
                EXPECT_LE (move, amount * (id == "warmth" ? 0.6f : 1.0f) + 1.0e-3f) << id;
            }
            else if (id == "lfoDepth")
            {
                // lfoDepth is active through its negative depth, so it may move, by at most 0.8 ×
                // 0.12 + 0.001 = 0.097 of its range.
                EXPECT_LE (move, amount * 0.8f + 1.0e-3f) << id;
            }
            else if (id != "character")
            {
                // Every other parameter, the inactive sections included, must keep its plain value
                // exactly; character is left unchecked.
                EXPECT_EQ (values()[(size_t) i], beforePlain[(size_t) i]) << id << " seed " << seed;
            }
        }

        // Index 43 is lfoDepth; the bound alone would pass if it never moved, so some seed must
        // move it.
        lfoDepthMoved = lfoDepthMoved || after[43] != before[43];
    }

    EXPECT_TRUE (lfoDepthMoved) << "an active section is varied";
}

TEST_F (CompareVaryTest, VaryIsRepeatableAndRespectsTheRangeEnds)
{
    set ("width", 150.0f);
    set ("tone", -100.0f);
    set ("air", 60.0f);

    OxilAudioProcessor twin;
    // Only these three differ from a fresh instance, so copying their normalised values gives the
    // twin the same state.
    for (const char* id : { "width", "tone", "air" })
    {
        auto* p = twin.parameters.getParameter (id);
        p->setValueNotifyingHost (parameter (id).getValue());
    }

    for (juce::uint32 seed : { 3u, 99u, 4000000000u })
    {
        processor.vary (1.0f, seed);
        twin.vary (1.0f, seed);

        // Same seed, amount and starting state must give bit-identical plain values.
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ (get (parameterIDs[i]), twin.parameters.getRawParameterValue (parameterIDs[i])->load()) << parameterIDs[i];

        // Width starts at 150 and tone at -100; at full amount the variation must not carry them
        // past those values.
        EXPECT_LE (get ("width"), 150.0f);
        EXPECT_GE (get ("tone"), -100.0f);
    }
}

TEST_F (CompareVaryTest, VaryAtFullAmountAlwaysMovesCharacter)
{
    for (juce::uint32 seed = 0; seed < 20; ++seed)
    {
        const auto before = get ("character");
        processor.vary (1.0f, seed);
        EXPECT_NE (get ("character"), before) << seed;
        // A large Vary between rounds changes character's starting value, so each round starts
        // from a different state.
        processor.vary (5.0f, seed + 100);
    }
}
