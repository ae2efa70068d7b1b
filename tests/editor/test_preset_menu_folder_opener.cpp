#include "FolderOpener.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace
{
// Puts a stand-in "xdg-open" first on PATH that records its arguments, one per
// line, and restores PATH afterwards.
class FolderOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousPath = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
        root = juce::File::createTempFile ("oxil-opener");
        bin = root.getChildFile ("bin");
        ASSERT_TRUE (bin.createDirectory().wasOk());

        const auto launcher = bin.getChildFile ("xdg-open");
        ASSERT_TRUE (launcher.replaceWithText ("#!/bin/sh\n"
                                               "printf '%s\\n' \"$#\" \"$@\" > \"" + record().getFullPathName() + ".part\"\n"
                                               "mv \"" + record().getFullPathName() + ".part\" \"" + record().getFullPathName() + "\"\n",
                                               false, false, "\n"));
        ASSERT_TRUE (launcher.setExecutePermission (true));

        ::setenv ("PATH", (bin.getFullPathName().toStdString() + ":" + previousPath).c_str(), 1);
    }

    void TearDown() override
    {
        ::setenv ("PATH", previousPath.c_str(), 1);
        root.deleteRecursively();
    }

    juce::File record() const { return root.getChildFile ("arguments.txt"); }

    // The processes this one has started that are still there, running or finished but not yet
    // reaped: a browser launcher started by an opener is among them from the moment it starts.
    static std::set<int> childProcesses()
    {
        std::set<int> children;
        const auto self = (int) getpid();

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            const auto pid = entry.getFile().getFileName().getIntValue();
            std::ifstream stat (entry.getFile().getChildFile ("stat").getFullPathName().toStdString());
            std::string line;

            if (pid <= 0 || ! std::getline (stat, line))
                continue;

            // "pid (name) state ppid ...": the name may hold spaces and brackets of its own.
            const auto fields = juce::StringArray::fromTokens (juce::String (line).fromLastOccurrenceOf (")", false, false).trim(), " ", "");
            if (fields.size() > 1 && fields[1].getIntValue() == self)
                children.insert (pid);
        }

        return children;
    }

    // The recorded lines, once the stand-in has finished (empty after 10 s).
    juce::StringArray recordedArguments() const
    {
        for (int waited = 0; waited < 10000 && ! record().existsAsFile(); waited += 20)
            juce::Thread::sleep (20);

        return juce::StringArray::fromLines (record().loadFileAsString().trimEnd());
    }

    juce::File root;
    juce::File bin;
    std::string previousPath;
};
} // namespace

// No character of the folder's path may reach a shell: it arrives as one
// argument, unchanged, and nothing in it runs.
TEST_F (FolderOpenerTest, FolderPathReachesTheBrowserAsOneArgument)
{
    const auto marker = root.getChildFile ("ran");
    const auto folder = root.getChildFile ("My \"Presets\" $(touch '" + marker.getFullPathName()
                                                     + "'); `touch x` 'q' & | > ~ *");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    auto open = makeFileBrowserOpener();
    ASSERT_TRUE (open (folder));

    const auto arguments = recordedArguments();
    ASSERT_EQ (arguments.size(), 2);
    EXPECT_EQ (arguments[0], "1");
    EXPECT_EQ (arguments[1], folder.getFullPathName());
    EXPECT_FALSE (marker.exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("x").exists());
}

TEST_F (FolderOpenerTest, OnlyAnExistingFolderIsOpened)
{
    auto open = makeFileBrowserOpener();
    const auto file = root.getChildFile ("file.txt");
    ASSERT_TRUE (file.replaceWithText ("x"));
    const auto childrenBefore = childProcesses();

    EXPECT_FALSE (open (root.getChildFile ("missing")));
    EXPECT_FALSE (open (file));

    // No launcher was started, so none can have run or run later.
    EXPECT_EQ (childProcesses(), childrenBefore);
    EXPECT_FALSE (record().exists());

    // A folder is opened, and its launcher is seen the same way.
    EXPECT_TRUE (open (root));
    EXPECT_NE (childProcesses(), childrenBefore);
    const auto arguments = recordedArguments();
    ASSERT_EQ (arguments.size(), 2);
    EXPECT_EQ (arguments[1], root.getFullPathName());
}
