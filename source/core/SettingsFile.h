#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <memory>

// The per-user settings file shared by every instance: a JUCE properties file
// (XML) holding "uiSize", "uiText" and "uiReverseLink".
juce::PropertiesFile::Options oxilSettingsFileOptions();

// Where the file lives: the per-user application data folder. On Linux that is
// ~/.config (or $XDG_CONFIG_HOME), not JUCE's default of a visible folder in home.
juce::File oxilSettingsFileLocation();

// Our file holds three short entries; a larger one is not ours.
inline constexpr std::size_t maxSettingsFileBytes = 64 * 1024;

// A fresh file object holding the file's current contents (empty when the file is
// missing or unreadable). Callers use it and destroy it at once, so each read and
// write sees what is on disk at that moment. Null when the file is there but is
// not one complete, small XML document: it is then neither read nor written.
std::unique_ptr<juce::PropertiesFile> openOxilSettingsFile();
