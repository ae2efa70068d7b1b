#pragma once

#include "PluginEditor.h"
#include "ProcessorFixture.h"

#include <functional>
#include <memory>
#include <vector>

// A processor under a temporary home with the plug-in's editor on top of it. The editor is
// made on first use, so a test can prepare the processor (settings, state) before it opens.
class EditorFixture : public ProcessorFixture
{
protected:
    using Content = OxilAudioProcessorEditor::Content;

    void TearDown() override;

    OxilAudioProcessorEditor& editor();
    Content& content() { return editor().getContent(); }

    // Puts the editor in a window on the desktop (needs a display: run under Xvfb), so that it
    // shows and its timer refreshes the panel. Returns once the window is on the screen and holds
    // the display's keyboard focus, with no control of the panel focused yet.
    void showOnDesktop();
    void closeEditor();

    // The turns of the message loop of MessageLoop.h.
    static void runMessageLoop (int milliseconds);
    static bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 10000);
    static bool runPostedMessages (int timeoutMs = 10000);

    // Runs the message loop until the editor's timer has ticked as many more times (while the
    // window is hidden too, when a tick does nothing): ticks seen, not a time in which some should
    // have come.
    bool waitForEditorTimerTicks (int count, int timeoutMs = 10000);

    // Clicks the middle of a component through the editor's window (shown on the desktop first).
    void clickOn (juce::Component& component);

    // A press at the first point (in the component's own coordinates), moves through the others
    // and a release at the last, through the editor's window, with the modifier keys held.
    void dragThrough (juce::Component& component, const std::vector<juce::Point<float>>& points,
                      juce::ModifierKeys held = {});

    // Two clicks in quick succession at one point of a component (its own coordinates): a
    // double-click, through the editor's window.
    void doubleClickOn (juce::Component& component, juce::Point<float> point, juce::ModifierKeys held = {});

    // Wheel ticks (one notch of a mouse wheel each, upward for a positive count) at a point of a
    // component, through the editor's window; betweenTicks runs after each tick.
    void wheelOver (juce::Component& component, juce::Point<float> point, int ticks,
                    const std::function<void()>& betweenTicks = {});

    // A key press through the editor's window, to the component with the keyboard focus (and
    // its parents, as JUCE passes keys on). True when some component took it.
    bool pressKey (const juce::KeyPress& key);

    // Types the text key by key (Shift with capitals) through the editor's window, to the
    // component with the keyboard focus. True when every key was taken.
    bool typeText (const juce::String& text);

    // The panel painted at its design size times the scale.
    juce::Image renderPanel (float scale = 1.0f);

private:
    juce::ComponentPeer& shownPeer();
    void sendClick (juce::Component& component, const std::vector<juce::Point<float>>& points,
                    juce::ModifierKeys held, juce::int64 firstEventTime);

    std::unique_ptr<OxilAudioProcessorEditor> ownedEditor;
    int timerTicks = 0;
    juce::int64 lastEventTime = 0;
};
