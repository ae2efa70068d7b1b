#include "UndoStepBoundary.h"

void UndoStepBoundary::announcePress (juce::Component& pressed, const juce::MouseEvent& press)
{
    if (auto* boundary = pressed.findParentComponentOfClass<UndoStepBoundary>())
        boundary->pressStarting (press);
}

void PressAnnouncingSlider::mouseDown (const juce::MouseEvent& event)
{
    UndoStepBoundary::announcePress (*this, event);
    juce::Slider::mouseDown (event);
}
