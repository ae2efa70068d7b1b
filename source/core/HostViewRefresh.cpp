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
    triggerAsyncUpdate();
}

void HostViewRefresh::handleAsyncUpdate()
{
    // JUCE 7 has no separate "values changed" flag; these two make hosts re-read
    // the program and the parameters.
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails {}.withProgramChanged (true)
                                                                        .withParameterInfoChanged (true));
}
