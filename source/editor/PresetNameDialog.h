#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class OxilAudioProcessor;

// The name proposed when saving: the active user preset's own name, or the
// factory preset's name followed by " (mine)".
juce::String initialPresetName (const OxilAudioProcessor& processor);

// The "Save OXIL preset" dialog with its text editor "name", a Save button
// (1, return key) and a Cancel button (0, escape key). Not yet shown.
std::unique_ptr<juce::AlertWindow> createPresetNameDialog (const juce::String& initialName, juce::Component* associatedComponent);

// The text editor of the dialog that holds the name.
inline constexpr const char* presetNameEditorName = "name";

// Saves the typed name as a user preset when the dialog was answered with Save
// and the name is not blank (the processor cleans it). True when a save was
// tried, so the panel should refresh.
bool savePresetFromDialog (OxilAudioProcessor& processor, int result, const juce::String& typedName);

// The dialog's answer. The dialog deletes itself once answered, but it or the
// panel may also be gone earlier (the host closed the editor), so both are
// watched and the handler runs only while both still exist.
class PresetNameAnswer : public juce::ModalComponentManager::Callback
{
public:
    using Handler = std::function<void (int result, const juce::String& typedName)>;

    PresetNameAnswer (juce::Component& panel, juce::AlertWindow& dialog, Handler handler);
    void modalStateFinished (int result) override;

private:
    juce::Component::SafePointer<juce::Component> panel;
    juce::Component::SafePointer<juce::AlertWindow> dialog;
    Handler handler;
};

// The panel's hold on its open name dialog: a dialog still open when the panel
// goes is closed with it, and its answer then finds the panel gone.
class OpenPresetNameDialog
{
public:
    OpenPresetNameDialog() = default;
    ~OpenPresetNameDialog() { close(); }

    // Creates and shows the dialog over the panel, modal, deleting itself when
    // dismissed. The handler runs on Save or Cancel while panel and dialog live.
    void show (juce::Component& panel, const juce::String& initialName, PresetNameAnswer::Handler handler);

    void close() { dialog.deleteAndZero(); }
    juce::AlertWindow* get() const { return dialog.getComponent(); }

    OpenPresetNameDialog (const OpenPresetNameDialog&) = delete;
    OpenPresetNameDialog& operator= (const OpenPresetNameDialog&) = delete;

private:
    juce::Component::SafePointer<juce::AlertWindow> dialog;
};
