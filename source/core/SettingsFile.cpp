#include "SettingsFile.h"

#include "UserPresetFiles.h"

#include <cmath>

juce::PropertiesFile::Options oxilSettingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Vornhale Oxil";
    options.filenameSuffix = ".settings";
    options.folderName = "Vornhale Audio";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000; // every write saves at once anyway
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File oxilSettingsFileLocation()
{
    const auto options = oxilSettingsFileOptions();

   #if JUCE_LINUX || JUCE_BSD
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
               .getChildFile (options.folderName)
               .getChildFile (options.applicationName + options.filenameSuffix);
   #else
    return options.getDefaultFile();
   #endif
}

std::unique_ptr<juce::PropertiesFile> openOxilSettingsFile()
{
    const auto location = oxilSettingsFileLocation();

    // Opening a pipe or device to read it would block the host until something
    // writes to it; only a regular file, or none yet, is ever opened.
    const bool absent = ! location.exists() && ! location.isSymbolicLink();

    if (! absent && ! isRegularFile (location))
        return nullptr;

    // JUCE parses the file as soon as the object is made, recursing once per
    // nesting level: a damaged or hostile file must never get that far.
    if (! absent && ! isXmlFileSafeToParse (location, maxSettingsFileBytes))
        return nullptr;

    return std::make_unique<juce::PropertiesFile> (location, oxilSettingsFileOptions());
}

namespace
{
    bool writeSettings (juce::PropertiesFile& file, const UiSettings& settings)
    {
        file.setValue ("uiSize", static_cast<double> (settings.uiSize));
        file.setValue ("uiText", static_cast<double> (settings.uiText));
        file.setValue ("uiReverseLink", settings.uiReverseLink);

        if (file.saveIfNeeded())
            return true;

        // Don't let the file object retry when it is destroyed.
        file.setNeedsToBeSaved (false);
        return false;
    }
}

bool saveOxilSettings (const UiSettings& settings)
{
    if (auto file = openOxilSettingsFile())
        return writeSettings (*file, settings);

    const auto location = oxilSettingsFileLocation();

    // Refused for what it is (a pipe, device, folder or link), not for what it holds.
    if (! isRegularFile (location))
        return false;

    // Damaged: a fresh file, never the old one's contents, is written next to it
    // (nothing to parse there) and renamed over it only once it is complete.
    juce::TemporaryFile fresh (location);

    {
        juce::PropertiesFile file (fresh.getFile(), oxilSettingsFileOptions());

        if (! writeSettings (file, settings))
            return false;
    }

    // Checked again just before the rename, which replaces a path's entry and
    // never writes through whatever it points to.
    return isRegularFile (location) && fresh.overwriteTargetFileWithTemporary();
}

double readSettingsNumber (const juce::PropertiesFile& file, const juce::String& key, double fallback)
{
    if (! file.containsKey (key))
        return fallback;

    const auto number = parseStoredNumber (file.getValue (key));
    return number.has_value() && std::isfinite (*number) ? *number : fallback;
}
