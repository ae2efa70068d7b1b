#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The one place where an undo step of the panel ends and the next begins. Every control reports
// the start of each of its gestures here, before the gesture changes any value:
// - a press, with its moves and release, and the double-click it may begin;
// - a tick of the mouse wheel or a key press, which joins the run of ticks or keys before it on
//   the same control; a run ends when another gesture begins, when the pointer (for the wheel)
//   or the keyboard focus (for keys) moves to another control, or after a pause;
// - anything else that changes a value at once (a typed entry, a list opened from the keyboard).
// The parameter tree records edits into the history late (on its timer, or when flushed), so a
// new step first flushes the tree: edits made before it stay in the step before it.
class UndoStepBoundary
{
public:
    enum class Input
    {
        press,          // a mouse press
        followUpClick,  // a further click of a double-click, or the double-click itself
        wheel,          // one tick of the mouse wheel
        key,            // one key press on a focused control
        entry           // any other single change: typed text, the keyboard opening a list
    };

    // A run of wheel ticks or key presses ends after this long without one.
    static constexpr double runPauseMs = 1000.0;

    UndoStepBoundary (juce::AudioProcessorValueTreeState& tree, juce::UndoManager& history);
    virtual ~UndoStepBoundary() = default;

    // A gesture on the control is starting.
    void gestureStarting (const juce::Component& control, Input input);

    // The pointer entered a component; a wheel run elsewhere ends.
    void pointerEntered (const juce::Component& component);

    // The control lost the keyboard focus; its key run ends.
    void focusLeft (const juce::Component& control);

    // Tell the boundary around the control, if there is one.
    static void report (juce::Component& control, Input input);
    static void reportFocusLeft (juce::Component& control);

protected:
    // Controls that walk the history (undo, redo): their gestures end a run but begin no step.
    virtual bool walksHistory (const juce::Component& control) const = 0;

private:
    void beginStep (const juce::Component& control);
    void endRun() noexcept;
    bool isInsideRunControl (const juce::Component& component) const noexcept;

    juce::AudioProcessorValueTreeState& tree;
    juce::UndoManager& history;

    // The control whose gesture began the open step; only compared, never used.
    const juce::Component* stepControl = nullptr;

    // The press (by the desktop's press counter) last taken: a press is reported by the pressed
    // control and again by the panel, and counts once.
    int lastPress = -1;

    // The open run of wheel ticks or key presses, if any.
    const juce::Component* runControl = nullptr;
    Input runInput = Input::wheel;
    double lastRunEventMs = 0.0;
};
