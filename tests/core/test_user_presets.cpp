// User preset files: save and load, safe names, hostile files, listing order
// and deletion into the desktop trash (the Recycle Bin on Windows).

#include "FileSystemSupport.h"
#include "PresetTestSupport.h"
#include "UserPresetFiles.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

#include <functional>

namespace
{
    // Fixture for the user preset tests. It adds a helper that plants raw files in the preset
    // folder and, on each platform, a way to list the files a test made under the temporary home,
    // so a test can show that nothing was written outside the folder.
    class UserPresetTest : public PresetProcessorTest
    {
    protected:
        // Writes the text exactly as given under the full file name, extension included, making
        // the preset folder first. This lets a test plant malformed or hostile files that saving
        // would never produce; a failed write is reported, but the file is still returned.
        juce::File writePreset (const juce::String& fileName, const juce::String& text)
        {
            presetFolder().createDirectory();
            auto file = presetFolder().getChildFile (fileName);
            EXPECT_TRUE (file.replaceWithText (text, false, false, "\n"));
            return file;
        }

       #if JUCE_WINDOWS
        // Every regular file the test added to the profile, outside its application data
        // (the settings file, and the system's own) and temporary files. Links are not
        // followed: under Wine the profile's Desktop, Documents and so on lead to the Unix home.
        juce::Array<juce::File> profileFiles() const
        {
            // Files under these two roots belong to the settings, the system or temporary storage,
            // and are left out of the comparison.
            const juce::File skipped[] = { home.getFolder().getChildFile ("AppData"),
                                           juce::File::getSpecialLocation (juce::File::tempDirectory) };
            juce::Array<juce::File> result;
            // Searches recursively for files only, without following symbolic links, so profile
            // folders that lead to the Unix home under Wine are not walked.
            for (const auto& entry : juce::RangedDirectoryIterator (home.getFolder(), true, "*", juce::File::findFiles,
                                                                    juce::File::FollowSymlinks::no))
            {
                bool skip = false;
                for (const auto& folder : skipped)
                    skip = skip || entry.getFile().isAChildOf (folder);
                if (! skip)
                    result.add (entry.getFile());
            }
            return result;
        }

        // Taken when the fixture is built, before the test body runs, so it is the baseline that
        // filesUnderHome subtracts.
        const juce::Array<juce::File> profileFilesBefore = profileFiles();

        juce::Array<juce::File> filesUnderHome()
        {
            auto result = profileFiles();
            // Removing the baseline leaves only the files added since the fixture was built.
            result.removeValuesIn (profileFilesBefore);
            return result;
        }
       #else
        // Every regular file under the temporary home, except the settings file.
        juce::Array<juce::File> filesUnderHome()
        {
            juce::Array<juce::File> result;
            // Searches the whole temporary home recursively; paths containing /.config/ are
            // dropped because the settings file lives there.
            for (const auto& f : home.getFolder().findChildFiles (juce::File::findFiles, true, "*"))
                if (! f.getFullPathName().contains ("/.config/"))
                    result.add (f);
            return result;
        }
       #endif
    };

    // Wraps the attributes in a minimal preset document with the OXIL_SOUND root, the same shape a
    // saved preset has.
    juce::String soundXml (const juce::String& attributes)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OXIL_SOUND " + attributes + "/>\n";
    }
}

// Saves a sound with all 46 stored values moved, checks the file layout, then loads it over a
// different sound and checks that only those 46 values come back.
TEST_F (UserPresetTest, SaveAndLoadRoundTripTheSoundOnly)
{
    // A sound far from the defaults in every one of its 46 values.
    const std::pair<const char*, float> sound[] = {
        { "warmth", 71.5f }, { "tone", -33.0f }, { "character", 2.0f }, { "mix", 82.0f }, { "output", -3.5f },
        { "motion", 0.0f }, { "drive", 64.0f }, { "lowGain", 2.5f }, { "midGain", -4.0f }, { "midFreq", 2200.0f },
        { "highGain", 3.25f }, { "compression", 45.0f }, { "threshold", -27.0f }, { "ratio", 4.5f },
        { "attack", 3.0f }, { "release", 240.0f }, { "makeup", 2.0f }, { "ott", 33.0f }, { "ottTime", 150.0f },
        { "ottUp", 70.0f }, { "ottLow", 40.0f }, { "ottMid", 60.0f }, { "ottHigh", 80.0f }, { "resonance", 55.0f },
        { "resFocus", 4200.0f }, { "resSensitivity", 65.0f }, { "resMaxCut", 9.0f }, { "resAttack", 12.0f },
        { "resRelease", 150.0f }, { "air", 35.0f }, { "airFreq", 10500.0f }, { "motionAmount", 42.0f },
        { "width", 131.0f }, { "noise", 12.0f }, { "ceiling", -2.5f }, { "safety", 0.0f }, { "driveFocus", -45.0f },
        { "lfoShape", 2.0f }, { "lfoRate", 6.0f }, { "lfoDepth", 37.0f }, { "lfoTarget", 4.0f },
        { "envAttack", 25.0f }, { "envRelease", 400.0f }, { "envSensitivity", 70.0f }, { "envDepth", -20.0f },
        { "envTarget", 3.0f }
    };
    // Guards the list itself, because the attribute-order check below indexes its first 46 entries
    // by position.
    ASSERT_EQ (std::size (sound), 46u);

    for (const auto& [id, value] : sound)
        set (id, value);

    // A snapshot of every parameter in index order, compared index by index after the load.
    const auto saved = values();
    // Saving also makes the preset active and unmodified, with the typed name shown.
    ASSERT_TRUE (processor.saveUserPreset ("Round Trip"));
    EXPECT_TRUE (processor.userPresetActive);
    EXPECT_EQ (processor.getCurrentPresetName(), "Round Trip");
    EXPECT_FALSE (processor.isPresetModified());

    const auto file = presetFolder().getChildFile ("Round Trip.oxilpreset");
    ASSERT_TRUE (file.existsAsFile());

    // The file: root OXIL_SOUND, the 46 values in host order, then name, plugin, schema.
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("OXIL_SOUND"));
    // The 46 values plus name, plugin and schema make 49 attributes. The loop checks that the
    // values come first and in the same order as the list above.
    ASSERT_EQ (xml->getNumAttributes(), 49);
    for (int a = 0; a < 46; ++a)
        EXPECT_EQ (xml->getAttributeName (a), sound[a].first);
    EXPECT_EQ (xml->getStringAttribute ("name"), "Round Trip");
    EXPECT_EQ (xml->getStringAttribute ("plugin"), "Vornhale OXIL");
    EXPECT_EQ (xml->getIntAttribute ("schema"), 4);

    // Somewhere else entirely, with the four excluded parameters moved too.
    processor.loadFactoryPreset (33);
    // These four are not part of a saved sound. Moving them away here lets the check below show
    // that a load leaves them as they are.
    set ("bypass", 1.0f);
    set ("palette", 2.0f);
    set ("gainMatch", 0.0f);
    set ("delta", 1.0f);
    const auto other = values();

    ASSERT_TRUE (processor.loadUserPreset (file));
    EXPECT_EQ (processor.getCurrentPresetName(), "Round Trip");
    EXPECT_EQ (processor.getCurrentProgram(), 33) << "a user preset leaves the factory index alone";
    EXPECT_FALSE (processor.isPresetModified());

    const auto loaded = values();
    // values covers 50 parameters. Indices 5, 7, 38 and 39 are treated as the four moved above, so
    // they must keep their values from other; every other index must return to the saved value,
    // within 0.001.
    for (int i = 0; i < 50; ++i)
    {
        const bool excluded = i == 5 || i == 7 || i == 38 || i == 39;
        EXPECT_NEAR (loaded[(size_t) i], excluded ? other[(size_t) i] : saved[(size_t) i], 1.0e-3f) << parameterIDs[i];
    }
}

TEST_F (UserPresetTest, NamesBecomeSafeFilesInsideTheFolder)
{
    // Seventy characters, ten more than the 60 a saved name keeps.
    const juce::String seventy = juce::String::repeatedString ("abcdefghij", 7);

    struct NameCase { juce::String name; const char* expected; };
    // A null expected means the save is refused, except for the seventy-character case, whose
    // expected name is built below. For example, "  Deep: Lead?  " loses its colon, its question
    // mark and its outer spaces, and "../../x" loses its slashes but keeps the dots, so the file
    // stays in the folder.
    const NameCase cases[] = {
        { "  Deep: Lead?  ", "Deep Lead" },
        { "../../x", "....x" },
        { "a/b\\c", "abc" },
        { "   ", nullptr },
        { "???", nullptr },
        { "~", "~" },
        { seventy, nullptr }, // checked below: the first 60 characters
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name.toStdString());
        // A refused save must leave the active name as it was, so the name is read before each
        // attempt.
        const auto activeBefore = processor.getCurrentPresetName();
        const bool expectSaved = c.expected != nullptr || c.name == seventy;
        // The long name is expected to be cut to its first 60 characters.
        const juce::String expectedName = c.name == seventy ? seventy.substring (0, 60) : juce::String (c.expected);

        EXPECT_EQ (processor.saveUserPreset (c.name), expectSaved);

        if (expectSaved)
        {
            // Joined by hand: getChildFile reads a leading "~" as the home folder.
            const juce::File file (presetFolder().getFullPathName() + "/" + expectedName + ".oxilpreset");
            EXPECT_TRUE (file.existsAsFile());
            EXPECT_EQ (processor.getCurrentPresetName(), expectedName);
        }
        else
        {
            EXPECT_EQ (processor.getCurrentPresetName(), activeBefore);
        }
    }

    // Nothing was written anywhere but directly inside the folder.
    for (const auto& f : filesUnderHome())
        EXPECT_EQ (f.getParentDirectory(), presetFolder()) << f.getFullPathName();

    // Five names were accepted: Deep Lead, ....x, abc, ~ and the 60-character cut, each as its own
    // file.
    EXPECT_EQ (OxilAudioProcessor::getUserPresetFiles().size(), 5);
}

// A second save under the same name overwrites the first, so only one file remains.
TEST_F (UserPresetTest, SavingTwiceKeepsOneFileWithTheSecondSound)
{
    set ("warmth", 20.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Twice"));
    set ("warmth", 90.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Twice"));

    ASSERT_EQ (OxilAudioProcessor::getUserPresetFiles().size(), 1);
    // Warmth is moved away from 90 first, so reading 90 after the load shows that the file holds
    // the second save.
    set ("warmth", 50.0f);
    ASSERT_TRUE (processor.loadUserPreset (OxilAudioProcessor::getUserPresetFiles()[0]));
    EXPECT_FLOAT_EQ (get ("warmth"), 90.0f);
}

// Each case plants a file. A load either fails and changes nothing, or succeeds with the values
// the file allows.
TEST_F (UserPresetTest, BadFilesLoadWithoutHarm)
{
    // 300 KiB of padding, so the huge file is well formed but large.
    const juce::String hugePadding = juce::String::repeatedString ("x", 300 * 1024);

    struct FileCase
    {
        const char* what;
        std::function<juce::File()> make;
        bool loads;
        // Read only when loads is true.
        float warmthAfter; // when it loads
    };

    // Loads that succeed bound or replace bad values: warmth 500 is expected back as 100, nan,
    // 1e999 and an exponent too big for a float are expected to give 35, and text that is not a
    // number gives 0.
    const FileCase cases[] = {
        { "not XML", [this] { return writePreset ("NotXml.oxilpreset", "this is not xml"); }, false, 0 },
        { "empty", [this] { return writePreset ("Empty.oxilpreset", ""); }, false, 0 },
        { "wrong root", [this] { return writePreset ("Root.oxilpreset", "<OXIL_STATE warmth=\"80\"/>"); }, false, 0 },
        { "external entity",
          [this]
          {
              // A document type declaration with an external entity; the load is expected to fail
              // instead of expanding it.
              return writePreset ("Entity.oxilpreset",
                                    "<?xml version=\"1.0\"?>\n<!DOCTYPE OXIL_SOUND [<!ENTITY e SYSTEM \"/etc/hostname\">]>\n"
                                    "<OXIL_SOUND warmth=\"80\" tone=\"&e;\"/>");
          },
          false, 0 },
        { "missing file", [this] { return presetFolder().getChildFile ("Nowhere.oxilpreset"); }, false, 0 },
        { "folder named like a preset",
          [this]
          {
              // A folder carrying the preset extension must not be read as a preset.
              auto dir = presetFolder().getChildFile ("Folder.oxilpreset");
              dir.createDirectory();
              return dir;
          },
          false, 0 },
       #if ! JUCE_WINDOWS // no named pipes in a Windows file system
        { "FIFO",
          [this]
          {
              presetFolder().createDirectory();
              auto fifo = presetFolder().getChildFile ("Pipe.oxilpreset");
              // A FIFO with no writer. Opening it for reading would wait, so the test only
              // finishes if the load refuses it without waiting.
              EXPECT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
              return fifo;
          },
          false, 0 },
       #endif
        { "huge file",
          [this, hugePadding]
          {
              // The XML is valid and sets warmth to 80, yet the file is expected to be refused
              // because of its size.
              return writePreset ("Huge.oxilpreset", soundXml ("warmth=\"80\" padding=\"" + hugePadding + "\""));
          },
          false, 0 },
        { "symbolic link",
          [this]
          {
              // The link's target lies outside the preset folder and holds a valid preset, yet a
              // load through the link is expected to fail.
              auto target = home.getFolder().getChildFile ("elsewhere.xml");
              target.replaceWithText (soundXml ("warmth=\"80\""));
              auto link = presetFolder().getChildFile ("Link.oxilpreset");
              presetFolder().createDirectory();
             #if JUCE_WINDOWS
              // Where a link cannot be made, an empty File marks the case as not run instead of
              // failed.
              if (! makeSymbolicLink (target, link))
                  return juce::File(); // not run here
             #else
              EXPECT_TRUE (makeSymbolicLink (target, link));
             #endif
              return link;
          },
          false, 0 },
        { "missing values", [this] { return writePreset ("Sparse.oxilpreset", soundXml ("warmth=\"80\"")); }, true, 80.0f },
        { "out of range", [this] { return writePreset ("Range.oxilpreset", soundXml ("warmth=\"500\" ratio=\"40\"")); }, true, 100.0f },
        { "nan", [this] { return writePreset ("Nan.oxilpreset", soundXml ("warmth=\"nan\"")); }, true, 35.0f },
        { "1e999", [this] { return writePreset ("Inf.oxilpreset", soundXml ("warmth=\"1e999\"")); }, true, 35.0f },
        { "huge exponent", [this] { return writePreset ("Exp.oxilpreset", soundXml ("warmth=\"1e99999999999999\"")); }, true, 35.0f },
        { "not a number", [this] { return writePreset ("Text.oxilpreset", soundXml ("warmth=\"lots\"")); }, true, 0.0f },
    };

    // Names of the cases that could not run on this platform, reported after the loop.
    juce::StringArray notRunHere;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // Start each case from a known sound with a user preset active.
        processor.loadFactoryPreset (28);
        // bypass and palette are set away from their defaults so a successful load can be seen to
        // keep them.
        set ("bypass", 1.0f);
        set ("palette", 1.0f);
        // Saving Before makes a user preset active, so a refused load must keep that name.
        ASSERT_TRUE (processor.saveUserPreset ("Before"));
        processor.parameters.copyState();
        // With the undo history empty, canUndo stays false after a refused load, which shows that
        // no undo step was pushed; a successful load's latest step must be described as User
        // preset.
        processor.undoManager.clearUndoHistory();
        const auto before = values();

        const auto file = c.make();
        // An empty File from make means the case cannot run on this platform.
        if (file == juce::File())
        {
            notRunHere.add (c.what);
            continue;
        }

        EXPECT_EQ (processor.loadUserPreset (file), c.loads);

        if (c.loads)
        {
            EXPECT_FLOAT_EQ (get ("warmth"), c.warmthAfter);
            EXPECT_EQ (processor.getCurrentPresetName(), file.getFileNameWithoutExtension());
            // bypass and palette survive a load; only the sound values change.
            EXPECT_EQ (get ("bypass"), 1.0f);
            EXPECT_EQ (get ("palette"), 1.0f);
            // Values the file does not hold return to their defaults.
            EXPECT_FLOAT_EQ (get ("drive"), 35.0f);
            EXPECT_EQ (processor.undoManager.getUndoDescription(), "User preset");
        }
        else
        {
            // A refused load leaves every parameter exactly as before.
            expectSameValues (values(), before, c.what);
            EXPECT_EQ (processor.getCurrentPresetName(), "Before");
            EXPECT_FALSE (processor.undoManager.canUndo());
        }
    }

    // The skip is reported only after every other case has been checked, so one missing platform
    // feature does not hide their results.
    if (! notRunHere.isEmpty())
        GTEST_SKIP() << "the other cases ran; not run here: " << notRunHere.joinIntoString (", ")
                     << ", as " << noSymbolicLinksHere;
}

TEST_F (UserPresetTest, ListIsNaturalAndIgnoresCase)
{
    // Listing before the folder exists gives an empty list instead of failing.
    EXPECT_TRUE (OxilAudioProcessor::getUserPresetFiles().isEmpty()) << "no folder yet";

    for (auto name : { "Lead 10", "lead 2", "Beta", "alpha", "Lead 1" })
        writePreset (juce::String (name) + ".oxilpreset", soundXml ("warmth=\"10\""));

    // A text file, a folder with the preset extension and a preset one level deeper must all stay
    // out of the list.
    writePreset ("notes.txt", "not a preset");
    presetFolder().getChildFile ("Sub.oxilpreset").createDirectory();
    presetFolder().getChildFile ("Deeper").createDirectory();
    presetFolder().getChildFile ("Deeper/Hidden Deep.oxilpreset").replaceWithText (soundXml (""));

    juce::StringArray names;
    for (const auto& f : OxilAudioProcessor::getUserPresetFiles())
        names.add (f.getFileNameWithoutExtension());

    // Digits compare as numbers, so Lead 1, lead 2 and Lead 10 come in that order; case is
    // ignored, so alpha comes before Beta.
    EXPECT_EQ (names, juce::StringArray ({ "alpha", "Beta", "Lead 1", "lead 2", "Lead 10" }));
}

TEST_F (UserPresetTest, DeleteMovesIntoTheTrashAndRefusesEverythingElse)
{
   #if JUCE_WINDOWS
    // The Recycle Bin outlives the test: what it gains is counted.
    const auto recycledBefore = recycleBinItems().size();
    // Counts entries for this one path, so the later checks can tell its entries apart from ones
    // left by earlier runs.
    const auto goneRecycledBefore = countRecycled (presetFolder().getChildFile ("Gone.oxilpreset"));
   #else
    const auto trash = home.getFolder().getChildFile (".local/share/Trash");
    // The temporary home starts without a trash, so the test also covers making one.
    ASSERT_FALSE (trash.exists());
   #endif

    set ("warmth", 44.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Keep"));
    ASSERT_TRUE (processor.saveUserPreset ("Gone"));
    const auto gone = presetFolder().getChildFile ("Gone.oxilpreset");
    const auto keep = presetFolder().getChildFile ("Keep.oxilpreset");

    // The active preset: deleting it ends it.
    ASSERT_TRUE (processor.deleteUserPreset (gone));
    EXPECT_FALSE (gone.exists());
    EXPECT_FALSE (processor.userPresetActive);
    // After the active preset is deleted, the shown name is no longer its name; the test expects
    // Soft Focus.
    EXPECT_EQ (processor.getCurrentPresetName(), "Soft Focus");
    EXPECT_TRUE (keep.existsAsFile()) << "its neighbour stays";

   #if JUCE_WINDOWS
    EXPECT_EQ (countRecycled (gone), goneRecycledBefore + 1) << "in the Recycle Bin, from the preset folder";
   #else
    struct stat trashInfo {};
    ASSERT_EQ (::stat (trash.getFullPathName().toRawUTF8(), &trashInfo), 0);
    // Only the permission bits are compared: a trash folder made here must be 0700, readable by
    // its owner alone.
    EXPECT_EQ (trashInfo.st_mode & 0777, 0700u);

    const auto trashed = trash.getChildFile ("files/Gone.oxilpreset");
    ASSERT_TRUE (trashed.existsAsFile()) << "the trash folders are made when missing";
    EXPECT_NE (juce::parseXML (trashed), nullptr);

    // Each trashed file has an info file named after it, with .trashinfo added.
    const auto info = trash.getChildFile ("info/Gone.oxilpreset.trashinfo");
    ASSERT_TRUE (info.existsAsFile());
    juce::StringArray lines;
    lines.addLines (info.loadFileAsString());
    EXPECT_EQ (lines[0], "[Trash Info]");
    // The original full path is stored with each space written as %20.
    EXPECT_EQ (lines[1], "Path=" + gone.getFullPathName().replace (" ", "%20"));
    EXPECT_TRUE (lines[2].startsWith ("DeletionDate=")) << lines[2];
   #endif

    // A second file of the same name gets its own trash name.
    ASSERT_TRUE (processor.saveUserPreset ("Gone"));
    ASSERT_TRUE (processor.loadUserPreset (keep));
    ASSERT_TRUE (processor.deleteUserPreset (gone));
   #if JUCE_WINDOWS
    EXPECT_EQ (countRecycled (gone), goneRecycledBefore + 2) << "the first one is still there";
   #else
    // Gone.oxilpreset is already taken in the trash, so the second copy is expected as Gone 2.
    EXPECT_TRUE (trash.getChildFile ("files/Gone 2.oxilpreset").existsAsFile());
    EXPECT_TRUE (trash.getChildFile ("info/Gone 2.oxilpreset.trashinfo").existsAsFile());
   #endif
    EXPECT_TRUE (processor.userPresetActive) << "deleting another file leaves the active preset";
    EXPECT_EQ (processor.getCurrentPresetName(), "Keep");

    // Refused: missing, outside, deeper, other extension, a folder.
    auto outside = home.getFolder().getChildFile ("Outside.oxilpreset");
    outside.replaceWithText (soundXml (""));
    auto deeper = presetFolder().getChildFile ("Sub/Deep.oxilpreset");
    deeper.create();
    auto text = presetFolder().getChildFile ("Keep.txt");
    text.replaceWithText ("text");
    auto folder = presetFolder().getChildFile ("Folder.oxilpreset");
    folder.createDirectory();

    // gone was already deleted, so it stands for a missing file, and the empty File is tried too.
    // Each delete must be refused and must leave the file existing, or not, as it was before.
    for (const auto& f : { gone, outside, deeper, text, folder, juce::File() })
    {
        SCOPED_TRACE (f.getFullPathName().toStdString());
        const bool existed = f.exists();
        EXPECT_FALSE (processor.deleteUserPreset (f));
        EXPECT_EQ (f.exists(), existed);
    }

   #if JUCE_WINDOWS
    // Two deletes succeeded in this test, so the bin grew by two.
    EXPECT_EQ (recycleBinItems().size(), recycledBefore + 2);
   #else
    // Only Gone and Gone 2 reached the trash.
    EXPECT_EQ (trash.getChildFile ("files").findChildFiles (juce::File::findFilesAndDirectories, false).size(), 2);
   #endif
    EXPECT_TRUE (keep.existsAsFile());
    // Refused deletes leave the active preset as it was.
    EXPECT_TRUE (processor.userPresetActive);
}

TEST (WindowsDeviceNames, AreTheReservedStemsInAnyCase)
{
    // The stem before the first dot decides, in any case and with trailing spaces dropped, so AUX
    // .oxilpreset and lpt9 .a count as device names.
    for (const auto* name : { "CON", "con.txt", "Nul.warm.oxilpreset", "AUX .oxilpreset", "prn", "COM1.x",
                              "lpt9 .a", "COM5.oxilpreset" })
        EXPECT_TRUE (isWindowsDeviceName (name)) << name;

    // A longer word, a leading dot, COM0, COM10, LPT alone and an empty name are not device names.
    for (const auto* name : { "CONSOLE", "Con Lead.oxilpreset", "xNUL", "COM0", "COM10.oxilpreset", "LPT",
                              ".CON", "" })
        EXPECT_FALSE (isWindowsDeviceName (name)) << name;
}

// Windows opens a device for such a name in any folder: saving, loading or a
// host state naming one must neither wait on it nor write anything. Elsewhere
// they are ordinary names.
TEST_F (UserPresetTest, DeviceNamesNeverReachTheDeviceOnWindows)
{
   #if JUCE_WINDOWS
    // On Windows each name must be refused by save, load and host state alike; on other platforms
    // each is an ordinary preset.
    const bool ordinaryNames = false;
   #else
    const bool ordinaryNames = true;
   #endif

    for (const auto* name : { "CON.txt", "nul.warm", "COM1.x", "Lpt2 .a" })
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (processor.saveUserPreset (name), ordinaryNames);
        // At most one file, because each ordinary pass deletes its own file at the end of the
        // iteration.
        EXPECT_EQ (OxilAudioProcessor::getUserPresetFiles().size(), ordinaryNames ? 1 : 0);

        // Joined by hand so the device name reaches the path exactly as written.
        const juce::File device (presetFolder().getFullPathName() + juce::File::getSeparatorString() + name
                                 + ".oxilpreset");
        EXPECT_EQ (processor.loadUserPreset (device), ordinaryNames);

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        ASSERT_NE (xml, nullptr);
        // The saved state is rewritten to name the device, so restoring a host state is checked
        // too.
        xml->setAttribute ("userPreset", name);
        juce::AudioProcessor::copyXmlToBinary (*xml, state);

        OxilAudioProcessor restored;
        restored.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (restored.userPresetActive, ordinaryNames);

        if (ordinaryNames)
        {
            // Removes this iteration's file so the count above stays at one.
            EXPECT_TRUE (processor.deleteUserPreset (device));
            EXPECT_FALSE (device.exists());
        }
    }
}
