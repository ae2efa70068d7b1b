#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A host keeps its own copy of every parameter value and of the program. When
// the user changes many values at once in the editor (a preset, a compare slot,
// Vary), this tells the host once, from the message loop, so that its parameter
// view, automation lanes and program name follow. Changes the host made itself
// never come through here.
class HostViewRefresh : private juce::AsyncUpdater
{
public:
    explicit HostViewRefresh (juce::AudioProcessor& processorToRefresh);
    ~HostViewRefresh() override;

    // After the user set many parameters; message thread.
    void afterValuesChanged();

private:
    void handleAsyncUpdate() override;

    juce::AudioProcessor& processor;
};
