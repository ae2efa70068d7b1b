#pragma once

#include <juce_core/juce_core.h>

// The longest number a typed text starts with: an optional sign, digits with at most one point
// (at least one digit), then an exponent only when it is complete (e or E, an optional sign, at
// least one digit). Whatever follows is left out, so "-12-3" gives "-12" and "2.5e-" gives "2.5".
// Empty when the text does not start with a number; white space is not skipped.
juce::String leadingNumber (const juce::String& text);
