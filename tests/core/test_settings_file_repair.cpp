// A settings file too damaged to read is never parsed, and the next save
// replaces it with a fresh one, so the user's choices hold from then on.

#include "PluginProcessor.h"
#include "SettingsFile.h"
#include "TestHome.h"
#include "UiSettingsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Builds a well-formed file holding the three keys with the given size; each damaged case
    // below is cut or edited from it.
    juce::String validSettings (const juce::String& size)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
               "  <VALUE name=\"uiSize\" val=\"" + size + "\"/>\n"
               "  <VALUE name=\"uiText\" val=\"1.3\"/>\n"
               "  <VALUE name=\"uiReverseLink\" val=\"0\"/>\n"
               "</PROPERTIES>\n";
    }

    class SettingsRepairTest : public ::testing::Test
    {
    protected:
        // Uses the production location lookup, the same one openOxilSettingsFile reads back
        // through below.
        juce::File settingsFile() const { return oxilSettingsFileLocation(); }

        juce::ScopedJuceInitialiser_GUI juceRuntime;
        ScopedTestHome home;
    };
}

TEST_F (SettingsRepairTest, ASaveReplacesADamagedFileAndTheNextInstanceReadsIt)
{
    const auto valid = validSettings ("1.2");

    struct Case { const char* label; juce::String content; };
    // "truncated" loses the closing tag, and "malformed" leaves it unmatched. "oversized" stays
    // well-formed but carries a 70 × 1024 = 71680-character comment, so the file passes 70 KiB.
    const Case cases[] = {
        { "truncated",  valid.substring (0, valid.length() / 2) },
        { "malformed",  valid.replace ("</PROPERTIES>", "</PROPERTY>") },
        { "not xml",    "uiSize=1.2\nuiText=1.3\n" },
        { "oversized",  valid.replace ("</PROPERTIES>",
                                       "<!--" + juce::String::repeatedString ("x", 70 * 1024) + "--></PROPERTIES>") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // The folder and the damaged text are written again each round, because the previous round
        // deleted the file at its end.
        ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (settingsFile().replaceWithText (c.content));

        {
            // The inner scope destroys this processor before the next one is built, so the next
            // one can only see what reached the file.
            OxilAudioProcessor damaged;
            // The defaults 0.85, 1.0, true show the damaged content was not taken in.
            expectSettings (damaged.getUiSettings(), 0.85f, 1.0f, true); // never parsed
            damaged.setUiSettings (makeUiSettings (0.7f, 1.4f, false), true);
        }

        // Reading 0.7, 1.4, false shows the persisting save replaced the damaged file.
        OxilAudioProcessor next;
        expectSettings (next.getUiSettings(), 0.7f, 1.4f, false);

        // A fresh file of the three keys, and no leftover beside it.
        const auto stored = openOxilSettingsFile();
        ASSERT_NE (stored, nullptr);
        // Exactly the three keys, in this order, and nothing else carried over from the damaged
        // text.
        EXPECT_EQ (stored->getAllProperties().getAllKeys().joinIntoString (","), "uiSize,uiText,uiReverseLink");
        // A non-recursive count of one means the settings file sits alone: no backup or temporary
        // file is left beside it.
        EXPECT_EQ (settingsFile().getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);

        // From then on it is an ordinary file: the next save goes in as usual.
        next.setUiSettings (makeUiSettings (1.1f, 1.0f, true), true);
        OxilAudioProcessor third;
        expectSettings (third.getUiSettings(), 1.1f, 1.0f, true);

        ASSERT_TRUE (settingsFile().deleteFile());
    }
}

TEST_F (SettingsRepairTest, ASaveWithoutPersistLeavesADamagedFileAsItIs)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
    // An unfinished tag, so the file cannot be parsed.
    ASSERT_TRUE (settingsFile().replaceWithText ("<PROPERTIES><VALUE name=\"uiSize\""));
    const auto before = settingsFile().loadFileAsString();

    OxilAudioProcessor processor;
    processor.setUiSettings (makeUiSettings (0.7f, 1.4f, false), false);
    expectSettings (processor.getUiSettings(), 0.7f, 1.4f, false);
    EXPECT_EQ (settingsFile().loadFileAsString(), before);
}

// The save must not delete the folder or its contents. A count of one shows that no file was
// written beside the folder either.
TEST_F (SettingsRepairTest, AFolderInPlaceOfTheFileIsNeverReplaced)
{
    ASSERT_TRUE (settingsFile().createDirectory().wasOk());
    const auto inside = settingsFile().getChildFile ("keep.txt");
    ASSERT_TRUE (inside.replaceWithText ("mine"));

    OxilAudioProcessor processor;
    processor.setUiSettings (makeUiSettings (0.7f, 1.4f, false), true);
    expectSettings (processor.getUiSettings(), 0.7f, 1.4f, false);

    EXPECT_TRUE (settingsFile().isDirectory());
    EXPECT_EQ (inside.loadFileAsString(), "mine");
    EXPECT_EQ (settingsFile().getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
}
