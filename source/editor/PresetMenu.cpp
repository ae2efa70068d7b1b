/*
 * Builds the preset popup menu from a snapshot of the processor's preset state and carries out the
 * item the user picks. capture copies the factory names and categories, the current preset, the
 * user-preset flags and the user file list once, and cuts the list to maxUserPresets.
 * buildPresetMenu turns that snapshot into FACTORY category sub-menus, a USER sub-menu and the
 * action items. applyPresetMenuChoice maps a returned id back onto the same snapshot, so it must
 * get the snapshot the menu was built from: user ids index its file list, and Save and Delete
 * compare it with the processor's state at answer time.
 */
#include "PresetMenu.h"

#include "PluginProcessor.h"

namespace
{
    // presetMenuCategories lists these ten first even when no factory preset uses one;
    // buildPresetMenu then leaves such a category out, because it adds only sub-menus that
    // received items.
    constexpr const char* fixedCategoryOrder[] = {
        "Colour", "Synth", "Bass", "Drums", "Vocal", "Mixing", "Mastering", "Dynamics", "Motion", "Utility"
    };

    // For example, verb "Save" and name Warm give Save "Warm".
    juce::String quotedAction (const char* verb, const juce::String& presetName)
    {
        return juce::String (verb) + " \"" + presetName + "\"";
    }

    // The active user preset the menu offered to save or delete, if it is
    // still the active one now.
    bool sameUserPresetStillActive (const OxilAudioProcessor& processor, const PresetMenuSnapshot& snapshot)
    {
        // All three tests must hold: a user preset was active when the menu opened and is active
        // now, the snapshot holds a file other than a default juce::File, and the processor's
        // active file is still that same file.
        return snapshot.userPresetActive && processor.userPresetActive
               && snapshot.activeUserPresetFile != juce::File()
               && processor.getActiveUserPresetFile() == snapshot.activeUserPresetFile;
    }
}

PresetMenuSnapshot PresetMenuSnapshot::capture (const OxilAudioProcessor& processor)
{
    PresetMenuSnapshot snapshot;
    // Categories are added in the same index order as the names, so buildPresetMenu can read name
    // i and category i together.
    snapshot.factoryNames = OxilAudioProcessor::getFactoryPresetNames();

    for (int i = 0; i < snapshot.factoryNames.size(); ++i)
        snapshot.factoryCategories.add (OxilAudioProcessor::getFactoryPresetCategory (i));

    snapshot.currentFactoryPreset = processor.currentFactoryPreset.load();
    snapshot.userPresetActive = processor.userPresetActive;
    snapshot.presetName = processor.getCurrentPresetName();
    snapshot.activeUserPresetFile = processor.getActiveUserPresetFile();
    snapshot.presetModified = processor.isPresetModified();

    snapshot.userFiles = OxilAudioProcessor::getUserPresetFiles();
    // When there are 1000 files or fewer the range is empty and nothing is removed; otherwise the
    // highest user id is firstUser + 999 = 1999, below save (2001).
    snapshot.userFiles.removeRange (PresetMenuIds::maxUserPresets, snapshot.userFiles.size());
    return snapshot;
}

juce::StringArray presetMenuCategories (const juce::StringArray& factoryCategories)
{
    juce::StringArray order;

    for (const auto* category : fixedCategoryOrder)
        order.add (category);

    // Comparison is case-sensitive, so "colour" would become its own entry; for categories Bass,
    // Lo-Fi, Bass, Keys the result is the fixed ten, then Lo-Fi, then Keys.
    for (const auto& category : factoryCategories)
        order.addIfNotAlreadyThere (category, false);

    return order;
}

juce::PopupMenu buildPresetMenu (const PresetMenuSnapshot& snapshot)
{
    juce::PopupMenu menu;

    menu.addSectionHeader ("FACTORY");

    for (const auto& category : presetMenuCategories (snapshot.factoryCategories))
    {
        juce::PopupMenu presets;
        bool holdsCurrent = false;

        // Each category scans every factory preset, so a preset lands only in the sub-menu whose
        // name equals its own category string.
        for (int i = 0; i < snapshot.factoryNames.size(); ++i)
        {
            if (snapshot.factoryCategories[i] != category)
                continue;

            // The factory tick is suppressed while a user preset is active, since
            // currentFactoryPreset still holds the last factory index then.
            const bool current = ! snapshot.userPresetActive && i == snapshot.currentFactoryPreset;
            presets.addItem (PresetMenuIds::firstFactory + i, snapshot.factoryNames[i], true, current);
            holdsCurrent = holdsCurrent || current;
        }

        // The last argument ticks the category sub-menu itself when it holds the current preset.
        if (presets.getNumItems() > 0)
            menu.addSubMenu (category, presets, true, nullptr, holdsCurrent);
    }

    menu.addSectionHeader ("USER");

    if (snapshot.userFiles.isEmpty())
    {
        // Disabled, so the menu never returns this id.
        menu.addItem (PresetMenuIds::noUserPresets, "No user presets yet", false, false);
    }
    else
    {
        juce::PopupMenu presets;
        bool holdsCurrent = false;

        for (int i = 0; i < snapshot.userFiles.size(); ++i)
        {
            const auto& file = snapshot.userFiles.getReference (i);
            const auto name = file.getFileNameWithoutExtension();
            // The user tick is decided by file equality with the active preset file, not by name.
            const bool current = snapshot.userPresetActive && file == snapshot.activeUserPresetFile;
            presets.addItem (PresetMenuIds::firstUser + i, name, true, current);
            holdsCurrent = holdsCurrent || current;
        }

        menu.addSubMenu ("My Presets", presets, true, nullptr, holdsCurrent);
    }

    menu.addSeparator();

    if (snapshot.userPresetActive)
        menu.addItem (PresetMenuIds::save, quotedAction ("Save", snapshot.presetName), snapshot.presetModified);

    menu.addItem (PresetMenuIds::saveAs, "Save As...");

    if (snapshot.userPresetActive)
        menu.addItem (PresetMenuIds::deleteActive, quotedAction ("Delete", snapshot.presetName));

    menu.addItem (PresetMenuIds::showFolder, "Show Preset Folder");
    return menu;
}

PresetMenuFollowUp applyPresetMenuChoice (OxilAudioProcessor& processor, const PresetMenuSnapshot& snapshot,
                                          int result, const FolderOpener& openFolder)
{
    // Zero means the menu was dismissed; ids below zero are never returned.
    if (result <= 0)
        return PresetMenuFollowUp::nothing;

    // The factory count is read fresh here rather than from the snapshot; result 3, for instance,
    // loads factory index 2.
    const auto factoryCount = OxilAudioProcessor::getFactoryPresetNames().size();
    // Result 1005 gives index 5, the file shown at that position in the snapshot even if the
    // folder has changed since.
    const auto userIndex = result - PresetMenuIds::firstUser;

    // The factory range is tested first, then user ids, then the action ids.
    if (result <= factoryCount)
    {
        processor.loadFactoryPreset (result - PresetMenuIds::firstFactory);
    }
    else if (userIndex >= 0 && userIndex < snapshot.userFiles.size())
    {
        processor.loadUserPreset (snapshot.userFiles.getReference (userIndex));
    }
    else if (result == PresetMenuIds::save)
    {
        if (sameUserPresetStillActive (processor, snapshot))
            processor.saveActiveUserPreset();
    }
    else if (result == PresetMenuIds::saveAs)
    {
        return PresetMenuFollowUp::askName;
    }
    else if (result == PresetMenuIds::deleteActive)
    {
        // Only ever the active preset's own file; the processor refuses anything
        // but a regular preset file directly inside the folder, and a file that
        // has gone meanwhile is left at that.
        if (sameUserPresetStillActive (processor, snapshot))
            processor.deleteUserPreset (snapshot.activeUserPresetFile);
    }
    else if (result == PresetMenuIds::showFolder)
    {
        const auto folder = OxilAudioProcessor::getUserPresetFolder();

        // createDirectory succeeds when the folder already exists; nothing is opened when no
        // opener is set.
        if (folder.createDirectory().wasOk() && openFolder != nullptr)
            openFolder (folder);
    }

    // Every path except dismissal and Save As ends here, including unknown ids and saves or
    // deletes refused by the check above.
    return PresetMenuFollowUp::refresh;
}
