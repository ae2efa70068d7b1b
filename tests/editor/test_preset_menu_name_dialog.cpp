/*
 * Tests the step from a typed preset name to a saved user preset. savePresetFromDialog takes a
 * dialog result and text and saves only on result 1 with a name that is left after cleaning.
 * initialPresetName picks the text the dialog proposes, and createPresetNameDialog builds the
 * AlertWindow. OpenPresetNameDialog shows that window modally over a panel and hands the answer to
 * a callback. PanelWithDialog wires these together, and MessageLoop delivers the posted clicks and
 * answers so the tests can check that an answer reaching a gone panel or dialog is dropped.
 */
#include "MessageLoop.h"
#include "Palette.h"
#include "PluginProcessor.h"
#include "PresetNameDialog.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
class PresetNameDialogTest : public ProcessorFixture
{
protected:
    // Each case deletes this folder first, so files left by an earlier case are never counted.
    juce::File folder() const { return OxilAudioProcessor::getUserPresetFolder(); }

    // Every preset file anywhere under the temporary home.
    juce::Array<juce::File> presetFilesUnderHome() const
    {
        // The search covers the whole home, not just the preset folder, so a name like "../../x"
        // that escaped the folder would still be found and fail the single-file check.
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
            .findChildFiles (juce::File::findFiles, true, "*.oxilpreset");
    }
};

// A panel with a dialog over it, recording the answers that reach it.
struct PanelWithDialog
{
    PanelWithDialog()
    {
        panel->setBounds (0, 0, 300, 200);
        panel->addToDesktop (0);
        panel->setVisible (true);
        // The callback captures this, so answers land in this instance's vector.
        dialog.show (*panel, "Soft Focus (mine)", [this] (int result, const juce::String& name)
        {
            answers.push_back ({ result, name });
        });
    }

    // Held by a unique_ptr so a test can destroy the panel while the dialog or its pending answer
    // still exists.
    std::unique_ptr<juce::Component> panel = std::make_unique<juce::Component>();
    OpenPresetNameDialog dialog;
    std::vector<std::pair<int, juce::String>> answers;
};
} // namespace

TEST_F (PresetNameDialogTest, AnswersSaveOnlyANameThatIsLeftAfterCleaning)
{
    struct Case
    {
        juce::String typed;
        int result;
        std::optional<juce::String> savedAs;
    };

    // Seventy characters, so the last case shows the saved name cut to its first 60.
    const juce::String seventy = juce::String::repeatedString ("abcdefghij", 7);

    const std::vector<Case> cases {
        { "My Lead", 1, juce::String ("My Lead") },
        { "  Padded  ", 1, juce::String ("Padded") },
        { "", 1, std::nullopt },
        { "   \t ", 1, std::nullopt },
        { "My Lead", 0, std::nullopt },           // Cancel or escape
        { "???", 1, std::nullopt },               // nothing left after cleaning
        { "a/b:c", 1, juce::String ("abc") },
        { "../../x", 1, juce::String ("....x") },
        { seventy, 1, seventy.substring (0, 60) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("\"" + c.typed + "\" answered " + juce::String (c.result));
        // Resetting the folder and loading factory preset 0 makes userPresetActive start false in
        // every case.
        folder().deleteRecursively();
        processor().loadFactoryPreset (0);

        const bool tried = savePresetFromDialog (processor(), c.result, c.typed);
        EXPECT_EQ (tried, c.result == 1 && c.typed.trim().isNotEmpty());

        const auto files = presetFilesUnderHome();
        if (! c.savedAs.has_value())
        {
            EXPECT_TRUE (files.isEmpty());
            EXPECT_FALSE (processor().userPresetActive);
            continue;
        }

        ASSERT_EQ (files.size(), 1);
        // The file must sit directly in the user preset folder. "../../x" keeps its dots and loses
        // its slashes, giving "....x" there.
        EXPECT_EQ (files[0].getParentDirectory(), folder());
        EXPECT_EQ (files[0].getFileNameWithoutExtension(), *c.savedAs);
        EXPECT_TRUE (processor().userPresetActive);
        EXPECT_EQ (processor().getCurrentPresetName(), *c.savedAs);
    }
}

TEST_F (PresetNameDialogTest, ProposesTheUserPresetNameOrTheFactoryNameMarkedAsMine)
{
    // The fixture's starting factory preset is proposed with " (mine)" added. Once a user preset
    // is saved, its own name is proposed unchanged.
    EXPECT_EQ (initialPresetName (processor()), "Soft Focus (mine)");

    processor().loadFactoryPreset (61);
    EXPECT_EQ (initialPresetName (processor()), "Bar Swell (mine)");

    ASSERT_TRUE (processor().saveUserPreset ("Lead"));
    EXPECT_EQ (initialPresetName (processor()), "Lead");
}

TEST_F (PresetNameDialogTest, DialogHoldsTheNameFieldAndTwoButtons)
{
    // With a null callback the dialog is only built and inspected, never shown.
    const auto dialog = createPresetNameDialog ("Lead", nullptr);

    EXPECT_EQ (dialog->getName(), "Save OXIL preset");
    ASSERT_NE (dialog->getTextEditor (presetNameEditorName), nullptr);
    EXPECT_EQ (dialog->getTextEditorContents (presetNameEditorName), "Lead");
    EXPECT_FALSE (dialog->getTextEditor (presetNameEditorName)->getPasswordCharacter() != 0);
    EXPECT_EQ (dialog->getNumButtons(), 2);
    EXPECT_EQ (dialog->findColour (juce::AlertWindow::backgroundColourId), juce::Colour (0xff17241e));
    EXPECT_EQ (dialog->findColour (juce::AlertWindow::textColourId), paper);
    EXPECT_EQ (dialog->findColour (juce::AlertWindow::outlineColourId), sage.withAlpha (0.3f));
}

TEST_F (PresetNameDialogTest, ReturnSavesAndEscapeCancels)
{
    struct Case
    {
        int key;
        int result;
    };

    // Return maps to answer 1 (save) and Escape to 0 (cancel). In both cases the typed text is
    // still passed on.
    for (const auto& c : { Case { juce::KeyPress::returnKey, 1 }, Case { juce::KeyPress::escapeKey, 0 } })
    {
        SCOPED_TRACE (c.key);
        PanelWithDialog scene;
        auto* dialog = scene.dialog.get();
        ASSERT_NE (dialog, nullptr);
        EXPECT_TRUE (dialog->isCurrentlyModal());
        EXPECT_EQ (dialog->getTextEditorContents (presetNameEditorName), "Soft Focus (mine)");

        dialog->getTextEditor (presetNameEditorName)->setText ("My Lead");
        // The call goes through the Component base to reach the window's key handling. A true
        // result means the key was taken.
        EXPECT_TRUE (static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (c.key)));
        // The key clicks its button a moment later, and the answer comes after that.
        EXPECT_TRUE (MessageLoop::runUntil ([&] { return ! scene.answers.empty(); })) << "no answer came";
        // Flushing what is still posted lets the dialog's self-deletion happen and shows no second
        // answer follows.
        EXPECT_TRUE (MessageLoop::runPosted());

        ASSERT_EQ (scene.answers.size(), 1u);
        EXPECT_EQ (scene.answers[0].first, c.result);
        EXPECT_EQ (scene.answers[0].second, "My Lead");
        EXPECT_EQ (scene.dialog.get(), nullptr); // it deleted itself once answered
    }
}

// The dialog or the panel may go before the answer is handled; the answer must
// then touch neither.
TEST_F (PresetNameDialogTest, AnswerAfterThePanelOrTheDialogIsGoneDoesNothing)
{
    {
        PanelWithDialog scene;
        // exitModalState posts answer 1. The panel is destroyed before it is delivered, so the
        // callback must not record it.
        scene.dialog.get()->exitModalState (1);
        scene.panel.reset();
        EXPECT_TRUE (MessageLoop::runPosted()); // the dismissal's answer is delivered
        EXPECT_TRUE (scene.answers.empty());
        EXPECT_EQ (scene.dialog.get(), nullptr);
    }
    {
        // Deleted by someone else than its own dismissal.
        PanelWithDialog scene;
        // Deleting the window directly still posts a dismissal, and that answer must not reach the
        // callback either.
        delete scene.dialog.get();
        EXPECT_TRUE (MessageLoop::runPosted()); // the dismissal's answer is delivered
        EXPECT_TRUE (scene.answers.empty());
    }
    {
        // The panel's hold goes with the panel and closes the dialog at once.
        PanelWithDialog scene;
        // The SafePointer watches the window apart from the holder, so it can show the window is
        // gone.
        juce::Component::SafePointer<juce::AlertWindow> dialog (scene.dialog.get());
        scene.dialog.close();
        EXPECT_EQ (dialog.getComponent(), nullptr);
        scene.panel.reset();
        EXPECT_TRUE (MessageLoop::runPosted()); // the dismissal's answer is delivered
        EXPECT_TRUE (scene.answers.empty());
    }
    {
        // Members are destroyed in reverse order, so answers and dialog go before the panel. The
        // answer posted afterwards must touch none of them.
        auto scene = std::make_unique<PanelWithDialog>();
        juce::Component::SafePointer<juce::AlertWindow> dialog (scene->dialog.get());
        scene.reset();
        EXPECT_EQ (dialog.getComponent(), nullptr);
        EXPECT_TRUE (MessageLoop::runPosted()); // the dismissal's answer is delivered
    }
    // None of the four scenes may leave a modal component behind.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
