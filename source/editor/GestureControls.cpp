/*
 * Makes the panel's slider, button and combo box report the start of each gesture to
 * UndoStepBoundary, and attaches them to tree parameters with no undo manager. GestureSlider keeps
 * the gesture's input in a member for as long as a JUCE handler runs. startedDragging, which JUCE
 * calls from inside that handler, reports it; anything arriving outside those handlers reads the
 * default entry. Each control tells the boundary about focus loss before handing it to its base
 * class.
 */
#include "GestureControls.h"

using Input = UndoStepBoundary::Input;

namespace
{
bool isArrowKey (const juce::KeyPress& key)
{
    // Only the four arrow keys count here; callers check modifiers separately.
    return key == juce::KeyPress::leftKey || key == juce::KeyPress::rightKey
        || key == juce::KeyPress::upKey || key == juce::KeyPress::downKey;
}

template <typename Attachment, typename Control>
std::unique_ptr<Attachment> attach (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                                    Control& control)
{
    // The null third argument is the undo manager, left out so that the boundary alone decides
    // where undo steps begin.
    if (auto* parameter = tree.getParameter (parameterID))
        return std::make_unique<Attachment> (*parameter, control, nullptr);

    // An unknown ID stops debug builds here. Release builds return null, leaving the control
    // unattached.
    jassertfalse;
    return nullptr;
}
} // namespace

//==================================================================================================
void GestureSlider::mouseDown (const juce::MouseEvent& event)
{
    // The second press of a double-click belongs to the gesture the first one began.
    const juce::ScopedValueSetter<Input> from (input, event.getNumberOfClicks() > 1 ? Input::followUpClick
                                                                                      : Input::press);
    // ScopedValueSetter puts input back to entry when this returns, so later starts from the value
    // box still read as entry.
    juce::Slider::mouseDown (event);
}

void GestureSlider::mouseDoubleClick (const juce::MouseEvent& event)
{
    const juce::ScopedValueSetter<Input> from (input, Input::followUpClick);
    // The second click of a double-click also counts as a follow-up click.
    juce::Slider::mouseDoubleClick (event);
}

void GestureSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    const juce::ScopedValueSetter<Input> from (input, Input::wheel);
    // A drag start sent during a wheel tick is reported as wheel input.
    juce::Slider::mouseWheelMove (event, wheel);
}

bool GestureSlider::keyPressed (const juce::KeyPress& key)
{
    // The keys JUCE's slider steps its value with: plain arrows.
    if (! isEnabled() || key.getModifiers().isAnyModifierKeyDown() || ! isArrowKey (key))
        return juce::Slider::keyPressed (key);

    // Modified keys, other keys and a disabled slider reach the base class above without any
    // report.
    const juce::ScopedValueSetter<Input> from (input, Input::key);
    // The scoped notification brackets the arrow step with a drag start and end. The step then
    // falls inside a host gesture, and startedDragging reports it as key input.
    const ScopedDragNotification gesture (*this);
    return juce::Slider::keyPressed (key);
}

void GestureSlider::focusLost (FocusChangeType cause)
{
    // The boundary hears of the focus loss before JUCE's own handling runs.
    UndoStepBoundary::reportFocusLeft (*this);

    juce::Slider::focusLost (cause);
}

void GestureSlider::startedDragging()
{
    // Reports the input that the active handler set, or entry when no handler is on the stack.
    UndoStepBoundary::report (*this, input);
}

//==================================================================================================
bool GestureButton::keyPressed (const juce::KeyPress& key)
{
    // JUCE's button clicks on Return (a moment later, from the message loop); the step begins now.
    if (isEnabled() && key.isKeyCode (juce::KeyPress::returnKey))
        UndoStepBoundary::report (*this, Input::key);

    // The report is made before the base class handles the key, whatever that class then does with
    // it.
    return juce::TextButton::keyPressed (key);
}

void GestureButton::focusLost (FocusChangeType cause)
{
    UndoStepBoundary::reportFocusLeft (*this);

    juce::TextButton::focusLost (cause);
}

//==================================================================================================
bool GestureComboBox::keyPressed (const juce::KeyPress& key)
{
    if (isEnabled())
    {
        // For an enabled box, arrows report as key input and Return as entry for the list pick
        // that follows; other keys report nothing.
        if (isArrowKey (key))
            UndoStepBoundary::report (*this, Input::key);
        else if (key == juce::KeyPress::returnKey)
            UndoStepBoundary::report (*this, Input::entry);
    }

    return juce::ComboBox::keyPressed (key);
}

void GestureComboBox::focusLost (FocusChangeType cause)
{
    UndoStepBoundary::reportFocusLeft (*this);

    juce::ComboBox::focusLost (cause);
}

//==================================================================================================
std::unique_ptr<juce::SliderParameterAttachment> attachToParameter (juce::AudioProcessorValueTreeState& tree,
                                                                    const juce::String& parameterID,
                                                                    juce::Slider& slider)
{
    // All three overloads share the template, so each one returns null with a debug assert for an
    // unknown ID.
    return attach<juce::SliderParameterAttachment> (tree, parameterID, slider);
}

std::unique_ptr<juce::ButtonParameterAttachment> attachToParameter (juce::AudioProcessorValueTreeState& tree,
                                                                    const juce::String& parameterID,
                                                                    juce::Button& button)
{
    return attach<juce::ButtonParameterAttachment> (tree, parameterID, button);
}

std::unique_ptr<juce::ComboBoxParameterAttachment> attachToParameter (juce::AudioProcessorValueTreeState& tree,
                                                                      const juce::String& parameterID,
                                                                      juce::ComboBox& comboBox)
{
    return attach<juce::ComboBoxParameterAttachment> (tree, parameterID, comboBox);
}
