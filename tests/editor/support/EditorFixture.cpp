#include "EditorFixture.h"

#include "MessageLoop.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#if defined (__linux__)
 #include <dlfcn.h>
#endif

namespace
{
// The plug-in's editor with a count of its timer's ticks, so that a test can wait for ticks it
// sees happen rather than for a time in which some should have happened.
class TickCountingEditor final : public OxilAudioProcessorEditor
{
public:
    TickCountingEditor (OxilAudioProcessor& processorToEdit, int& tickCount)
        : OxilAudioProcessorEditor (processorToEdit), ticks (tickCount)
    {
    }

    void timerCallback() override
    {
        OxilAudioProcessorEditor::timerCallback();
        ++ticks;
    }

private:
    int& ticks;
};

// JUCE's X11 window tells its component it came to the front when X11 reports it mapped, that
// is, on the screen.
struct BroughtToFront : public juce::ComponentListener
{
    void componentBroughtToFront (juce::Component&) override { seen = true; }
    bool seen = false;
};

// Xlib keeps the events it reads while JUCE waits for a reply in a queue of its own, and JUCE
// looks into that queue only when more arrives on its connection: that the window was mapped or
// gained the focus may wait there until something else happens on the display. A property that
// a connection of the test's own changes on the window is that something.
class DisplayNudge
{
public:
    static void nudge (const juce::ComponentPeer& peer)
    {
        static DisplayNudge instance;
        instance.changeOn ((unsigned long) (juce::pointer_sized_uint) peer.getNativeHandle());
    }

private:
    DisplayNudge()
    {
       #if defined (__linux__)
        void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

        if (x11 == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        const auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        changeProperty = reinterpret_cast<ChangeProperty> (dlsym (x11, "XChangeProperty"));
        flush = reinterpret_cast<Flush> (dlsym (x11, "XFlush"));

        if (openDisplay == nullptr || internAtom == nullptr || changeProperty == nullptr || flush == nullptr)
            return;

        // Kept open for the life of the program, as JUCE keeps its own.
        display = openDisplay (nullptr);

        if (display != nullptr)
            property = internAtom (display, "OXIL_TEST_NUDGE", 0);
       #endif
    }

    void changeOn (unsigned long window)
    {
        if (display == nullptr || window == 0)
            return;

        constexpr unsigned long integerType = 19; // XA_INTEGER
        constexpr int replace = 0;                // PropModeReplace
        const long value = ++changes;
        changeProperty (display, window, property, integerType, 32, replace,
                        reinterpret_cast<const unsigned char*> (&value), 1);
        flush (display);
    }

    using ChangeProperty = int (*) (void*, unsigned long, unsigned long, unsigned long, int, int,
                                    const unsigned char*, int);
    using Flush = int (*) (void*);

    void* display = nullptr;
    ChangeProperty changeProperty = nullptr;
    Flush flush = nullptr;
    unsigned long property = 0;
    long changes = 0;
};

// The display's own pointer rests in the far corner of the screen, off the window, so that no
// crossing or hover of it reaches the panel: only the test's own mouse events do.
void movePointerOffWindow (const juce::Component& window)
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        const auto corner = display->totalArea.getBottomRight() - juce::Point<int> (1, 1);

        if (! window.getScreenBounds().contains (corner))
            juce::Desktop::setMousePosition (corner);
    }
}
} // namespace

void EditorFixture::TearDown()
{
    closeEditor();
    ProcessorFixture::TearDown();
}

OxilAudioProcessorEditor& EditorFixture::editor()
{
    if (ownedEditor == nullptr)
        ownedEditor = std::make_unique<TickCountingEditor> (processor(), timerTicks);

    return *ownedEditor;
}

void EditorFixture::showOnDesktop()
{
    auto& window = editor();

    if (window.isOnDesktop())
        return;

    movePointerOffWindow (window);
    window.setVisible (true);
    window.addToDesktop (0);

    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto untilTheWindowHears = [peer] (const std::function<bool()>& condition)
    {
        return runMessageLoopUntil ([&]
        {
            if (condition())
                return true;

            DisplayNudge::nudge (*peer);
            return false;
        });
    };

    // X11's reports are handled in the message loop, so none can have come before this listens.
    BroughtToFront mapped;
    window.addComponentListener (&mapped);
    const bool onScreen = untilTheWindowHears ([&] { return mapped.seen; });
    window.removeComponentListener (&mapped);
    ASSERT_TRUE (onScreen) << "the editor's window never came on the screen";

    // The window takes the display's keyboard focus now, as a desktop gives it to a window it
    // opens. Were it first asked for by a click, X11's answer could arrive at any later turn of
    // the message loop: JUCE then hands the focus of a window gaining it while a menu is open to
    // the menu, and the clicked control loses it.
    peer->grabFocus();
    ASSERT_TRUE (untilTheWindowHears ([&] { return window.hasKeyboardFocus (true); }))
        << "the editor's window never took the keyboard focus";

    // JUCE gave it to the panel's first control; no control has it until the test gives it.
    juce::Component::unfocusAllComponents();
    ASSERT_TRUE (runPostedMessages());
}

void EditorFixture::closeEditor()
{
    if (ownedEditor != nullptr && ownedEditor->isOnDesktop())
        ownedEditor->removeFromDesktop();

    ownedEditor.reset();
}

void EditorFixture::runMessageLoop (int milliseconds)
{
    MessageLoop::run (milliseconds);
}

bool EditorFixture::runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    return MessageLoop::runUntil (condition, timeoutMs);
}

bool EditorFixture::runPostedMessages (int timeoutMs)
{
    return MessageLoop::runPosted (timeoutMs);
}

bool EditorFixture::waitForEditorTimerTicks (int count, int timeoutMs)
{
    editor();
    const int target = timerTicks + count;
    return runMessageLoopUntil ([this, target] { return timerTicks >= target; }, timeoutMs);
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
    sendClick (component, points, held, juce::jmax (juce::Time::currentTimeMillis(), lastEventTime + 1));
}

void EditorFixture::sendClick (juce::Component& component, const std::vector<juce::Point<float>>& points,
                               juce::ModifierKeys held, juce::int64 firstEventTime)
{
    ASSERT_FALSE (points.empty());
    auto& peer = shownPeer();

    // Through the window, as real input arrives: hit-testing, the panel's scale and the mouse
    // listeners all take part. Each event has a time of its own, later than any before it.
    auto inWindow = [&] (juce::Point<float> p) { return editor().getLocalPoint (&component, p); };
    const auto up = held.withoutMouseButtons();
    const auto down = up.withFlags (juce::ModifierKeys::leftButtonModifier);
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    auto time = firstEventTime;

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
    // Two clicks at one point, their events a millisecond apart: JUCE counts the second as a
    // double-click by the events' own times, so however long the first click takes to handle.
    dragThrough (component, { point }, held);
    sendClick (component, { point }, held, lastEventTime + 1);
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
