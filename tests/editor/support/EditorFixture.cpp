#include "EditorFixture.h"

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

void EditorFixture::dragThrough (juce::Component& component, const std::vector<juce::Point<float>>& points,
                                 juce::ModifierKeys held)
{
    ASSERT_FALSE (points.empty());

    if (! editor().isOnDesktop())
        showOnDesktop();

    auto* peer = editor().getPeer();
    ASSERT_NE (peer, nullptr);

    // Through the window, as real input arrives: hit-testing, the panel's scale and the mouse
    // listeners all take part.
    auto inWindow = [&] (juce::Point<float> p) { return editor().getLocalPoint (&component, p); };
    const auto up = held.withoutMouseButtons();
    const auto down = up.withFlags (juce::ModifierKeys::leftButtonModifier);
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    auto time = juce::Time::currentTimeMillis();

    peer->handleMouseEvent (mouse, inWindow (points.front()), up, 0.0f, 0.0f, time);
    for (const auto& p : points)
        peer->handleMouseEvent (mouse, inWindow (p), down, 0.0f, 0.0f, ++time);
    peer->handleMouseEvent (mouse, inWindow (points.back()), up, 0.0f, 0.0f, ++time);
}

juce::Image EditorFixture::renderPanel (float scale)
{
    auto& panel = content();
    return panel.createComponentSnapshot (panel.getLocalBounds(), true, scale);
}
