// The active user preset is its own file: Save and Delete from the preset menu
// act on the file that was loaded or saved, whatever cleaning a typed name
// would make of its name, and a host state finds that same file again.

#include "FileSystemSupport.h"
#include "PresetMenu.h"
#include "PresetTestSupport.h"

#include <map>
#include <vector>

namespace
{
    juce::String soundXml (const juce::String& attributes)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OXIL_SOUND " + attributes + "/>\n";
    }

    juce::MemoryBlock stateOf (OxilAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // The user preset a processor's state names.
    juce::String restoredStateName (OxilAudioProcessor& p)
    {
        const auto block = stateOf (p);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        return xml != nullptr ? xml->getStringAttribute ("userPreset") : juce::String ("(no state)");
    }

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // The warmth a preset file holds, or NaN when it does not read.
    float warmthIn (const juce::File& file)
    {
        const auto xml = juce::parseXML (file);
        return xml != nullptr ? (float) xml->getDoubleAttribute ("warmth", std::nan ("")) : std::nanf ("");
    }

    class ActivePresetFileTest : public PresetProcessorTest
    {
    protected:
        // Joined by hand, so the name reaches the disk exactly as it stands.
        juce::File fileNamed (const juce::String& name) const
        {
            return juce::File (presetFolder().getFullPathName() + juce::File::getSeparatorString() + name
                               + ".oxilpreset");
        }

        juce::File writePreset (const juce::String& name, const juce::String& attributes)
        {
            presetFolder().createDirectory();
            const auto file = fileNamed (name);
            EXPECT_TRUE (file.replaceWithText (soundXml (attributes), false, false, "\n")) << name;
            return file;
        }

        // The preset menu's answer, as the panel hands it on.
        void chooseFromMenu (int itemId)
        {
            const auto snapshot = PresetMenuSnapshot::capture (processor);
            applyPresetMenuChoice (processor, snapshot, itemId, [] (const juce::File&) { return true; });
        }

        // Every file in the preset folder with its bytes, to show what changed.
        std::map<juce::String, juce::MemoryBlock> folderContents() const
        {
            std::map<juce::String, juce::MemoryBlock> contents;
            for (const auto& f : presetFolder().findChildFiles (juce::File::findFiles, false, "*"))
                contents[f.getFileName()] = bytesOf (f);
            return contents;
        }
    };

    // Names a file manager or another machine can give a preset file, that
    // cleaning a typed name would change. Each has a twin of its cleaned name.
    struct NameCase
    {
        const char* label;
        juce::String name;
    };

    std::vector<NameCase> namesCleaningWouldChange()
    {
        return {
            { "comma",         "Vocal, bright" },
            { "hash",          "Kick #2" },
            { "at",            "Mix @ 3" },
            { "semicolon",     "a;b" },
            { "caret",         "x^2" },
            { "leading space", " Lead" },
            { "long",          "Evening pad with a slow swell and a long, dark tail for the bridge" },
        };
    }
}

TEST_F (ActivePresetFileTest, SaveDeleteAndHostStateActOnTheActiveFileNotItsCleanedTwin)
{
    for (const auto& c : namesCleaningWouldChange())
    {
        SCOPED_TRACE (c.label);
        const auto twinName = juce::File::createLegalFileName (c.name.trim()).substring (0, 60);
        ASSERT_NE (twinName, c.name);

        const auto active = writePreset (c.name, "warmth=\"30\" tone=\"10\"");
        const auto twin = writePreset (twinName, "warmth=\"80\" tone=\"-20\"");
        const auto twinBytes = bytesOf (twin);

        ASSERT_TRUE (processor.loadUserPreset (active));
        EXPECT_EQ (processor.getCurrentPresetName(), c.name);
        EXPECT_FALSE (processor.isPresetModified());

        // A host state naming the file finds that file, not the twin.
        {
            OxilAudioProcessor restored;
            const auto state = stateOf (processor);
            restored.setStateInformation (state.getData(), (int) state.getSize());
            EXPECT_TRUE (restored.userPresetActive);
            EXPECT_EQ (restored.getCurrentPresetName(), c.name);
            EXPECT_EQ (restored.getActiveUserPresetFile(), active);
            EXPECT_FALSE (restored.isPresetModified());
        }

        // Save over the active preset writes its own file.
        set ("warmth", 55.0f);
        ASSERT_TRUE (processor.isPresetModified());
        chooseFromMenu (PresetMenuIds::save);

        EXPECT_FLOAT_EQ (warmthIn (active), 55.0f);
        EXPECT_EQ (bytesOf (twin), twinBytes) << "the twin was touched";
        EXPECT_EQ (processor.getCurrentPresetName(), c.name);
        EXPECT_EQ (processor.getActiveUserPresetFile(), active);
        EXPECT_FALSE (processor.isPresetModified());

        // Delete moves the active file away and nothing else.
        chooseFromMenu (PresetMenuIds::deleteActive);

        EXPECT_FALSE (active.exists());
        EXPECT_EQ (bytesOf (twin), twinBytes) << "the twin was touched";
        EXPECT_FALSE (processor.userPresetActive);
       #if JUCE_WINDOWS
        EXPECT_EQ (countRecycled (active), 1) << "the deleted preset is in the Recycle Bin";
       #else
        const auto trashed = home.getFolder().getChildFile (".local/share/Trash/files").getChildFile (active.getFileName());
        EXPECT_FLOAT_EQ (warmthIn (trashed), 55.0f) << "the deleted preset is in the trash";
       #endif

        ASSERT_TRUE (twin.deleteFile());
    }
}

TEST_F (ActivePresetFileTest, AFileGoneSinceItWasLoadedIsSavedAgainAndNeverDeletedInItsPlace)
{
    const auto active = writePreset ("Kick #2", "warmth=\"30\"");
    const auto twin = writePreset ("Kick 2", "warmth=\"80\"");
    ASSERT_TRUE (processor.loadUserPreset (active));
    set ("warmth", 64.0f);

    // Renamed in a file manager: the old name is gone, the new one is another file now.
    const auto renamed = fileNamed ("Kick #3");
    ASSERT_TRUE (active.moveFileTo (renamed));
    const auto before = folderContents();

    chooseFromMenu (PresetMenuIds::deleteActive);
    EXPECT_EQ (folderContents(), before) << "Delete touched a file";
    EXPECT_TRUE (processor.userPresetActive);
    EXPECT_EQ (processor.getCurrentPresetName(), "Kick #2");

    chooseFromMenu (PresetMenuIds::save);
    EXPECT_FLOAT_EQ (warmthIn (active), 64.0f) << "written again under its own name";
    EXPECT_FLOAT_EQ (warmthIn (renamed), 30.0f);
    EXPECT_FLOAT_EQ (warmthIn (twin), 80.0f);
    EXPECT_EQ (folderContents().size(), before.size() + 1);
    EXPECT_FALSE (processor.isPresetModified());

    // The whole folder removed: Save makes it again for the one file.
    ASSERT_TRUE (presetFolder().deleteRecursively());
    set ("warmth", 12.0f);
    chooseFromMenu (PresetMenuIds::save);
    EXPECT_FLOAT_EQ (warmthIn (active), 12.0f);
    EXPECT_EQ (OxilAudioProcessor::getUserPresetFiles(), juce::Array<juce::File> ({ active }));
}

TEST_F (ActivePresetFileTest, SaveAndDeleteRefuseWhatIsNoLongerTheActivePresetFile)
{
    const auto active = writePreset ("Mix #3", "warmth=\"30\"");
    const auto twin = writePreset ("Mix 3", "warmth=\"80\"");

    // A folder now stands where the file was: neither Save nor Delete touches it.
    ASSERT_TRUE (processor.loadUserPreset (active));
    set ("warmth", 64.0f);
    ASSERT_TRUE (active.deleteFile());
    ASSERT_TRUE (active.createDirectory().wasOk());

    chooseFromMenu (PresetMenuIds::save);
    chooseFromMenu (PresetMenuIds::deleteActive);
    EXPECT_TRUE (active.isDirectory());
    EXPECT_FLOAT_EQ (warmthIn (twin), 80.0f);
    ASSERT_TRUE (active.deleteRecursively());

    // The menu opened on one preset; the host loaded a program before the answer came.
    ASSERT_TRUE (active.replaceWithText (soundXml ("warmth=\"30\"")));
    ASSERT_TRUE (processor.loadUserPreset (active));
    set ("warmth", 64.0f);

    for (const int itemId : { PresetMenuIds::save, PresetMenuIds::deleteActive })
    {
        const auto snapshot = PresetMenuSnapshot::capture (processor);
        processor.setCurrentProgram (3);
        applyPresetMenuChoice (processor, snapshot, itemId, [] (const juce::File&) { return true; });
        EXPECT_FLOAT_EQ (warmthIn (active), 30.0f) << itemId;
        EXPECT_FLOAT_EQ (warmthIn (twin), 80.0f) << itemId;
        ASSERT_TRUE (processor.loadUserPreset (active));
    }

    // A preset loaded from outside the folder is never written from the menu.
    const auto outside = home.getFolder().getChildFile ("Outside.oxilpreset");
    ASSERT_TRUE (outside.replaceWithText (soundXml ("warmth=\"30\"")));
    ASSERT_TRUE (processor.loadUserPreset (outside));
    set ("warmth", 64.0f);
    chooseFromMenu (PresetMenuIds::save);
    chooseFromMenu (PresetMenuIds::deleteActive);
    EXPECT_FLOAT_EQ (warmthIn (outside), 30.0f);
}

TEST_F (ActivePresetFileTest, AHostStateLooksTheNameUpAsItStandsFirst)
{
    const auto exact = writePreset ("Mix #3", "warmth=\"30\"");
    const auto cleaned = writePreset ("Mix 3", "warmth=\"80\"");

    const auto stateNaming = [this] (const juce::String& name)
    {
        auto state = processor.parameters.copyState();
        state.setProperty ("userPreset", name, nullptr);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*state.createXml(), block);
        return block;
    };

    struct Case { const char* label; juce::String stored; juce::File expectedFile; float referenceWarmth; };
    const Case cases[] = {
        { "as it stands",               "Mix #3",   exact,   30.0f },
        { "as a legal file name",       "Mix 3?",   cleaned, 80.0f },
        { "cleaned as a typed name",    "  Mix 3 ", cleaned, 80.0f },
        { "a path, never followed",     "../OXIL/Mix 3", juce::File(), 0.0f },
        { "nothing of that name",       "Missing",  juce::File(), 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        OxilAudioProcessor restored;
        const auto block = stateNaming (c.stored);
        restored.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (restored.userPresetActive, c.expectedFile != juce::File());
        EXPECT_EQ (restored.getActiveUserPresetFile(), c.expectedFile);

        if (restored.userPresetActive)
        {
            // The name shown, the name the next state stores and the file Save
            // writes are all the found file's own, as after a load of it.
            const auto fileName = c.expectedFile.getFileNameWithoutExtension();
            EXPECT_EQ (restored.getCurrentPresetName(), fileName);
            EXPECT_EQ (restoredStateName (restored), fileName);

            // The found file is the reference of the modified mark.
            auto& warmth = *restored.parameters.getParameter ("warmth");
            warmth.setValueNotifyingHost (warmth.convertTo0to1 (c.referenceWarmth));
            EXPECT_FALSE (restored.isPresetModified());

            const auto other = c.expectedFile == exact ? cleaned : exact;
            const auto otherBytes = bytesOf (other);
            warmth.setValueNotifyingHost (warmth.convertTo0to1 (55.0f));
            ASSERT_TRUE (restored.saveActiveUserPreset());
            EXPECT_EQ (restored.getActiveUserPresetFile(), c.expectedFile);
            EXPECT_EQ (restored.getCurrentPresetName(), fileName);
            EXPECT_FLOAT_EQ (warmthIn (c.expectedFile), 55.0f);
            EXPECT_EQ (bytesOf (other), otherBytes);
            ASSERT_TRUE (c.expectedFile.replaceWithText (soundXml ("warmth=\"" + juce::String (c.referenceWarmth) + "\""),
                                                         false, false, "\n"));
        }
    }
}
