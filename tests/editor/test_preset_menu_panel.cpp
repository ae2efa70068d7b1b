// The preset strip on the panel: stepping, the menu's answers and the name
// dialog as the panel carries them out, and answers that arrive after the
// panel has gone (these run under the sanitizers).

#include "EditorFixture.h"
#include "PresetMenu.h"
#include "PresetNameDialog.h"

#include <gtest/gtest.h>

namespace
{
class PresetPanelTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        content().openPresetFolder = [this] (const juce::File& folder)
        {
            openedFolders.add (folder);
            return true;
        };
    }

    juce::Component::SafePointer<Content> panel() { return &content(); }
    juce::String presetText() { return content().presetButton.getButtonText(); }

    static bool aMenuIsOpen() { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }

    // Runs the message loop until the open name dialog has gone (it deletes itself once its answer
    // has been handled).
    bool waitForTheDialogToGo()
    {
        return runMessageLoopUntil ([this] { return content().presetNameDialog.get() == nullptr; });
    }

    juce::File presetFile (const juce::String& name) const
    {
        return OxilAudioProcessor::getUserPresetFolder().getChildFile (name + ".oxilpreset");
    }

    juce::Array<juce::File> openedFolders;
};
} // namespace

TEST_F (PresetPanelTest, ArrowsStepThroughThePresetsAndShowTheName)
{
    showOnDesktop();

    clickOn (content().nextPresetButton);
    EXPECT_EQ (presetText(), "Amber Keys");
    clickOn (content().previousPresetButton);
    clickOn (content().previousPresetButton);
    EXPECT_EQ (presetText(), "Bar Swell");
    EXPECT_EQ (processor().currentFactoryPreset.load(), 61);
}

TEST_F (PresetPanelTest, ButtonsOpenTheirMenus)
{
    showOnDesktop();

    for (auto* button : { &content().presetButton, &content().interfaceButton })
    {
        SCOPED_TRACE (button->getName());
        clickOn (*button);
        EXPECT_TRUE (runMessageLoopUntil (aMenuIsOpen)) << "the click opens a menu";
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "the menu was already closed";
        EXPECT_TRUE (runPostedMessages()); // the dismissal reaches the menu's answer
        EXPECT_FALSE (aMenuIsOpen());
        EXPECT_EQ (presetText(), "Soft Focus");
    }

    // A menu still open when the editor closes goes without harm.
    clickOn (content().presetButton);
    EXPECT_TRUE (runMessageLoopUntil (aMenuIsOpen)) << "the click opens a menu";
    closeEditor();
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (runPostedMessages());
    EXPECT_EQ (processor().currentFactoryPreset.load(), 0);
}

TEST_F (PresetPanelTest, MenuAnswersActAndRefreshThePanel)
{
    auto snapshot = PresetMenuSnapshot::capture (processor());

    Content::handlePresetMenuResult (panel(), 5, snapshot);
    EXPECT_EQ (presetText(), "Clean Slate");

    setPlainValue ("warmth", 44.0f);
    content().refresh();
    EXPECT_EQ (presetText(), "Clean Slate *");

    Content::handlePresetMenuResult (panel(), PresetMenuIds::showFolder, snapshot);
    ASSERT_EQ (openedFolders.size(), 1);
    EXPECT_EQ (openedFolders[0], OxilAudioProcessor::getUserPresetFolder());
    EXPECT_TRUE (openedFolders[0].isDirectory());

    ASSERT_TRUE (processor().saveUserPreset ("Lead"));
    snapshot = PresetMenuSnapshot::capture (processor());
    Content::handlePresetMenuResult (panel(), PresetMenuIds::deleteActive, snapshot);
    EXPECT_FALSE (presetFile ("Lead").exists());
    EXPECT_EQ (presetText(), "Clean Slate *");
}

TEST_F (PresetPanelTest, SaveAsAsksForANameAndSavesIt)
{
    showOnDesktop();
    Content::handlePresetMenuResult (panel(), PresetMenuIds::saveAs, PresetMenuSnapshot::capture (processor()));

    auto* dialog = content().presetNameDialog.get();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isCurrentlyModal());
    EXPECT_EQ (dialog->getTextEditorContents (presetNameEditorName), "Soft Focus (mine)");

    dialog->getTextEditor (presetNameEditorName)->setText ("My Lead");
    static_cast<juce::Component*> (dialog)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The key clicks Save a moment later; the answer is handled, then the dialog goes.
    EXPECT_TRUE (waitForTheDialogToGo());
    EXPECT_TRUE (presetFile ("My Lead").existsAsFile());
    EXPECT_EQ (presetText(), "My Lead");

    // Offered again over a user preset, the dialog proposes its name.
    Content::handlePresetMenuResult (panel(), PresetMenuIds::saveAs, PresetMenuSnapshot::capture (processor()));
    ASSERT_NE (content().presetNameDialog.get(), nullptr);
    EXPECT_EQ (content().presetNameDialog.get()->getTextEditorContents (presetNameEditorName), "My Lead");
    static_cast<juce::Component*> (content().presetNameDialog.get())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (waitForTheDialogToGo());
}

TEST_F (PresetPanelTest, LateMenuAnswersFindThePanelGoneAndDoNothing)
{
    ASSERT_TRUE (processor().saveUserPreset ("Lead"));
    const auto snapshot = PresetMenuSnapshot::capture (processor());
    const auto gone = panel();
    closeEditor();
    ASSERT_EQ (gone.getComponent(), nullptr);

    for (const int id : { 5, PresetMenuIds::firstUser, PresetMenuIds::save, PresetMenuIds::saveAs,
                          PresetMenuIds::deleteActive, PresetMenuIds::showFolder })
        Content::handlePresetMenuResult (gone, id, snapshot);

    EXPECT_TRUE (runPostedMessages()); // anything the answers set off has happened
    EXPECT_TRUE (processor().userPresetActive);
    EXPECT_EQ (processor().getCurrentPresetName(), "Lead");
    EXPECT_TRUE (presetFile ("Lead").existsAsFile());
    EXPECT_TRUE (openedFolders.isEmpty());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (PresetPanelTest, LateDialogAnswersFindThePanelGoneAndDoNothing)
{
    // Answered, but the editor closes before the answer is delivered.
    showOnDesktop();
    Content::handlePresetMenuResult (panel(), PresetMenuIds::saveAs, PresetMenuSnapshot::capture (processor()));
    auto* dialog = content().presetNameDialog.get();
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor (presetNameEditorName)->setText ("Too Late");
    dialog->exitModalState (1);
    closeEditor();
    EXPECT_TRUE (runPostedMessages()); // the answer is delivered, to a panel that has gone
    EXPECT_FALSE (presetFile ("Too Late").exists());

    // Still open when the editor closes: the dialog goes with the panel.
    showOnDesktop();
    Content::handlePresetMenuResult (panel(), PresetMenuIds::saveAs, PresetMenuSnapshot::capture (processor()));
    juce::Component::SafePointer<juce::AlertWindow> open (content().presetNameDialog.get());
    ASSERT_NE (open.getComponent(), nullptr);
    open->getTextEditor (presetNameEditorName)->setText ("Orphan");
    closeEditor();
    EXPECT_EQ (open.getComponent(), nullptr);
    EXPECT_TRUE (runPostedMessages());
    EXPECT_FALSE (presetFile ("Orphan").exists());

    Content::handlePresetNameResult (nullptr, 1, "Nobody");
    EXPECT_FALSE (presetFile ("Nobody").exists());
    EXPECT_FALSE (processor().userPresetActive);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
