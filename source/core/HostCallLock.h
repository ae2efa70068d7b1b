#pragma once

#include <juce_events/juce_events.h>

#include <optional>

// Hosts make their state and program calls on their own user-interface thread.
// On Linux, while no editor is open, JUCE's VST3 client runs the plug-in's
// message thread itself, and from there the parameter tree flushes into the
// undo manager on a timer and the editor reads the preset bookkeeping. For the
// length of such a call the message thread is held still, as JUCE's own client
// does around its editor. Free on the message thread. Not for the audio
// thread: no host makes these calls from there.
class ScopedHostCallLock
{
public:
    ScopedHostCallLock()
    {
        // Without a message manager there is no message thread to race with
        // (and JUCE's lock would wait for one forever).
        if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating())
            if (! messageManager->currentThreadHasLockedMessageManager())
                lock.emplace();
    }

private:
    std::optional<juce::MessageManagerLock> lock;

    JUCE_DECLARE_NON_COPYABLE (ScopedHostCallLock)
};
