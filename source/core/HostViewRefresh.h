#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// A host keeps its own copy of every parameter value and of the program. When
// the plug-in changes many values at once (a preset, a compare slot, Vary, a
// restored state), this tells the host so, on the message thread, so that its
// parameter view, automation lanes and program name follow.
class HostViewRefresh : private juce::AsyncUpdater
{
public:
    explicit HostViewRefresh (juce::AudioProcessor& processorToRefresh);
    ~HostViewRefresh() override;

    // After the plug-in set many parameters itself. Changes made off the message
    // thread reach a VST3 host's controller only through the audio stream, so
    // their values are announced again from the message thread.
    void afterValuesChanged();

    // After a restored state: the host reads the values back itself, so only the
    // program and the parameter view are refreshed.
    void afterStateRestored();

private:
    void handleAsyncUpdate() override;

    juce::AudioProcessor& processor;
    std::atomic<bool> announceValues { false };
};
