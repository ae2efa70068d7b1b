#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "UndoStepBoundary.h"

#include <memory>

// The panel's controls, which report the start of each gesture to the undo step boundary around
// them (see UndoStepBoundary) before it changes a value.

// A slider reports at its drag start, which JUCE sends before the value moves for a press, a
// wheel tick, a double-click and a typed entry; its own input handlers only say which of these
// it is. Arrow keys, which JUCE's slider applies without a drag start, get one here, so the host
// sees them inside a change gesture too.
class GestureSlider : public juce::Slider
{
public:
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusLost (FocusChangeType cause) override;

private:
    void startedDragging() override;

    // What the gesture starting now comes from; anything outside the handlers above (the value
    // box, accessibility) is a single entry.
    UndoStepBoundary::Input input = UndoStepBoundary::Input::entry;
};

// A button that Return clicks when it has the keyboard focus (as JUCE's does), each key press a
// step of a key run. Space is left to the host, whose transport it drives. Presses reach the
// boundary through the panel's mouse listener.
class GestureButton : public juce::TextButton
{
public:
    bool keyPressed (const juce::KeyPress& key) override;
    void focusLost (FocusChangeType cause) override;
};

// A combo box whose arrow keys are a key run; Return opens its list, whose pick is one step.
// Its presses reach the boundary through the panel's mouse listener.
class GestureComboBox : public juce::ComboBox
{
public:
    bool keyPressed (const juce::KeyPress& key) override;
    void focusLost (FocusChangeType cause) override;
};

// JUCE's parameter attachments without the tree's undo manager: they would begin an undo step
// at every gesture of their own, without flushing the edits before it. The boundary decides.
std::unique_ptr<juce::SliderParameterAttachment> attachToParameter (juce::AudioProcessorValueTreeState& tree,
                                                                    const juce::String& parameterID,
                                                                    juce::Slider& slider);
std::unique_ptr<juce::ButtonParameterAttachment> attachToParameter (juce::AudioProcessorValueTreeState& tree,
                                                                    const juce::String& parameterID,
                                                                    juce::Button& button);
std::unique_ptr<juce::ComboBoxParameterAttachment> attachToParameter (juce::AudioProcessorValueTreeState& tree,
                                                                      const juce::String& parameterID,
                                                                      juce::ComboBox& comboBox);
