#include "PluginProcessor.h"

#include "SoundTree.h"
#include "UserPresetFiles.h"

juce::File OxilAudioProcessor::getUserPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
               .getChildFile ("Library/Audio/Presets/Vornhale Audio/OXIL");
}

juce::Array<juce::File> OxilAudioProcessor::getUserPresetFiles()
{
    const auto folder = getUserPresetFolder();

    if (! folder.isDirectory())
        return {};

    auto files = folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + userPresetExtension);

    if (files.size() > 1)
    {
        PresetFileComparator comparator;
        files.sort (comparator);
    }

    return files;
}

bool OxilAudioProcessor::saveUserPreset (const juce::String& name)
{
    const auto cleanedName = cleanPresetName (name);

    if (cleanedName.isEmpty())
        return false;

    const auto folder = getUserPresetFolder();

    if (folder.createDirectory().failed())
        return false;

    // Only ever a direct child of the folder, whatever the name held.
    const auto file = presetFileInFolder (folder, cleanedName);

    if (file == juce::File())
        return false;

    return writeUserPreset (file);
}

bool OxilAudioProcessor::saveActiveUserPreset()
{
    if (! userPresetActive)
        return false;

    // The file itself, not one rebuilt from its name: a name that cleaning
    // would change ("Kick #2") must still reach its own file and no other.
    const auto folder = getUserPresetFolder();

    if (! isPresetFileSlot (folder, userPresetFile))
        return false;

    // A file removed on disk since is written again, in a folder removed too.
    if (folder.createDirectory().failed())
        return false;

    return writeUserPreset (userPresetFile);
}

juce::File OxilAudioProcessor::getActiveUserPresetFile() const
{
    return userPresetActive ? userPresetFile : juce::File();
}

bool OxilAudioProcessor::writeUserPreset (const juce::File& file)
{
    const auto name = file.getFileNameWithoutExtension();

    auto sound = createSoundTree();
    sound.setProperty ("name", name, nullptr);
    sound.setProperty ("plugin", "Vornhale OXIL", nullptr);
    sound.setProperty ("schema", 4, nullptr);

    const auto xml = sound.createXml();

    // writeTo goes through a temporary file, so a failed write leaves an older
    // preset of that name as it was.
    if (xml == nullptr || ! xml->writeTo (file))
        return false;

    userPresetActive = true;
    userPresetName = name;
    userPresetFile = file;
    userPresetValues = readCurrentValues();
    return true;
}

bool OxilAudioProcessor::loadUserPreset (const juce::File& file)
{
    const auto xml = readPresetXml (file);

    if (xml == nullptr)
        return false;

    const auto sound = juce::ValueTree::fromXml (*xml);

    if (! sound.hasType (soundTreeType))
        return false;

    beginUndoStep ("User preset");
    applySoundTree (sound);
    endUndoStep();

    userPresetActive = true;
    userPresetName = file.getFileNameWithoutExtension();
    userPresetFile = file;
    // Taken after the apply: the reference is what the parameters now hold.
    userPresetValues = readCurrentValues();
    hostViewRefresh.afterValuesChanged();
    return true;
}

bool OxilAudioProcessor::deleteUserPreset (const juce::File& file)
{
    // Only files the preset list can show: directly inside the folder, with our
    // extension, and really there as a regular file (JUCE's trash call would
    // report success for a missing one).
    if (file.getParentDirectory() != getUserPresetFolder()
        || ! file.hasFileExtension (userPresetExtension)
        || ! isRegularFile (file))
        return false;

    if (userPresetActive && file == userPresetFile)
    {
        userPresetActive = false;
        userPresetName.clear();
        userPresetFile = juce::File();
    }

    return moveFileToUserTrash (file);
}
