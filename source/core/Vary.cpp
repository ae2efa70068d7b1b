/*
 * Nudges a fixed set of parameters by random amounts as one undo step. vary clamps the amount and
 * walks the always-nudged IDs, then the section IDs, each only while its section is active,
 * handing each to varyParameter. Last, it may step the "character" choice. Every draw comes from
 * one Random seeded by the caller, so the same seed and the same starting values give the same
 * result. The host view is refreshed only after the undo step has closed.
 */
#include "PluginProcessor.h"

#include <cmath>
#include <iterator>

namespace
{
    // The parameters "Vary" may nudge, as one table: 16 always nudged, then 7
    // nudged only while their section is active (magnitude above 0.5), so a
    // section that is off is never switched on.
    constexpr const char* varyIDs[] = {
        "warmth", "tone", "drive", "driveFocus", "lowGain", "midGain", "midFreq", "highGain",
        "threshold", "attack", "release", "ottTime", "ottUp", "resFocus", "airFreq", "width",
        "compression", "ott", "resonance", "air", "motionAmount", "lfoDepth", "envDepth"
    };

    constexpr int varyAlwaysCount = 16;
    constexpr int varyIfActiveCount = 7;
    // Keeps the two counts in step with the table: adding an ID without raising a count stops the
    // build.
    static_assert (std::size (varyIDs) == varyAlwaysCount + varyIfActiveCount);

    constexpr const char* const* varyAlwaysIDs = varyIDs;
    // The section IDs are the tail of the same table, starting right after the always-nudged ones.
    constexpr const char* const* varyIfActiveIDs = varyIDs + varyAlwaysCount;

    // "warmth" moves less than the rest: it scales every module at once.
    constexpr float warmthScale = 0.6f;
    constexpr float alwaysScale = 1.0f;
    constexpr float ifActiveScale = 0.8f;
    constexpr float activeThreshold = 0.5f;
}

void OxilAudioProcessor::varyParameter (juce::RangedAudioParameter& parameter, float amount, float scale, juce::Random& random)
{
    const auto current = parameter.getValue();
    const auto r = random.nextFloat();
    // r in [0, 1) becomes a signed offset in [-amount, amount), then scaled. With amount 0.5,
    // scale 0.6 and r 0.25 the offset is -0.15, so a value of 0.1 goes to -0.05 and is clamped to
    // 0.
    const auto nudged = ((2.0f * r - 1.0f) * amount) * scale + current;
    setInsideGesture (parameter, juce::jlimit (0.0f, 1.0f, nudged));
}

void OxilAudioProcessor::vary (float amount, juce::uint32 seed)
{
    // The seed is widened through an unsigned type so a high bit never sign-extends into a
    // negative 64-bit seed.
    juce::Random random ((juce::int64) (juce::uint64) seed);

    beginUndoStep ("Vary");

    // A NaN would pass through jlimit unchanged and reach every nudge, so it counts as no
    // variation.
    amount = std::isnan (amount) ? 0.0f : juce::jlimit (0.0f, 1.0f, amount);

    for (int i = 0; i < varyAlwaysCount; ++i)
    {
        const juce::String id (varyAlwaysIDs[i]);

        if (auto* parameter = parameters.getParameter (id))
            varyParameter (*parameter, amount, id == "warmth" ? warmthScale : alwaysScale, random);
    }

    for (int i = 0; i < varyIfActiveCount; ++i)
    {
        const auto* raw = parameters.getRawParameterValue (varyIfActiveIDs[i]);

        // The negated comparison also skips a NaN value. The test reads the raw parameter value,
        // not its 0..1 form.
        if (raw == nullptr || ! (std::abs (raw->load()) > activeThreshold))
            continue;

        if (auto* parameter = parameters.getParameter (varyIfActiveIDs[i]))
            varyParameter (*parameter, amount, ifActiveScale, random);
    }

    // The choice changes with probability amount: never at 0, and always at 1 because nextFloat
    // stays below 1.
    if (random.nextFloat() < amount)
    {
        if (auto* character = parameters.getParameter ("character"))
        {
            const auto current = (int) character->convertFrom0to1 (character->getValue());
            // Adding 1 or 2 modulo 3 lands on one of the two other choices: from 1 the result is 2
            // or 0.
            const auto next = (current + random.nextInt (2) + 1) % 3;
            setInsideGesture (*character, character->convertTo0to1 ((float) next));
        }
    }

    endUndoStep();
    hostViewRefresh.afterValuesChanged();
}
