#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The place where one undo step ends and the next begins: every mouse press inside the panel
// that implements it. JUCE hands a press to the pressed control before any mouse listener
// hears of it, so a control that changes its value inside its own press handler (a slider
// jumping to the pressed point, Alt-click to the default) announces the press first; the
// panel's mouse listener hears every other press afterwards. A boundary must therefore take
// the same press more than once and act on it only the first time.
class UndoStepBoundary
{
public:
    virtual ~UndoStepBoundary() = default;

    virtual void pressStarting (const juce::MouseEvent& press) = 0;

    // Tells the nearest boundary around the component, if there is one, of a press on it.
    static void announcePress (juce::Component& pressed, const juce::MouseEvent& press);
};

// A slider that announces each press before it handles it, so that its jump or reset lands in
// the new undo step together with the rest of the drag.
class PressAnnouncingSlider : public juce::Slider
{
public:
    void mouseDown (const juce::MouseEvent& event) override;
};
