#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// Turns of the message loop for tests, which wait for what they expect rather than for a time:
// on a busy machine timer ticks and posted calls come late.
namespace MessageLoop
{
// Runs the message loop for a while, so timers and asynchronous calls happen.
inline void run (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Runs the message loop until the condition holds (true) or the time runs out (false).
inline bool runUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() - start > timeoutMs)
            return false;

        run (10);
    }

    return true;
}

// Runs the message loop until everything posted to it so far has been delivered (true), so that
// a test can tell that something did not happen rather than that it has not happened yet. The
// queue is first in, first out: once a marker posted now arrives, so has all that came before it.
inline bool runPosted (int timeoutMs = 10000)
{
    // Shared, as the marker may still arrive after a timeout.
    auto arrived = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([arrived] { *arrived = true; });
    return runUntil ([arrived] { return *arrived; }, timeoutMs);
}
} // namespace MessageLoop
