#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// JUCE's three parameter kinds, made safe against what a host may send:
// - setValue ignores a value that is not finite, so the parameter stays where
//   it was and the saved state never holds "nan" or "inf";
// - getValueForText reads numbers without JUCE's text parser (whose exponent
//   arithmetic overflows on text such as "1e99999999999"), and text that does
//   not read as a finite number gives the current value.
// Finite values and valid text behave exactly as in JUCE.

class FiniteFloatParameter : public juce::AudioParameterFloat
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;

private:
    void setValue (float newValue) override;
    float getValueForText (const juce::String& text) const override;
};

class FiniteChoiceParameter : public juce::AudioParameterChoice
{
public:
    using juce::AudioParameterChoice::AudioParameterChoice;

private:
    void setValue (float newValue) override;
    float getValueForText (const juce::String& text) const override;
};

class FiniteBoolParameter : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

private:
    void setValue (float newValue) override;
    float getValueForText (const juce::String& text) const override;
};
