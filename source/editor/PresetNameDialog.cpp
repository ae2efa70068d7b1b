/*
 * Builds, shows and answers the dialog that names a new user preset. show closes any dialog still
 * open, creates a fresh AlertWindow, and hands it to the modal manager together with a
 * PresetNameAnswer. When the dialog is dismissed, that answer reads the text editor and passes the
 * text and the button result to the handler, which can use savePresetFromDialog.
 */
#include "PresetNameDialog.h"

#include "Palette.h"
#include "PluginProcessor.h"

juce::String initialPresetName (const OxilAudioProcessor& processor)
{
    const auto name = processor.getCurrentPresetName();
    // For a factory preset named Warm the proposal is "Warm (mine)".
    return processor.userPresetActive ? name : name + " (mine)";
}

std::unique_ptr<juce::AlertWindow> createPresetNameDialog (const juce::String& initialName, juce::Component* associatedComponent)
{
    auto dialog = std::make_unique<juce::AlertWindow> ("Save OXIL preset",
                                                       "Name your preset. It will appear under USER in every OXIL instance.",
                                                       juce::MessageBoxIconType::NoIcon,
                                                       associatedComponent);

    dialog->setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff17241e));
    dialog->setColour (juce::AlertWindow::textColourId, paper);
    dialog->setColour (juce::AlertWindow::outlineColourId, sage.withAlpha (0.3f));

    dialog->addTextEditor (presetNameEditorName, initialName, "Name:", false);
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    return dialog;
}

bool savePresetFromDialog (OxilAudioProcessor& processor, int result, const juce::String& typedName)
{
    // Result 1 is the Save button; a name made only of spaces is refused, and the name is passed
    // on untrimmed.
    if (result != 1 || typedName.trim().isEmpty())
        return false;

    processor.saveUserPreset (typedName);
    return true;
}

PresetNameAnswer::PresetNameAnswer (juce::Component& panelToWatch, juce::AlertWindow& dialogToRead, Handler onAnswer)
    : panel (&panelToWatch), dialog (&dialogToRead), handler (std::move (onAnswer))
{
}

void PresetNameAnswer::modalStateFinished (int result)
{
    // Either safe pointer reads null once its component has been deleted, and the handler is then
    // skipped.
    if (panel == nullptr || dialog == nullptr || handler == nullptr)
        return;

    handler (result, dialog->getTextEditorContents (presetNameEditorName));
}

void OpenPresetNameDialog::show (juce::Component& panel, const juce::String& initialName, PresetNameAnswer::Handler handler)
{
    // Closing first keeps at most one dialog per panel.
    close();

    auto created = createPresetNameDialog (initialName, &panel);
    // The safe pointer is taken before ownership passes on, so close() can still delete the dialog
    // later.
    dialog = created.get();
    // Allocated raw because the modal component manager takes ownership of the callback.
    auto* answer = new PresetNameAnswer (panel, *created, std::move (handler));

    // From here the modal manager owns the dialog and deletes it once dismissed.
    created.release()->enterModalState (true, answer, true);
}
