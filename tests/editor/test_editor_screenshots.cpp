// Renders the editor's panel at window scale 1.0 to PNG files, one for MAIN and one for each
// ADVANCED group, so that its look can be checked by eye. They land in "screenshots" next to
// this test's executable in the build tree (build/test/screenshots with scripts/test.sh).

#include "ChoiceCodes.h"
#include "EditorFixture.h"

#include <gtest/gtest.h>

namespace
{
class EditorScreenshotTest : public EditorFixture
{
protected:
    static juce::File screenshotFolder()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
            .getParentDirectory()
            .getChildFile ("screenshots");
    }

    // CTest runs the two cases side by side; the one that loses the race to create the
    // folder is told it exists, which is fine.
    static bool makeScreenshotFolder()
    {
        screenshotFolder().createDirectory();
        return screenshotFolder().isDirectory();
    }

    juce::File writeScreenshot (const juce::String& name)
    {
        const auto picture = renderPanel (1.0f);
        EXPECT_EQ (picture.getWidth(), 1040);
        EXPECT_EQ (picture.getHeight(), 760);

        const auto file = screenshotFolder().getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream stream (file);
        EXPECT_TRUE (stream.openedOk()) << file.getFullPathName();
        juce::PNGImageFormat png;
        EXPECT_TRUE (png.writeImageToStream (picture, stream));
        return file;
    }
};
} // namespace

TEST_F (EditorScreenshotTest, MainAndEveryAdvancedGroupAtScaleOne)
{
    ASSERT_TRUE (makeScreenshotFolder());

    // Window scale 1.0 (text scale 1.0), a still motion clock, and some signal on the meters.
    processor().setUiSettings ({ 1.0f, 1.0f, true }, false);
    editor().freezeMotionTime (0.0);
    processor().inputPeak.store (0.5f);
    processor().outputPeak.store (0.35f);
    processor().loudnessImpactDb.store (1.2f);
    for (int i = 0; i < 8; ++i)
        content().refresh();

    std::vector<juce::File> files { writeScreenshot ("main") };

    editor().setAdvancedView (true);

    for (int group = 0; group < moduleGroupCount; ++group)
    {
        editor().selectModuleGroup (group);
        content().refresh();
        files.push_back (writeScreenshot ("advanced-" + juce::String (moduleGroupNames[group]).toLowerCase()));
    }

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFullPathName());
        ASSERT_TRUE (file.existsAsFile());
        const auto image = juce::ImageFileFormat::loadFrom (file);
        EXPECT_EQ (image.getWidth(), 1040);
        EXPECT_EQ (image.getHeight(), 760);
    }

    // The views really differ: the knob shows only in MAIN, the group tabs only in ADVANCED.
    const auto contents = [] (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    };

    EXPECT_NE (contents (files[0]), contents (files[1]));
    EXPECT_NE (contents (files[1]), contents (files[2]));
}

#include "BusySound.h"

TEST_F (EditorScreenshotTest, EveryPageWithSoundPlayingAndEachPalette)
{
    ASSERT_TRUE (makeScreenshotFolder());

    // The busy sound through two seconds of programme, so that every page has curves, traces,
    // dots and readouts to show; the motion clock stands at a time where the halos have moved.
    processor().setUiSettings ({ 1.0f, 1.0f, true }, false);
    setBusySound (processor());
    playProgramme (processor(), 0, 200, true);
    editor().setAdvancedView (true);

    for (int group = 0; group < moduleGroupCount; ++group)
    {
        editor().selectModuleGroup (group);
        editor().freezeMotionTime (6.0 + 0.5 * group);
        for (int block = 0; block < 6; ++block)
        {
            playProgramme (processor(), 200 + 6 * group + block, 1, false);
            content().refresh();
        }
        writeScreenshot ("sound-" + juce::String (moduleGroupNames[group]).toLowerCase());
    }

    // MAIN in the other palettes and characters, and bypassed.
    editor().setAdvancedView (false);
    struct Look { const char* name; float palette, character, bypass; };
    for (const auto& look : { Look { "sound-main-sage-velvet", 0.0f, 0.0f, 0.0f }, Look { "sound-main-olive-amber", 1.0f, 1.0f, 0.0f },
                              Look { "sound-main-smoke-haze", 2.0f, 2.0f, 0.0f }, Look { "sound-main-bypassed", 0.0f, 1.0f, 1.0f } })
    {
        setPlainValue ("palette", look.palette);
        setPlainValue ("character", look.character);
        setPlainValue ("bypass", look.bypass);
        editor().freezeMotionTime (9.0);
        writeScreenshot (look.name);
    }
}
