#include "SettingsFile.h"

#include "UserPresetFiles.h"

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

    // JUCE parses the file as soon as the object is made, recursing once per
    // nesting level: a damaged or hostile file must never get that far.
    if (! isXmlFileSafeToParse (location, maxSettingsFileBytes))
        return nullptr;

    return std::make_unique<juce::PropertiesFile> (location, oxilSettingsFileOptions());
}
