#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

#include "../shared/ParameterTables.h"

// Values the plug-in sets during a host's own call off the message thread (a
// program the host chose) are not edits: JUCE's VST3 client keeps them and
// passes them to the host in the output parameter changes of the next
// processed block. Until that block the host may overwrite them itself (restore
// a state, set values); the kept copies would then reach it afterwards and undo
// what it did. So the values handed over are recorded, and the next block
// announces again every value that no longer stands, as it stands then: the
// block's output changes carry what the plug-in really holds.
class HostValueHandOver
{
public:
    // Host thread, after the values were set and announced.
    void recordHandedOver (const juce::Array<juce::AudioProcessorParameter*>& parameters) noexcept;

    // Audio thread, at the start of every block. Nothing happens unless values
    // were handed over since the last block; only values the host overwrote in
    // between are announced, through the same listener calls JUCE's client
    // makes on this thread for every automation point it applies.
    void announceOverwrittenValues (const juce::Array<juce::AudioProcessorParameter*>& parameters) noexcept;

private:
    std::array<std::atomic<float>, parameterCount> handedOver {};
    std::atomic<bool> pending { false };
};
