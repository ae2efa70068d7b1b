#include "PluginEditor.h"

#include "PanelPainter.h"
#include "ParameterReaders.h"

using Content = OxilAudioProcessorEditor::Content;

void Content::paint (juce::Graphics& g)
{
    auto raw = [this] (const char* id) { return parameterValue (processor, id, 0.0f); };
    auto load = [] (const std::atomic<float>& value) { return value.load (std::memory_order_relaxed); };

    PanelPaintInput input;
    input.bounds = getLocalBounds().toFloat();
    input.textScale = look.textScale;
    input.warmthKnob = warmthSlider.getValue();
    input.mixKnob = mixSlider.getValue();
    input.outputKnob = outputSlider.getValue();
    input.motionTime = motionTime;
    input.advancedView = advancedView;
    input.selectedGroup = selectedGroup;
    input.smoothedImpact = smoothedImpact;
    input.impactArea = impactArea;
    input.impactFontHeight = impactFontHeight;
    input.inputPeakHold = inputPeakHold;
    input.outputPeakHold = outputPeakHold;
    input.logo = &logo;
    input.grain = &grain;
    input.rawPalette = raw ("palette");
    input.rawCharacter = raw ("character");
    input.rawBypass = raw ("bypass");
    input.rawLfoDepth = raw ("lfoDepth");
    input.rawEnvDepth = raw ("envDepth");
    input.inputPeak = load (processor.inputPeak);
    input.outputPeak = load (processor.outputPeak);
    input.meters = &processor.meterScope;
    input.images = &paintImages;

    paintPanel (g, input);
}

void Content::drawMeterRow (juce::Graphics& g, float x, float y, float level, float peakHold, const juce::String& label)
{
    ::drawMeterRow (g, x, y, level, peakHold, label);
}
