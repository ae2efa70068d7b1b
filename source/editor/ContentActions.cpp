#include "PluginEditor.h"

#include "ChoiceCodes.h"

using Content = OxilAudioProcessorEditor::Content;

void Content::setChoiceParameter (const char* parameterID, int index)
{
    if (auto* parameter = processor.parameters.getParameter (parameterID))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
        parameter->endChangeGesture();
    }
}

void Content::selectCharacter (int index)
{
    setChoiceParameter ("character", index);
    refresh();
    // The halos and status colours follow the character, so the panel is redrawn as well.
    repaint();
}

void Content::selectPalette (int index)
{
    setChoiceParameter ("palette", index);
    refresh();
    repaint();
}

void Content::showView (int tab)
{
    advancedView = tab == 1;
    updateVisibility();
    resized();
    repaint();
}

void Content::selectGroup (int group)
{
    selectedGroup = juce::jlimit (0, moduleGroupCount - 1, group);
    scope->page = selectedGroup;
    scope->repaint();
    updateVisibility();
    resized();
    repaint();
}

void Content::undoLastChange()
{
    // Record the newest edits first (the tree writes them late), so undo takes back the last one.
    processor.parameters.copyState();
    processor.undoManager.undo();
    refresh();
    repaint();
}

void Content::redoLastChange()
{
    processor.parameters.copyState();
    processor.undoManager.redo();
    refresh();
    repaint();
}
