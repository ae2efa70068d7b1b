#pragma once

#include "EngineRecords.h"
#include "PanelImageCache.h"

#include <juce_graphics/juce_graphics.h>

// The main panel's own drawing (everything but its child controls), from the values one paint
// reads. The panel gathers them and calls paintPanel; nothing here writes any state.
struct PanelPaintInput
{
    juce::Rectangle<float> bounds { 0.0f, 0.0f, 1040.0f, 760.0f }; // the panel's local bounds
    float textScale = 1.0f;

    // The controls' current values (the drawing follows a knob while it is dragged).
    double warmthKnob = 35.0;
    double mixKnob = 100.0;
    double outputKnob = 0.0;

    double motionTime = 0.0; // seconds of visual motion
    bool advancedView = false;
    int selectedGroup = 0;

    float smoothedImpact = 0.0f;
    juce::Rectangle<float> impactArea { 480.0f, 691.0f, 220.0f, 20.0f };
    float impactFontHeight = 8.0f;
    float inputPeakHold = 0.0f;
    float outputPeakHold = 0.0f;

    const juce::Image* logo = nullptr;
    const juce::Image* grain = nullptr;

    // Raw parameter values and meters of the processor.
    float rawPalette = 0.0f;
    float rawCharacter = 0.0f;
    float rawBypass = 0.0f;
    float rawLfoDepth = 0.0f;
    float rawEnvDepth = 0.0f;
    float inputPeak = 0.0f;
    float outputPeak = 0.0f;
    const MeterScopeData* meters = nullptr;

    // Images of the layers that do not change from frame to frame, or null to paint every layer
    // in place.
    PanelImageCache* images = nullptr;
};

void paintPanel (juce::Graphics& g, const PanelPaintInput& input);

// One IN or OUT meter row at (x, y): label, a -48..0 dBFS bar, the peak-hold tick and its
// reading. Levels are linear peak amplitudes.
void drawMeterRow (juce::Graphics& g, float x, float y, float level, float peakHold, const juce::String& label);
