#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// A sound tree ("OXIL_SOUND") holds the plain values of the 46 parameters that
// make up a sound: every host parameter except "bypass", "palette",
// "gainMatch" and "delta". Compare slots, user preset files and the host
// state carry sounds in this form.

inline constexpr const char* soundTreeType = "OXIL_SOUND";

inline constexpr int soundParameterCount = 46;

// True for the host indices a sound tree holds.
constexpr bool isSoundParameterIndex (int index) noexcept
{
    return index != 5 && index != 7 && index != 38 && index != 39;
}

// The plain value a stored entry gives a parameter: a finite number within
// float range, clamped in double precision to the parameter's range before it
// is narrowed. Empty for a value that is not finite or too large for a float.
std::optional<float> storedValueInRange (double stored, const juce::RangedAudioParameter& parameter);

// The parameter's plain value once set to this plain value: clamped, snapped to
// its grid and rounded the way the parameter itself stores it.
float valueAsParameterHoldsIt (const juce::RangedAudioParameter& parameter, float plainValue);

// The parameter's default in plain units.
float plainDefault (const juce::RangedAudioParameter& parameter);
