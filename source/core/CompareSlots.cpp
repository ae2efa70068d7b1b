#include "PluginProcessor.h"

void OxilAudioProcessor::toggleCompareSlot()
{
    beginUndoStep ("A/B");

    const auto leaving = juce::jlimit (0, 1, abActive);
    compareSlots[(size_t) leaving] = createSoundTree();

    abActive = 1 - leaving;
    auto& arriving = compareSlots[(size_t) abActive];

    // The first switch finds the other slot empty: it starts as a copy of the
    // live sound, so nothing audible changes.
    if (arriving.isValid())
        applySoundTree (arriving);
    else
        arriving = compareSlots[(size_t) leaving].createCopy();

    endUndoStep();
    hostViewRefresh.afterValuesChanged();
}

void OxilAudioProcessor::copyCompareSlot()
{
    const auto active = juce::jlimit (0, 1, abActive);
    compareSlots[(size_t) active] = createSoundTree();
    compareSlots[(size_t) (1 - active)] = compareSlots[(size_t) active].createCopy();
}
