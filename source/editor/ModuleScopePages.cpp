#include "ModuleScope.h"

// The pages draw nothing yet: the frame around them is the whole picture for now.

void ModuleScope::drawDrivePage (juce::Graphics&, juce::Rectangle<float>, juce::Colour) {}
void ModuleScope::drawCompPage (juce::Graphics&, juce::Rectangle<float>, juce::Colour) {}
void ModuleScope::drawMultibandPage (juce::Graphics&, juce::Rectangle<float>) {}
void ModuleScope::drawClarityPage (juce::Graphics&, juce::Rectangle<float>, juce::Colour) {}
void ModuleScope::drawStereoPage (juce::Graphics&, juce::Rectangle<float>, juce::Colour) {}
void ModuleScope::drawModPage (juce::Graphics&, juce::Rectangle<float>, juce::Colour) {}
