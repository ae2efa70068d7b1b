/*
 * Brings the panel up to date with the processor. refresh sets toggles, texts and enabled states
 * from the parameters, smooths the impact readout and decays the peak holds. In the advanced view
 * it also feeds the scope's histories and band gains. Each call moves the smoothing and decay one
 * step, including calls made after user actions.
 */
#include "PluginEditor.h"

#include "DisplayNumbers.h"
#include "ParameterReaders.h"

#include <cmath>

using Content = OxilAudioProcessorEditor::Content;

namespace
{
// Each refresh moves the readout 25% of the way to the latest value. For example, from 0 toward 4
// it goes to 1, then 1.75.
constexpr float impactSmoothing = 0.25f;
// A hold above the level decays to 94% per refresh. For example, 1.0 becomes 0.94, then about
// 0.884.
constexpr float peakHoldDecay = 0.94f;
constexpr float bandGainSmoothing = 0.35f;
constexpr float historyFloorDb = -60.0f; // peak levels of the histories, and silence

float load (const std::atomic<float>& value) noexcept
{
    return value.load (std::memory_order_relaxed);
}

// A level at or above the hold replaces it. Otherwise the hold decays.
float heldPeak (float level, float hold) noexcept
{
    return level >= hold ? level : hold * peakHoldDecay;
}
} // namespace

void Content::refresh()
{
    smoothedImpact += (load (processor.loudnessImpactDb) - smoothedImpact) * impactSmoothing;

    // The switch parameter reads as on above 0.5.
    safetyButton.setButtonText (parameterValue (processor, "safety", 0.0f) > 0.5f ? "SAFETY ON" : "SAFETY OFF");

    const int character = parameterChoice (processor, "character", 0);
    for (int i = 0; i < 3; ++i)
        characterButtons[i].setToggleState (i == character, juce::dontSendNotification);

    look.selectedPalette = parameterChoice (processor, "palette", 0);
    for (int k = 0; k < 3; ++k)
        paletteButtons[k].setToggleState (look.selectedPalette == k, juce::dontSendNotification);

    // The preset name is followed by an asterisk when the processor reports the preset as
    // modified.
    presetButton.setButtonText (processor.getCurrentPresetName() + (processor.isPresetModified() ? " *" : ""));

    undoButton.setEnabled (processor.undoManager.canUndo());
    redoButton.setEnabled (processor.undoManager.canRedo());

    slotButtons[0].setToggleState (processor.abActive == 0, juce::dontSendNotification);
    slotButtons[1].setToggleState (processor.abActive == 1, juce::dontSendNotification);
    // The label names the active slot first and the other slot second.
    copySlotButton.setButtonText (juce::CharPointer_UTF8 (processor.abActive == 0 ? "A\xe2\x86\x92" "B"
                                                                                  : "B\xe2\x86\x92" "A"));

    inputPeakHold = heldPeak (load (processor.inputPeak), inputPeakHold);
    outputPeakHold = heldPeak (load (processor.outputPeak), outputPeakHold);

    // Everything below only feeds the scope.
    if (! advancedView)
        return;

    // The visualiser's feed runs only while it shows; in MAIN its histories stand still.
    auto& meters = processor.meterScope;
    auto& s = *scope;
    s.motionTime = motionTime;

    const float in = decibelsWithFloor (load (meters.inputPeak), historyFloorDb);
    const float out = decibelsWithFloor (load (meters.outputPeak), historyFloorDb);
    const float env = load (meters.envelopeValue);
    const float gr = load (meters.compressorReductionDb);

    // On the first feed, each whole history is filled with the current value, so the traces start
    // level, not ramping from older content.
    if (! s.historyPrimed)
    {
        s.historyPrimed = true;
        ModuleScope::fillHistory (s.inputHistory, in);
        ModuleScope::fillHistory (s.envelopeHistory, env);
        ModuleScope::fillHistory (s.outputHistory, out);
        ModuleScope::fillHistory (s.gainReductionHistory, gr);
    }
    else
    {
        ModuleScope::pushHistory (s.inputHistory, in);
        ModuleScope::pushHistory (s.envelopeHistory, env);
        ModuleScope::pushHistory (s.outputHistory, out);
        ModuleScope::pushHistory (s.gainReductionHistory, gr);
    }

    // Each band gain moves 35% of the way toward its latest value per refresh.
    for (int b = 0; b < ModuleScope::bandCount; ++b)
        s.smoothedBandGains[b] += (load (meters.bandGainDb[b]) - s.smoothedBandGains[b]) * bandGainSmoothing;

    s.repaint();
}

void Content::mouseDown (const juce::MouseEvent& event)
{
    // Presses on controls that report nothing themselves arrive here, after the control's own
    // handler (which changes no value on a press); a slider's own report came first and counts.
    if (event.eventComponent != nullptr)
        gestureStarting (*event.eventComponent, Input::press);
}

// The panel listens to all its children, so this runs for every child the pointer enters.
void Content::mouseEnter (const juce::MouseEvent& event)
{
    if (event.eventComponent != nullptr)
        pointerEntered (*event.eventComponent);
}

// Returns true only for the undo and redo buttons, matched by address.
bool Content::walksHistory (const juce::Component& control) const
{
    return &control == &undoButton || &control == &redoButton;
}
