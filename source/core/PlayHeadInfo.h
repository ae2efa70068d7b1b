#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Tempo, position and transport as the engine takes them from the host.
struct PlayHeadInfo
{
    double bpm = 120.0;
    double ppqPosition = -1.0; // -1: the host gives no musical position
    bool isPlaying = false;
};

// What the host's position says, with the defaults above for anything it leaves out.
PlayHeadInfo toPlayHeadInfo (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;

// Reads the play head once; no play head gives the defaults. Audio thread safe.
PlayHeadInfo readPlayHead (juce::AudioPlayHead* playHead);
