#include "FiniteParameters.h"

#include "SoundTree.h"
#include "UserPresetFiles.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

namespace
{
    // JUCE keeps each parameter's value in a private member and makes setValue a
    // private override, so a subclass can neither call JUCE's setValue after its
    // check nor store the value itself. An explicit template instantiation may name
    // private members (access is not checked there); MemberAccess uses that to hand
    // out a pointer to the member, reached through memberPointer (Tag).
    template <typename Tag, typename Tag::Member member>
    struct MemberAccess
    {
        friend typename Tag::Member memberPointer (Tag) { return member; }
    };

    struct FloatValue  { using Member = std::atomic<float> juce::AudioParameterFloat::*; };
    struct ChoiceValue { using Member = std::atomic<float> juce::AudioParameterChoice::*; };
    struct BoolValue   { using Member = std::atomic<float> juce::AudioParameterBool::*; };

    FloatValue::Member memberPointer (FloatValue);
    ChoiceValue::Member memberPointer (ChoiceValue);
    BoolValue::Member memberPointer (BoolValue);

    template struct MemberAccess<FloatValue, &juce::AudioParameterFloat::value>;
    template struct MemberAccess<ChoiceValue, &juce::AudioParameterChoice::value>;
    template struct MemberAccess<BoolValue, &juce::AudioParameterBool::value>;

    // The number a host's text begins with ("3.5 dB" reads as 3.5, as in JUCE),
    // read by the checked number reader. Empty unless it is finite and a float
    // can hold it.
    std::optional<double> leadingNumber (const juce::String& text)
    {
        const auto number = parseStoredNumber (text.trimStart().initialSectionContainingOnly ("+-.0123456789eE"));

        if (! number.has_value() || ! std::isfinite (*number)
            || std::abs (*number) > (double) std::numeric_limits<float>::max())
            return std::nullopt;

        return number;
    }

    // The typed classes make getValue private; through the base it is public.
    float currentValue (const juce::AudioProcessorParameter& parameter)
    {
        return parameter.getValue();
    }
}

//==============================================================================
// The stores below are JUCE's own setValue bodies, after the check.

void FiniteFloatParameter::setValue (float newValue)
{
    if (! std::isfinite (newValue))
        return;

    this->*memberPointer (FloatValue {}) = convertFrom0to1 (newValue);
    valueChanged (get());
}

float FiniteFloatParameter::getValueForText (const juce::String& text) const
{
    if (const auto number = leadingNumber (text))
        if (const auto plain = storedValueInRange (*number, *this))
            return convertTo0to1 (*plain);

    return currentValue (*this);
}

//==============================================================================
void FiniteChoiceParameter::setValue (float newValue)
{
    if (! std::isfinite (newValue))
        return;

    this->*memberPointer (ChoiceValue {}) = convertFrom0to1 (newValue);
    valueChanged (getIndex());
}

float FiniteChoiceParameter::getValueForText (const juce::String& text) const
{
    const auto index = choices.indexOf (text);
    return index >= 0 ? convertTo0to1 ((float) index) : currentValue (*this);
}

//==============================================================================
void FiniteBoolParameter::setValue (float newValue)
{
    if (! std::isfinite (newValue))
        return;

    this->*memberPointer (BoolValue {}) = newValue;
    valueChanged (get());
}

float FiniteBoolParameter::getValueForText (const juce::String& text) const
{
    // JUCE's words first, then a whole number other than 0 for on.
    const auto lower = text.toLowerCase();

    if (lower == TRANS ("on") || lower == TRANS ("yes") || lower == TRANS ("true"))
        return 1.0f;

    if (lower == TRANS ("off") || lower == TRANS ("no") || lower == TRANS ("false"))
        return 0.0f;

    if (const auto number = leadingNumber (text))
        return std::trunc (*number) != 0.0 ? 1.0f : 0.0f;

    return currentValue (*this);
}
