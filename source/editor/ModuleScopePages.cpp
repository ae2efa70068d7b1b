/*
 * Each ModuleScope page method gathers a ScopePageData and passes it to the free page function of
 * the same name. The data holds freshly read engine parameters, a pointer to the processor's
 * meters, and the scope's own histories, band gains and motion time. drawScope calls one of these
 * methods per paint, so the parameters are read once per frame.
 */
#include "ModuleScope.h"

#include "ClarityPage.h"
#include "CompPage.h"
#include "DisplaySnapshot.h"
#include "DrivePage.h"
#include "ModPage.h"
#include "MultibandPage.h"
#include "PluginProcessor.h"
#include "StereoPage.h"

// Each page draws from a fresh snapshot of the settings and the panel's histories; the drawing
// itself lives with each page.

static_assert (ModuleScope::historyLength == scopeHistoryLength);

namespace
{
ScopePageData pageDataOf (ModuleScope& scope)
{
    ScopePageData data;
    // The parameters are read again on every call, so each frame shows the current settings.
    data.settings = readEngineParameters (scope.processor);
    // Points at the processor's live meters, which the pages read while they draw.
    data.meters = &scope.processor.meterScope;
    data.inputHistory = scope.inputHistory;
    data.envelopeHistory = scope.envelopeHistory;
    data.outputHistory = scope.outputHistory;
    data.gainReductionHistory = scope.gainReductionHistory;
    data.smoothedBandGains = scope.smoothedBandGains;
    data.motionTime = scope.motionTime;
    return data;
}
} // namespace

void ModuleScope::drawDrivePage (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent)
{
    ::drawDrivePage (g, area, pageDataOf (*this), accent);
}

void ModuleScope::drawCompPage (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent)
{
    ::drawCompPage (g, area, pageDataOf (*this), accent);
}

void ModuleScope::drawMultibandPage (juce::Graphics& g, juce::Rectangle<float> area)
{
    ::drawMultibandPage (g, area, pageDataOf (*this));
}

void ModuleScope::drawClarityPage (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent)
{
    ::drawClarityPage (g, area, pageDataOf (*this), accent);
}

void ModuleScope::drawStereoPage (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent)
{
    ::drawStereoPage (g, area, pageDataOf (*this), accent);
}

void ModuleScope::drawModPage (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent)
{
    ::drawModPage (g, area, pageDataOf (*this), accent);
}
