#include "Vst3TestHost.h"

#include <cstdlib>
#include <string>

TemporaryHome::TemporaryHome()
{
    std::string pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("oxil-e2e-home-XXXXXX").getFullPathName().toStdString();
    if (::mkdtemp (pattern.data()) != nullptr)
        folder = juce::File (pattern);
    ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
}

TemporaryHome::~TemporaryHome()
{
    if (folder.getFullPathName().contains ("oxil-e2e-home-"))
        folder.deleteRecursively();
}

juce::File findBundle()
{
    const char* overridden = std::getenv ("OXIL_VST3_BUNDLE");
    juce::File path (juce::String::fromUTF8 (overridden != nullptr ? overridden : OXIL_VST3_BUNDLE_PATH));

    for (auto candidate = path; candidate != candidate.getParentDirectory(); candidate = candidate.getParentDirectory())
        if (candidate.hasFileExtension ("vst3") && candidate.isDirectory())
            return candidate;

    return path;
}
