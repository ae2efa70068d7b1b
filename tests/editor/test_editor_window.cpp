// The editor window: its size from the stored settings, its limits and aspect, the scaling of
// the panel, when a size is saved to the settings file, and the motion clock.

#include "EditorFixture.h"
#include "Palette.h"
#include "SettingsFile.h"
#include "TextScaling.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class EditorWindowTest : public EditorFixture
{
protected:
    // The uiSize in the settings file, or -1 when the file does not exist.
    static double savedSize()
    {
        if (! oxilSettingsFileLocation().existsAsFile())
            return -1.0;

        return openOxilSettingsFile()->getDoubleValue ("uiSize", -2.0);
    }

    static double now() { return juce::Time::getMillisecondCounterHiRes(); }

    // Runs the message loop until the settings file holds the size or the time runs out;
    // returns the milliseconds that took (or -1).
    static double waitForSavedSize (double size)
    {
        const double start = now();
        return runMessageLoopUntil ([size] { return std::abs (savedSize() - size) < 1e-4; }) ? now() - start : -1.0;
    }

    // Lets the editor's timer tick on past the delay after which it saves a settled size, counted
    // from now: a size it took for the user's would be saved by the last of these ticks.
    void tickPastTheSaveDelay()
    {
        const double start = now();
        EXPECT_TRUE (runMessageLoopUntil ([&] { return now() - start > OxilAudioProcessorEditor::saveDelayMs; }));
        EXPECT_TRUE (waitForEditorTimerTicks (2));
    }

    float panelScale() { return content().getTransform().mat00; }
};
} // namespace

TEST_F (EditorWindowTest, CreateEditorMakesThisEditor)
{
    std::unique_ptr<juce::AudioProcessorEditor> made (processor().createEditorIfNeeded());
    EXPECT_NE (dynamic_cast<OxilAudioProcessorEditor*> (made.get()), nullptr);
    processor().editorBeingDeleted (made.get());
}

TEST_F (EditorWindowTest, OpensAtTheStoredSize)
{
    struct Row { float stored; int width, height; };
    const Row rows[] = { { 0.65f, 676, 494 }, { 0.85f, 884, 646 }, { 1.5f, 1560, 1140 }, { 2.0f, 1560, 1140 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.stored);
        // As a project state would leave them: stored, not written to the file.
        processor().setUiSettings ({ row.stored, 1.0f, true }, false);
        closeEditor();

        EXPECT_EQ (editor().getWidth(), row.width);
        EXPECT_EQ (editor().getHeight(), row.height);
        EXPECT_EQ (content().getBounds(), juce::Rectangle<int> (0, 0, 1040, 760));
        EXPECT_NEAR (panelScale(), (float) row.width / 1040.0f, 1e-4f);
        EXPECT_FLOAT_EQ (content().look.textScale, processor().getUiSettings().getEffectiveTextScale());
        EXPECT_FALSE (editor().isScaleSavePending());
    }
}

TEST_F (EditorWindowTest, ResizeLimitsKeepTheAspect)
{
    auto& window = editor();
    EXPECT_TRUE (window.isResizable());
    EXPECT_NE (window.resizableCorner, nullptr);

    auto* constrainer = window.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 676);
    EXPECT_EQ (constrainer->getMinimumHeight(), 494);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1560);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1140);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.368421052631579);

    // A drag far past either end stops at the limits, at the design's aspect.
    for (const auto& wanted : { juce::Rectangle<int> (0, 0, 3000, 1200), juce::Rectangle<int> (0, 0, 100, 90) })
    {
        auto bounds = wanted;
        constrainer->checkBounds (bounds, window.getBounds(), {}, false, false, true, true);
        EXPECT_GE (bounds.getWidth(), 676);
        EXPECT_LE (bounds.getWidth(), 1560);
        EXPECT_NEAR ((double) bounds.getWidth() / bounds.getHeight(), 1040.0 / 760.0, 0.01);
    }
}

TEST_F (EditorWindowTest, HostResizeScalesThePanelAndLeavesAnInkBand)
{
    auto& window = editor();
    window.setSize (900, 700); // taller than the design's aspect

    EXPECT_NEAR (panelScale(), 900.0f / 1040.0f, 1e-5f);
    EXPECT_EQ (content().getBoundsInParent().getPosition(), juce::Point<int> (0, 0));
    EXPECT_TRUE (window.isScaleSavePending());

    const auto picture = window.createComponentSnapshot (window.getLocalBounds());
    const auto band = picture.getPixelAt (450, 690); // below the scaled panel (it ends near 658)
    EXPECT_EQ (band.getRed(), ink.getRed());
    EXPECT_EQ (band.getGreen(), ink.getGreen());
    EXPECT_EQ (band.getBlue(), ink.getBlue());
}

TEST_F (EditorWindowTest, OpeningWritesNoSettings)
{
    // Lets the timer tick with the window showing (it refreshes the IMPACT readout), for longer
    // than a size is held before it is saved.
    const auto showAndTick = [this]
    {
        processor().loudnessImpactDb.store (4.0f);
        showOnDesktop();
        EXPECT_TRUE (runMessageLoopUntil ([this] { return content().smoothedImpact > 2.0f; }));
        tickPastTheSaveDelay();
        EXPECT_FALSE (editor().isScaleSavePending()) << "opening took a size for the user's";
    };

    // A fresh home has no settings file, and opening the editor must not make one.
    showAndTick();
    EXPECT_EQ (savedSize(), -1.0);
    closeEditor();

    // The file says 1.0; this instance's project says 0.65. Opening shows 0.65 and the file
    // shared by every instance keeps 1.0.
    processor().setUiSettings ({ 1.0f, 1.0f, true }, true);
    ASSERT_DOUBLE_EQ (savedSize(), 1.0);
    const auto written = oxilSettingsFileLocation().getLastModificationTime();
    processor().setUiSettings ({ 0.65f, 1.0f, true }, false);

    EXPECT_EQ (editor().getWidth(), 676);
    EXPECT_FALSE (editor().isScaleSavePending());
    showAndTick();
    EXPECT_DOUBLE_EQ (savedSize(), 1.0);
    EXPECT_EQ (oxilSettingsFileLocation().getLastModificationTime(), written);
}

TEST_F (EditorWindowTest, ResizeIsSavedHalfASecondAfterItSettles)
{
    showOnDesktop();
    const double before = savedSize();

    editor().setSize (1040, 760);
    EXPECT_TRUE (editor().isScaleSavePending());

    const double tookMs = waitForSavedSize (1.0);
    ASSERT_GE (tookMs, 0.0) << "never saved";
    EXPECT_GE (tookMs, 500.0) << "saved before the size had settled, was " << before;
    EXPECT_FALSE (editor().isScaleSavePending());
    EXPECT_FLOAT_EQ (processor().getUiSettings().uiSize, 1.0f);
    EXPECT_EQ (editor().getWidth(), 1040); // saving leaves the window alone
}

TEST_F (EditorWindowTest, ContinuousDragSavesOnlyOnceStill)
{
    showOnDesktop();

    // The test ticks the window itself, so a loaded machine cannot stretch the drag: each tick
    // of a drag finds a new size, as the 24 Hz timer would while the corner moves.
    editor().stopTimer();

    // Drag for a second, a step every 100 ms (the drag's own time; a slow machine only stretches
    // it, and every tick still finds a new size): nothing may be saved meanwhile.
    int width = 884;
    double lastChangeTick = 0.0;
    for (int step = 0; step < 10; ++step)
    {
        width += 12;
        editor().setSize (width, juce::roundToInt (width * 760.0 / 1040.0));
        lastChangeTick = now();
        editor().timerCallback();
        EXPECT_EQ (savedSize(), -1.0) << "step " << step;
        EXPECT_TRUE (editor().isScaleSavePending());
        juce::Thread::sleep (100);
    }

    // Held still, the size is saved on the first tick at least 500 ms after the last change.
    const float finalScale = (float) width / 1040.0f;
    bool saved = false;
    while (! saved && now() - lastChangeTick < 10000.0)
    {
        editor().timerCallback();
        const double tickedBy = now();
        saved = std::abs (savedSize() - finalScale) < 1e-4;

        if (saved)
        {
            EXPECT_GE (tickedBy - lastChangeTick, 500.0);
        }
        else
        {
            EXPECT_EQ (savedSize(), -1.0);
            juce::Thread::sleep (10);
        }
    }

    EXPECT_TRUE (saved);
    EXPECT_FALSE (editor().isScaleSavePending());
}

TEST_F (EditorWindowTest, ResizeWithinTheThresholdIsNotSaved)
{
    editor().setSize (885, 647); // 0.851 against the stored 0.85
    EXPECT_FALSE (editor().isScaleSavePending());
}

TEST_F (EditorWindowTest, StoreUiSettingsResizesAndSavesAtOnce)
{
    editor().storeUiSettings ({ 1.15f, 1.3f, false });

    EXPECT_EQ (editor().getWidth(), 1196);
    EXPECT_EQ (editor().getHeight(), 874);
    EXPECT_NEAR (savedSize(), 1.15, 1e-6);
    EXPECT_FALSE (openOxilSettingsFile()->getBoolValue ("uiReverseLink", true));
    EXPECT_FLOAT_EQ (content().look.textScale, 1.3f);
    EXPECT_FALSE (editor().isScaleSavePending());

    // Out-of-range values are brought into range first.
    editor().storeUiSettings ({ 9.0f, 0.1f, true });
    EXPECT_EQ (editor().getWidth(), 1560);
    EXPECT_NEAR (savedSize(), 1.5, 1e-6);
}

TEST_F (EditorWindowTest, TimerRefreshesOnlyWhileShowing)
{
    EXPECT_EQ (editor().getTimerInterval(), 1000 / 24);

    processor().loudnessImpactDb.store (4.0f);
    EXPECT_TRUE (waitForEditorTimerTicks (2));
    EXPECT_FLOAT_EQ (content().smoothedImpact, 0.0f);

    showOnDesktop();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return content().smoothedImpact > 1.0f; }));
}

TEST_F (EditorWindowTest, MotionClockFreezesRunsAndPauses)
{
    showOnDesktop();

    editor().freezeMotionTime (2.5);
    EXPECT_DOUBLE_EQ (content().motionTime, 2.5);
    EXPECT_TRUE (waitForEditorTimerTicks (2));
    EXPECT_DOUBLE_EQ (content().motionTime, 2.5);

    // Released, it runs on from where it stood (tape motion is on by default).
    editor().freezeMotionTime (-1.0);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return content().motionTime > 2.5; }));
    EXPECT_DOUBLE_EQ (content().motionTime, editor().getMotionClock());

    // With tape motion off the clock stands still while the panel still refreshes.
    setPlainValue ("motion", 0.0f);
    const double paused = editor().getMotionClock();
    processor().loudnessImpactDb.store (4.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return content().smoothedImpact > 2.0f; }));
    EXPECT_DOUBLE_EQ (content().motionTime, paused);

    // An amount at the threshold counts as off too.
    setPlainValue ("motion", 1.0f);
    setPlainValue ("motionAmount", 0.0f);
    processor().loudnessImpactDb.store (-4.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return content().smoothedImpact < 0.0f; }));
    EXPECT_DOUBLE_EQ (content().motionTime, paused);
}

TEST_F (EditorWindowTest, MotionClockNeverJumpsMoreThanATenthOfASecond)
{
    showOnDesktop();
    editor().stopTimer();
    const double start = editor().getMotionClock();

    juce::Thread::sleep (400); // a frame far longer than a tenth of a second
    const double longFrameEnd = now();
    editor().timerCallback();
    EXPECT_NEAR (editor().getMotionClock() - start, 0.1, 1e-9);
    EXPECT_DOUBLE_EQ (content().motionTime, editor().getMotionClock());

    // The next frame runs from the end of that one: the clock moves on by no more than the time
    // between the two ticks, not by another long frame.
    const double clockBefore = editor().getMotionClock();
    editor().timerCallback();
    const double betweenTicks = 0.001 * (now() - longFrameEnd);
    EXPECT_GE (editor().getMotionClock(), clockBefore);
    EXPECT_LE (editor().getMotionClock() - clockBefore, std::min (betweenTicks, 0.1) + 1e-9);
}

TEST_F (EditorWindowTest, ViewAndHistoryHooks)
{
    auto& p = content();
    editor().setAdvancedView (true);
    EXPECT_TRUE (p.scope->isVisible());

    p.refresh();
    EXPECT_TRUE (p.scope->historyPrimed);
    editor().resetScopeHistory();
    EXPECT_FALSE (p.scope->historyPrimed);

    editor().setAdvancedView (false);
    EXPECT_FALSE (p.scope->isVisible());
}

TEST_F (EditorWindowTest, TextOverflowCountIsTakenOnce)
{
    OxilAudioProcessorEditor::takeTextOverflowCount();
    textOverflowCounter += 3;
    EXPECT_EQ (OxilAudioProcessorEditor::textOverflowCount(), 3);
    EXPECT_EQ (OxilAudioProcessorEditor::takeTextOverflowCount(), 3);
    EXPECT_EQ (OxilAudioProcessorEditor::takeTextOverflowCount(), 0);
}

TEST_F (EditorWindowTest, LateAnswersFindThePanelGoneAndDoNothing)
{
    juce::Component::SafePointer<OxilAudioProcessorEditor::Content> panel (&content());
    showOnDesktop();
    EXPECT_TRUE (waitForEditorTimerTicks (1)); // the shown panel has run
    closeEditor();
    ASSERT_EQ (panel.getComponent(), nullptr);

    // A menu choice arriving after the window closed: no resize, no settings written, no crash.
    OxilAudioProcessorEditor::Content::handleInterfaceMenuResult (panel, 106);
    OxilAudioProcessorEditor::Content::handlePresetMenuResult (panel, 3, {});
    EXPECT_TRUE (runPostedMessages()); // anything the answers set off has happened

    EXPECT_EQ (savedSize(), -1.0);
    EXPECT_FLOAT_EQ (processor().getUiSettings().uiSize, 0.85f);
    EXPECT_EQ (processor().currentFactoryPreset.load(), 0);
}
