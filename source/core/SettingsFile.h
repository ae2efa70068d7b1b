#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "UiSettings.h"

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
// write sees what is on disk at that moment. Null when the path holds anything
// but a regular file (a pipe, device, folder or link), or a file that is not one
// complete, small XML document: such a path is neither read nor written, and the
// in-memory settings hold.
std::unique_ptr<juce::PropertiesFile> openOxilSettingsFile();

// Writes the three settings at once. A regular file (or none yet) is opened and
// written as usual, keeping any other keys. A regular file too damaged to parse
// (see above) is never read: a fresh file holding the three keys is written
// beside it and then takes its place, so a failed write leaves the old file.
// Anything but a regular file at the path is left alone. False when nothing
// was written.
bool saveOxilSettings (const UiSettings& settings);

// A number stored under the key, read without JUCE's text parser (which
// overflows on exponents such as "1e99999999999"). The fallback when the key is
// missing or its text is not a finite number.
double readSettingsNumber (const juce::PropertiesFile& file, const juce::String& key, double fallback);
