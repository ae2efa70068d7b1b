#include "FolderOpener.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
#if JUCE_LINUX || JUCE_BSD
    // xdg-open hands the folder to the desktop's file browser and exits. Its
    // process is kept until then and checked on the next launch, which reaps
    // the finished ones instead of leaving them behind as zombies.
    class Launcher
    {
    public:
        bool open (const juce::File& folder)
        {
            children.erase (std::remove_if (children.begin(), children.end(),
                                            [] (const auto& child) { return ! child->isRunning(); }),
                            children.end());

            auto child = std::make_unique<juce::ChildProcess>();

            // No output is wanted: with neither flag the launcher writes to /dev/null.
            if (! child->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0))
                return false;

            children.push_back (std::move (child));
            return true;
        }

    private:
        std::vector<std::unique_ptr<juce::ChildProcess>> children;
    };
#else
    // Windows and macOS open a folder through the system's own document call
    // (ShellExecute, NSWorkspace), which takes the path as one argument.
    class Launcher
    {
    public:
        bool open (const juce::File& folder) { return folder.startAsProcess(); }
    };
#endif
}

FolderOpener makeFileBrowserOpener()
{
    auto launcher = std::make_shared<Launcher>();
    return [launcher] (const juce::File& folder) { return folder.isDirectory() && launcher->open (folder); };
}
