/*
 * Hosts the Content panel at its fixed design size and scales it uniformly to the window with a
 * transform, within the size limits and a fixed aspect ratio. A timer advances the motion clock
 * while the motion parameters are on, then refreshes and repaints the content. It also saves a new
 * window scale once the width has held steady for saveDelayMs. applyUiSettings sanitises and
 * stores settings, resizes the window and updates the text scale. resized marks a save as pending
 * when the scale drifts from the stored size.
 */
#include "PluginEditor.h"

#include "Palette.h"
#include "ParameterReaders.h"
#include "TextScaling.h"

#include <cmath>

namespace
{
int scaledLength (int designLength, float scale)
{
    // Rounds to the nearest pixel; for example, 1040 × 0.75 gives 780.
    return (int) std::lroundf ((float) designLength * scale);
}
} // namespace

OxilAudioProcessorEditor::OxilAudioProcessorEditor (OxilAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      processor (processorToEdit),
      content (std::make_unique<Content> (processorToEdit))
{
    setOpaque (true);
    addAndMakeVisible (*content);

    setResizable (true, true);
    setResizeLimits (scaledLength (designWidth, minimumScale), scaledLength (designHeight, minimumScale),
                     scaledLength (designWidth, maximumScale), scaledLength (designHeight, maximumScale));

    if (auto* constrainer = getConstrainer())
        constrainer->setFixedAspectRatio (aspectRatio);

    content->onUiSettingsChange = [this] (const OxilAudioProcessor::UiSettings& settings)
    {
        applyUiSettings (settings, true);
    };

    // The first apply does not persist. sizeRestored is still false here, so the resize it
    // triggers does not mark a save.
    applyUiSettings (processor.getUiSettings(), false);

    lastTimerMs = juce::Time::getMillisecondCounterHiRes();
    // Setting this after the restore means the first tick sees no scale change.
    lastSeenScale = (float) getWidth() / (float) designWidth;

    // From here on a size change is the host's or the user's, and worth remembering.
    sizeRestored = true;

    startTimerHz (timerHz);
}

OxilAudioProcessorEditor::~OxilAudioProcessorEditor()
{
    // No tick may run while the panel goes.
    stopTimer();
    // The content is destroyed explicitly, after the timer has stopped and before the base editor
    // is torn down.
    content.reset();
}

void OxilAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (ink);
}

void OxilAudioProcessorEditor::resized()
{
    if (content == nullptr)
        return;

    // The content always keeps its design size; only the transform scales it.
    content->setBounds (0, 0, designWidth, designHeight);

    // The smaller of the two ratios is used, so the whole panel always fits inside the window.
    const float scale = juce::jmin ((float) getHeight() / (float) designHeight, (float) getWidth() / (float) designWidth);

    // A window squeezed to nothing would make a transform without an inverse.
    if (scale > 0.0f)
        content->setTransform (juce::AffineTransform::scale (scale));

    if (sizeRestored && std::abs (scale - processor.getUiSettings().uiSize) > scaleChangeThreshold)
        scaleSavePending = true;
}

void OxilAudioProcessorEditor::timerCallback()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    // dt is clamped to [0, maximumFrameSeconds], so a stall or a clock jump cannot make the motion
    // leap.
    const double dt = juce::jlimit (0.0, maximumFrameSeconds, (now - lastTimerMs) * 0.001);
    lastTimerMs = now;

    // A hidden editor still updates lastTimerMs, so dt stays small when it shows again.
    if (! isShowing())
        return;

    const float scale = (float) getWidth() / (float) designWidth;

    // Each change restarts the wait. The save happens only after the width has stopped changing
    // for saveDelayMs.
    if (std::abs (scale - lastSeenScale) > scaleChangeThreshold)
    {
        lastSeenScale = scale;
        lastScaleChangeMs = now;
    }

    if (scaleSavePending && now - lastScaleChangeMs >= saveDelayMs)
    {
        scaleSavePending = false;
        auto settings = processor.getUiSettings();
        settings.uiSize = juce::jlimit (minimumScale, maximumScale, scale);
        processor.setUiSettings (settings, true);
        content->applyTextScale (settings.getEffectiveTextScale());
    }

    // While frozen, the tick does no refresh or repaint; freezeMotionTime has already done both.
    if (motionClockFrozen)
        return;

    // Both parameters must be on; otherwise the clock holds but the content still refreshes.
    const bool motionOn = parameterValue (processor, "motion", 0.0f) > 0.5f
                       && parameterValue (processor, "motionAmount", 0.0f) > 0.001f;

    if (motionOn)
        motionClock += dt;

    content->motionTime = motionClock;
    content->refresh();
    content->repaint();
}

void OxilAudioProcessorEditor::applyUiSettings (const OxilAudioProcessor::UiSettings& settings, bool persist)
{
    const auto s = settings.sanitised();
    processor.setUiSettings (s, persist);
    setSize (scaledLength (designWidth, s.uiSize), scaledLength (designHeight, s.uiSize));
    content->applyTextScale (s.getEffectiveTextScale());
    repaint();
}

void OxilAudioProcessorEditor::freezeMotionTime (double seconds)
{
    // A negative value unfreezes and keeps the current clock value.
    motionClockFrozen = seconds >= 0.0;

    if (motionClockFrozen)
        motionClock = seconds;

    content->motionTime = motionClock;
    content->refresh();
    content->repaint();
}

void OxilAudioProcessorEditor::setAdvancedView (bool advanced)
{
    // View 1 is ADVANCED and view 0 is MAIN.
    content->showView (advanced ? 1 : 0);
}

void OxilAudioProcessorEditor::selectModuleGroup (int group)
{
    content->selectGroup (group);
}

void OxilAudioProcessorEditor::resetScopeHistory()
{
    content->scope->historyPrimed = false;
}

void OxilAudioProcessorEditor::storeUiSettings (const OxilAudioProcessor::UiSettings& settings)
{
    applyUiSettings (settings, true);
}

int OxilAudioProcessorEditor::textOverflowCount() noexcept
{
    return ::textOverflowCount();
}

int OxilAudioProcessorEditor::takeTextOverflowCount() noexcept
{
    return ::takeTextOverflowCount();
}
