/*
 * Turns reported gestures into undo steps: report finds the nearest enclosing component that is an
 * UndoStepBoundary, and gestureStarting either keeps the open step (a repeated press, a continuing
 * wheel or key run) or calls beginStep, which flushes the tree and opens a transaction.
 * pointerEntered and focusLeft only close runs, so the next tick or key begins a fresh step.
 */
#include "UndoStepBoundary.h"

UndoStepBoundary::UndoStepBoundary (juce::AudioProcessorValueTreeState& treeToFlush, juce::UndoManager& historyToUse)
    : tree (treeToFlush),
      history (historyToUse)
{
}

void UndoStepBoundary::report (juce::Component& control, Input input)
{
    if (auto* boundary = control.findParentComponentOfClass<UndoStepBoundary>())
        boundary->gestureStarting (control, input);
}

void UndoStepBoundary::reportFocusLeft (juce::Component& control)
{
    if (auto* boundary = control.findParentComponentOfClass<UndoStepBoundary>())
        boundary->focusLeft (control);
}

void UndoStepBoundary::gestureStarting (const juce::Component& control, Input input)
{
    if (walksHistory (control))
    {
        endRun();
        return;
    }

    if (input == Input::press || input == Input::followUpClick)
    {
        // Both reports of one press carry the same desktop click count, so the second returns
        // here; a follow-up click on the control that opened the step also stays in that step.
        const int press = juce::Desktop::getInstance().getMouseButtonClickCounter();
        const bool sameGesture = press == lastPress
                              || (input == Input::followUpClick && stepControl == &control);
        lastPress = press;

        if (sameGesture)
            return;
    }

    if (input == Input::wheel || input == Input::key)
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        // Example: two wheel ticks on one slider 400 ms apart join one step; a tick 1200 ms after
        // the last, or on another control, begins a new one.
        const bool continuesRun = runControl == &control && runInput == input && now - lastRunEventMs <= runPauseMs;
        lastRunEventMs = now;

        if (continuesRun)
            return;

        beginStep (control);
        runControl = &control;
        runInput = input;
        return;
    }

    beginStep (control);
}

void UndoStepBoundary::pointerEntered (const juce::Component& component)
{
    if (runInput == Input::wheel && ! isInsideRunControl (component))
        endRun();
}

void UndoStepBoundary::focusLeft (const juce::Component& control)
{
    if (runInput == Input::key && runControl == &control)
        endRun();
}

void UndoStepBoundary::beginStep (const juce::Component& control)
{
    endRun();
    stepControl = &control;

    // Edits still pending in the tree were made before this gesture.
    tree.copyState();
    history.beginNewTransaction();
}

void UndoStepBoundary::endRun() noexcept
{
    runControl = nullptr;
}

bool UndoStepBoundary::isInsideRunControl (const juce::Component& component) const noexcept
{
    // A card's value box lies inside its slider: the wheel over it still turns the slider.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (c == runControl)
            return true;

    return false;
}
