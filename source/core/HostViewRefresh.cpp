#include "HostViewRefresh.h"

HostViewRefresh::HostViewRefresh (juce::AudioProcessor& processorToRefresh)
    : processor (processorToRefresh)
{
}

HostViewRefresh::~HostViewRefresh()
{
    cancelPendingUpdate();
}

void HostViewRefresh::afterValuesChanged()
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        announceValues = true;

    triggerAsyncUpdate();
}

void HostViewRefresh::afterStateRestored()
{
    triggerAsyncUpdate();
}

void HostViewRefresh::handleAsyncUpdate()
{
    if (announceValues.exchange (false))
        for (auto* parameter : processor.getParameters())
            parameter->sendValueChangedMessageToListeners (parameter->getValue());

    // JUCE 7 has no separate "values changed" flag; these two make hosts re-read
    // the program and the parameters.
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails {}.withProgramChanged (true)
                                                                        .withParameterInfoChanged (true));
}
