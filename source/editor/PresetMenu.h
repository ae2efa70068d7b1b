#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "FolderOpener.h"

class OxilAudioProcessor;

// Item ids of the preset menu.
namespace PresetMenuIds
{
    inline constexpr int firstFactory = 1;          // factory preset index + 1
    inline constexpr int firstUser = 1000;          // user preset file index + 1000
    inline constexpr int maxUserPresets = 1000;     // keeps user ids clear of the actions below
    inline constexpr int noUserPresets = -1;        // disabled placeholder, never returned
    inline constexpr int save = 2001;               // save over the active user preset
    inline constexpr int saveAs = 2002;             // opens the name dialog
    inline constexpr int deleteActive = 2003;       // delete the active user preset
    inline constexpr int showFolder = 2004;         // show the user preset folder
}

// What the preset menu shows, taken once when it opens. The answer keeps it:
// user ids index its file list, and Save and Delete act only on the file of
// the user preset that was active then, and only while it still is (the host
// may change program or restore a state while the menu is open).
struct PresetMenuSnapshot
{
    juce::StringArray factoryNames;
    juce::StringArray factoryCategories;    // one per factory name
    int currentFactoryPreset = 0;
    bool userPresetActive = false;
    juce::String presetName;                // the current preset's name
    juce::File activeUserPresetFile;        // the active user preset's own file
    bool presetModified = false;
    juce::Array<juce::File> userFiles;      // at most PresetMenuIds::maxUserPresets

    static PresetMenuSnapshot capture (const OxilAudioProcessor& processor);
};

// The factory categories in menu order: the fixed ten, then any other
// category of the table in the order of its first preset.
juce::StringArray presetMenuCategories (const juce::StringArray& factoryCategories);

// The whole menu: FACTORY category sub-menus, USER presets, then the actions.
juce::PopupMenu buildPresetMenu (const PresetMenuSnapshot& snapshot);

// What the panel does after an answer has been applied.
enum class PresetMenuFollowUp
{
    nothing,        // dismissed: leave the panel alone
    refresh,        // refresh and repaint the panel
    askName         // open the preset name dialog
};

// Carries out the menu answer `result` on the processor. Loads, saves and
// deletes report failure only through the panel's next refresh.
PresetMenuFollowUp applyPresetMenuChoice (OxilAudioProcessor& processor, const PresetMenuSnapshot& snapshot,
                                          int result, const FolderOpener& openFolder);
