#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

// Points HOME at a fresh temporary folder for the life of the object, so the
// settings file, user presets and trash of a test never touch the real home.
// Make one before any processor is created. XDG_CONFIG_HOME is cleared so the
// settings file lands in <HOME>/.config.
class ScopedTestHome
{
public:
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

    const juce::File& getFolder() const noexcept { return folder; }

    ScopedTestHome (const ScopedTestHome&) = delete;
    ScopedTestHome& operator= (const ScopedTestHome&) = delete;

private:
    std::string previousHome;
    bool hadHome = false;
    juce::File folder;
};
