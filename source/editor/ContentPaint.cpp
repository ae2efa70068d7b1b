/*
 * Gathers everything the panel paints into one PanelPaintInput record: panel fields, slider
 * values, raw parameter values and processor meter levels. paint hands that record to paintPanel.
 * Missing parameters read as 0.
 */
#include "ContentPaint.h"

#include "ParameterReaders.h"

using Content = OxilAudioProcessorEditor::Content;

PanelPaintInput panelPaintInputOf (Content& panel)
{
    auto& processor = panel.processor;
    auto raw = [&processor] (const char* id) { return parameterValue (processor, id, 0.0f); };
    // The meters are only displayed, so a relaxed load is enough. No other data needs to be
    // ordered with these reads.
    auto load = [] (const std::atomic<float>& value) { return value.load (std::memory_order_relaxed); };

    PanelPaintInput input;
    input.bounds = panel.getLocalBounds().toFloat();
    input.textScale = panel.look.textScale;
    input.warmthKnob = panel.warmthSlider.getValue();
    input.mixKnob = panel.mixSlider.getValue();
    input.outputKnob = panel.outputSlider.getValue();
    input.motionTime = panel.motionTime;
    input.advancedView = panel.advancedView;
    input.selectedGroup = panel.selectedGroup;
    input.smoothedImpact = panel.smoothedImpact;
    input.impactArea = panel.impactArea;
    input.impactFontHeight = panel.impactFontHeight;
    input.inputPeakHold = panel.inputPeakHold;
    input.outputPeakHold = panel.outputPeakHold;
    // These are pointers into the panel, so the record must not be used after the panel is gone.
    input.logo = &panel.logo;
    input.grain = &panel.grain;
    input.rawPalette = raw ("palette");
    input.rawCharacter = raw ("character");
    input.rawBypass = raw ("bypass");
    input.rawLfoDepth = raw ("lfoDepth");
    input.rawEnvDepth = raw ("envDepth");
    input.inputPeak = load (processor.inputPeak);
    input.outputPeak = load (processor.outputPeak);
    input.meters = &processor.meterScope;
    // The painter gets null here when paintImages is disabled.
    input.images = panel.paintImages.isEnabled() ? &panel.paintImages : nullptr;
    return input;
}

void Content::paint (juce::Graphics& g)
{
    paintPanel (g, panelPaintInputOf (*this));
}

// The leading :: calls the free function of the same name rather than this member.
void Content::drawMeterRow (juce::Graphics& g, float x, float y, float level, float peakHold, const juce::String& label)
{
    ::drawMeterRow (g, x, y, level, peakHold, label);
}
