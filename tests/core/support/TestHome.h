#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

#if JUCE_WINDOWS
 #include <cstdio>
#endif

// Gives each test a home with no settings file, user presets or trash of its own
// making. Make one before any processor is created.
//
// Linux: points HOME at a fresh temporary folder for the life of the object, so the
// settings file, user presets and trash of a test never touch the real home.
// XDG_CONFIG_HOME is cleared so the settings file lands in <HOME>/.config.
//
// Windows: the profile and application-data folders come from the shell, and no
// environment variable moves them. The tests therefore use the real ones, in a
// profile made for the test run (scripts/test-windows.sh makes a fresh Wine prefix
// and sets OXIL_DISPOSABLE_PROFILE=1; without it the program stops before touching
// anything). The settings folder and the preset tree are deleted before and after
// each test, and so is whatever a test left directly in the profile.
class ScopedTestHome
{
public:
   #if JUCE_WINDOWS
    ScopedTestHome()
        : folder (juce::File::getSpecialLocation (juce::File::userHomeDirectory))
    {
        const char* disposable = std::getenv ("OXIL_DISPOSABLE_PROFILE");

        if (disposable == nullptr || std::string (disposable) != "1")
        {
            std::fprintf (stderr, "These tests delete the user's Oxil settings and presets; they run only "
                                  "in a throw-away profile, with OXIL_DISPOSABLE_PROFILE=1 (see scripts/test-windows.sh).\n");
            std::abort();
        }

        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                        juce::File::FollowSymlinks::no))
            entriesBefore.add (entry);

        clear();
    }

    ~ScopedTestHome()
    {
        clear();

        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                        juce::File::FollowSymlinks::no))
            if (! entriesBefore.contains (entry))
                entry.deleteRecursively();
    }

    // Where the settings file belongs: the roaming application-data folder.
    juce::File getSettingsFile() const
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("Vornhale Audio/Vornhale Oxil.settings");
    }
   #else
    ScopedTestHome()
    {
        if (const char* home = std::getenv ("HOME"))
        {
            previousHome = home;
            hadHome = true;
        }

        std::string pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("oxil-test-home-XXXXXX")
                                  .getFullPathName()
                                  .toStdString();
        if (::mkdtemp (pattern.data()) != nullptr)
            folder = juce::File (pattern);

        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_CONFIG_HOME");
    }

    ~ScopedTestHome()
    {
        if (hadHome)
            ::setenv ("HOME", previousHome.c_str(), 1);
        else
            ::unsetenv ("HOME");

        if (folder.getFullPathName().contains ("oxil-test-home-"))
            folder.deleteRecursively();
    }

    // Where the settings file belongs: ~/.config.
    juce::File getSettingsFile() const
    {
        return folder.getChildFile (".config/Vornhale Audio/Vornhale Oxil.settings");
    }
   #endif

    // The home folder the processor sees (on Windows, the user's profile).
    const juce::File& getFolder() const noexcept { return folder; }

    ScopedTestHome (const ScopedTestHome&) = delete;
    ScopedTestHome& operator= (const ScopedTestHome&) = delete;

private:
   #if JUCE_WINDOWS
    void clear() const
    {
        getSettingsFile().getParentDirectory().deleteRecursively();
        // The user preset folder is Library/Audio/Presets/Vornhale Audio/OXIL; some
        // tests write next to it, a level or two up.
        folder.getChildFile ("Library").deleteRecursively();
    }

    juce::Array<juce::File> entriesBefore;
   #else
    std::string previousHome;
    bool hadHome = false;
   #endif
    juce::File folder;
};
