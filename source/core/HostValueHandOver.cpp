/*
 * Takes a snapshot of the values handed to the host in recordHandedOver and, at the next block,
 * announces again each value that no longer matches its snapshot; the pending flag links the two
 * calls.
 */
#include "HostValueHandOver.h"

void HostValueHandOver::recordHandedOver (const juce::Array<juce::AudioProcessorParameter*>& parameters) noexcept
{
    const auto count = juce::jmin (parameterCount, parameters.size());

    for (int i = 0; i < count; ++i)
        handedOver[(size_t) i].store (parameters.getUnchecked (i)->getValue(), std::memory_order_relaxed);

    pending.store (true, std::memory_order_release);
}

void HostValueHandOver::announceOverwrittenValues (const juce::Array<juce::AudioProcessorParameter*>& parameters) noexcept
{
    // The plain load skips the exchange on most blocks. The acquire exchange sees the
    // release-stored snapshots and consumes the hand-over exactly once.
    if (! pending.load (std::memory_order_relaxed) || ! pending.exchange (false, std::memory_order_acquire))
        return;

    const auto count = juce::jmin (parameterCount, parameters.size());

    for (int i = 0; i < count; ++i)
    {
        auto* parameter = parameters.getUnchecked (i);
        const auto value = parameter->getValue();

        if (value != handedOver[(size_t) i].load (std::memory_order_relaxed))
            parameter->sendValueChangedMessageToListeners (value);
    }
}
