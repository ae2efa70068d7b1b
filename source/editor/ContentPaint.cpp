#include "PluginEditor.h"

#include "Palette.h"

using Content = OxilAudioProcessorEditor::Content;

void Content::paint (juce::Graphics& g)
{
    g.fillAll (ink);
}

void Content::drawMeterRow (juce::Graphics&, float, float, float, float, const juce::String&)
{
}
