/*
 * Turns the host's optional play-head position into a PlayHeadInfo. The defaults stay when there
 * is no position, or when the host leaves out the tempo or the musical position.
 */
#include "PlayHeadInfo.h"

PlayHeadInfo toPlayHeadInfo (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    PlayHeadInfo info;

    if (! position.hasValue())
        return info;

    if (const auto bpm = position->getBpm())
        info.bpm = *bpm;

    if (const auto ppq = position->getPpqPosition())
        info.ppqPosition = *ppq;

    info.isPlaying = position->getIsPlaying();
    return info;
}

PlayHeadInfo readPlayHead (juce::AudioPlayHead* playHead)
{
    if (playHead == nullptr)
        return {};

    return toPlayHeadInfo (playHead->getPosition());
}
