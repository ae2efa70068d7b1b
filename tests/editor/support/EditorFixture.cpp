#include "EditorFixture.h"

#include <cstdlib>
#include <stdexcept>

void EditorFixture::TearDown()
{
    closeEditor();
    ProcessorFixture::TearDown();
}

OxilAudioProcessorEditor& EditorFixture::editor()
{
    if (ownedEditor == nullptr)
        ownedEditor = std::make_unique<OxilAudioProcessorEditor> (processor());

    return *ownedEditor;
}

void EditorFixture::showOnDesktop()
{
    auto& window = editor();
    window.setVisible (true);
    window.addToDesktop (0);
    runMessageLoop (50);
}

void EditorFixture::closeEditor()
{
    if (ownedEditor != nullptr && ownedEditor->isOnDesktop())
        ownedEditor->removeFromDesktop();

    ownedEditor.reset();
}

void EditorFixture::runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool EditorFixture::runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() - start > timeoutMs)
            return false;

        runMessageLoop (10);
    }

    return true;
}

void EditorFixture::clickOn (juce::Component& component)
{
    dragThrough (component, { component.getLocalBounds().getCentre().toFloat() });
}

juce::ComponentPeer& EditorFixture::shownPeer()
{
    if (! editor().isOnDesktop())
        showOnDesktop();

    auto* peer = editor().getPeer();
    if (peer == nullptr)
        throw std::runtime_error ("the editor's window has no peer");

    return *peer;
}

void EditorFixture::dragThrough (juce::Component& component, const std::vector<juce::Point<float>>& points,
                                 juce::ModifierKeys held)
{
    ASSERT_FALSE (points.empty());
    auto& peer = shownPeer();

    // Through the window, as real input arrives: hit-testing, the panel's scale and the mouse
    // listeners all take part. Each event has a time of its own, later than any before it.
    auto inWindow = [&] (juce::Point<float> p) { return editor().getLocalPoint (&component, p); };
    const auto up = held.withoutMouseButtons();
    const auto down = up.withFlags (juce::ModifierKeys::leftButtonModifier);
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    auto time = juce::jmax (juce::Time::currentTimeMillis(), lastEventTime + 1);

    // The peer takes only the buttons from the modifiers it is passed; the keys held come from
    // ModifierKeys::currentModifiers, which the X11 peer sets from each event before passing it on.
    const auto keysBefore = juce::ModifierKeys::currentModifiers;
    auto send = [&] (juce::Point<float> p, juce::ModifierKeys mods, juce::int64 when)
    {
        juce::ModifierKeys::currentModifiers = mods;
        peer.handleMouseEvent (mouse, inWindow (p), mods, 0.0f, 0.0f, when);
    };

    send (points.front(), up, time);
    for (const auto& p : points)
        send (p, down, ++time);
    send (points.back(), up, ++time);
    lastEventTime = time;

    juce::ModifierKeys::currentModifiers = keysBefore;
}

void EditorFixture::doubleClickOn (juce::Component& component, juce::Point<float> point, juce::ModifierKeys held)
{
    // Two clicks at one point, a few milliseconds apart: JUCE counts the second as a double-click.
    dragThrough (component, { point }, held);
    dragThrough (component, { point }, held);
}

void EditorFixture::wheelOver (juce::Component& component, juce::Point<float> point, int ticks,
                               const std::function<void()>& betweenTicks)
{
    auto& peer = shownPeer();
    const auto inWindow = editor().getLocalPoint (&component, point);
    auto time = juce::jmax (juce::Time::currentTimeMillis(), lastEventTime + 1);

    // One notch as X11 reports it.
    juce::MouseWheelDetails notch {};
    notch.deltaY = (ticks < 0 ? -50.0f : 50.0f) / 256.0f;

    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, {}, 0.0f, 0.0f, time);

    for (int i = 0; i < std::abs (ticks); ++i)
    {
        peer.handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, inWindow, ++time, notch);

        if (betweenTicks)
            betweenTicks();
    }

    lastEventTime = time;
}

bool EditorFixture::pressKey (const juce::KeyPress& key)
{
    return shownPeer().handleKeyPress (key);
}

bool EditorFixture::typeText (const juce::String& text)
{
    bool allTaken = true;

    for (auto c = text.getCharPointer(); ! c.isEmpty(); ++c)
    {
        const auto character = *c;
        const auto mods = juce::CharacterFunctions::isUpperCase (character) ? juce::ModifierKeys::shiftModifier
                                                                            : juce::ModifierKeys::noModifiers;
        allTaken = pressKey (juce::KeyPress ((int) character, mods, character)) && allTaken;
    }

    return allTaken;
}

juce::Image EditorFixture::renderPanel (float scale)
{
    auto& panel = content();
    return panel.createComponentSnapshot (panel.getLocalBounds(), true, scale);
}
