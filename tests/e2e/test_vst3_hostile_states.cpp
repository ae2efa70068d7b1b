// Restoring states as a careless or hostile host would, through the built bundle:
// parameters left off their grid, states cut short, damaged, deeply nested, oversized
// or overcrowded, and the user preset and settings files they lead to.

#include "ComponentState.h"
#include "Vst3TestHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
    constexpr int soundParameterCount = 50; // the plug-in's own, before the client's program parameter

    class Vst3HostileStateTest : public Vst3BundleTest
    {
    protected:
        // Each instance is prepared at the shared rate and block size before use; a null instance
        // is returned as it is, so the test's ASSERT reports it.
        std::unique_ptr<juce::AudioPluginInstance> createPreparedInstance()
        {
            auto instance = createInstance();
            if (instance != nullptr)
                instance->prepareToPlay (hostSampleRate, hostBlockSize);
            return instance;
        }
    };

    // Host-side normalised values of the first 50 parameters in host order, so two calls compare
    // position by position.
    std::vector<float> reportedValues (juce::AudioPluginInstance& instance)
    {
        std::vector<float> values;
        for (int i = 0; i < soundParameterCount; ++i)
            values.push_back (instance.getParameters()[i]->getValue());
        return values;
    }

    // Some blocks of noise through the instance; false when any output is not finite.
    bool noiseStaysFinite (juce::AudioPluginInstance& instance, int blocks)
    {
        juce::Random random (99);
        juce::AudioBuffer<float> buffer (2, hostBlockSize);
        bool finite = true;
        for (int block = 0; block < blocks; ++block)
            finite = processNoiseStaysFinite (instance, buffer, random, 0.25f) && finite;
        return finite;
    }

    // Large texts are built as std::string: appending to a juce::String copies it each time.
    std::string repeated (const std::string& text, int times)
    {
        std::string result;
        // Reserving once keeps the many appends from reallocating the string.
        result.reserve (text.size() * (size_t) times);
        for (int i = 0; i < times; ++i)
            result += text;
        return result;
    }

    std::string deeplyNested (const std::string& root, int depth)
    {
        // Depth 2 with root R gives <R><a><a></a></a></R>: well-formed XML, nested one level
        // deeper than depth.
        return "<" + root + ">" + repeated ("<a>", depth) + repeated ("</a>", depth) + "</" + root + ">";
    }

    juce::MemoryBlock stateBlobOfText (const std::string& text)
    {
        return stateBlobWrapping (text.data(), text.size());
    }

   #if ! JUCE_WINDOWS
    // Every file under the home folder outside the plug-in's own folders. The user's
    // cache folder is left out too: JUCE's X11 start-up, on the plug-in's own message
    // thread, asks gsettings for the desktop theme, and gsettings keeps a cache there.
    juce::StringArray filesOutsideThePluginsFolders()
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        const juce::File allowed[] = { home.getChildFile (".config/Vornhale Audio"),
                                       home.getChildFile ("Library/Audio/Presets/Vornhale Audio"),
                                       home.getChildFile (".cache") };
        juce::StringArray result;

        // Recursive and including directories, so the directories that lead down to the allowed
        // folders are visited too.
        for (const auto& entry : juce::RangedDirectoryIterator (home, true, "*", juce::File::findFilesAndDirectories))
        {
            const auto& file = entry.getFile();
            bool inside = false;
            for (const auto& folder : allowed)
                inside = inside || file == folder || file.isAChildOf (folder) || folder.isAChildOf (file);
            if (! inside)
                result.add (file.getFullPathName());
        }

        // Sorted so the before and after lists compare as joined text whatever order the iterator
        // used.
        result.sort (false);
        return result;
    }
   #endif
}

TEST_F (Vst3HostileStateTest, RestoringAStateBringsBackEveryParameterExactly)
{
    auto instance = createPreparedInstance();
    ASSERT_NE (instance, nullptr);
    const auto& parameters = instance->getParameters();

    // Each seed gives its own program and its own set of off-grid values.
    for (const int seed : { 1, 2, 3, 5, 8, 13, 21, 34 })
    {
        SCOPED_TRACE (seed);
        juce::Random random (seed);

        // nextInt(62) picks one of the programs 0 to 61.
        instance->setCurrentProgram (random.nextInt (62));
        juce::MemoryBlock saved;
        instance->getStateInformation (saved);

        // Once restored, the host reports exactly what the state holds.
        instance->setStateInformation (saved.getData(), (int) saved.getSize());
        const auto stored = reportedValues (*instance);

        // Every parameter somewhere off its grid (a switch at 0.7, a choice between
        // items), as a validator or an automation lane may leave it.
        for (int i = 0; i < soundParameterCount; ++i)
        {
            auto value = random.nextFloat();
            // A draw within 0.05 of the stored value is moved half the range on: stored 0.40 and
            // drawn 0.42 give 0.92, and 0.70 near 0.72 gives 0.20, so every parameter really
            // changes.
            if (std::abs (value - stored[(size_t) i]) < 0.05f)
                value = std::fmod (value + 0.5f, 1.0f);
            parameters[i]->setValueNotifyingHost (value);
        }

        // One processed block lets the off-grid values reach the plug-in, so the restore below
        // must undo values the plug-in has taken in.
        ASSERT_TRUE (noiseStaysFinite (*instance, 1));
        // The same blob is restored a second time, and each value must then match the first
        // restore to within 1e-6.
        instance->setStateInformation (saved.getData(), (int) saved.getSize());

        for (int i = 0; i < soundParameterCount; ++i)
            EXPECT_NEAR (parameters[i]->getValue(), stored[(size_t) i], 1.0e-6f) << parameters[i]->getName (100).toStdString();
    }

    instance->releaseResources();
}

TEST_F (Vst3HostileStateTest, AStateCutShortAtAnyLengthIsRefusedWhole)
{
    auto source = createPreparedInstance();
    auto target = createPreparedInstance();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    source->setCurrentProgram (29);
    findParameter (*source, "Mid Freq")->setValueNotifyingHost (0.31f);
    const auto real = stateBlobOf (componentStateOf (*source));
    const auto text = stateTextOf (real);
    // More than 1000 bytes of text means more than 1000 cut points are tried.
    ASSERT_GT (text.getSize(), 1000u);

    target->setCurrentProgram (44);
    findParameter (*target, "Oxil")->setValueNotifyingHost (0.23f);
    const auto before = componentStateOf (*target);
    // The two states must differ, or a wrongly applied fragment could not be told apart from no
    // change.
    ASSERT_NE (stateBlobOf (before), real);

    // The text cut after n bytes in a wrapping whose length matches, then the blob itself
    // cut anywhere before its text ends: none of them may change anything. (Only the
    // closing zero missing still leaves the whole text.)
    std::vector<size_t> accepted;
    // Every prefix of the text shorter than the whole; any length that changes the target's state
    // is recorded and at once undone, so each later length starts from the same state.
    for (size_t n = 0; n < text.getSize(); ++n)
    {
        setComponentState (*target, stateBlobWrapping (text.getData(), n));
        if (componentStateOf (*target) != before)
        {
            accepted.push_back (n);
            setComponentState (*target, before);
        }
    }
    EXPECT_TRUE (accepted.empty()) << "text cut after " << accepted.size() << " lengths was applied, first "
                                   << (accepted.empty() ? 0 : accepted.front());

    accepted.clear();
    // Raw cuts of the real blob, from an empty blob upward, so what follows no longer matches the
    // wrapping; every one must be refused just as the short texts were.
    for (size_t n = 0; n < 8 + text.getSize(); ++n)
    {
        setComponentState (*target, juce::MemoryBlock (real.getData(), n));
        if (componentStateOf (*target) != before)
        {
            accepted.push_back (n);
            setComponentState (*target, before);
        }
    }
    EXPECT_TRUE (accepted.empty()) << "blob cut after " << accepted.size() << " lengths was applied, first "
                                   << (accepted.empty() ? 0 : accepted.front());

    // Whole, it loads.
    setComponentState (*target, real);
    // The whole blob loads and reads back identical, showing the target does accept a valid state.
    EXPECT_EQ (stateBlobOf (componentStateOf (*target)), real);

    source->releaseResources();
    target->releaseResources();
}

TEST_F (Vst3HostileStateTest, DamagedStatesLeaveTheInstanceSound)
{
    struct DamagedState
    {
        juce::String name;
        juce::MemoryBlock blob;
        bool mayLoad = false;
    };

    std::vector<DamagedState> corpus;

    // Files whose name ends in "-still-loads" may apply; every other file must be refused whole.
    const juce::File folder (juce::String (OXIL_E2E_DATA_PATH) + "/damaged-states");
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.bin");
    // Sorted so the corpus runs in the same order on every file system.
    files.sort();
    // At least ten files, so an empty or wrong folder fails instead of passing with nothing
    // tested.
    ASSERT_GE (files.size(), 10) << folder.getFullPathName();

    for (const auto& file : files)
    {
        juce::MemoryBlock blob;
        ASSERT_TRUE (file.loadFileAsData (blob)) << file.getFullPathName();
        corpus.push_back ({ file.getFileName(), blob, file.getFileNameWithoutExtension().endsWith ("-still-loads") });
    }

    // Made here: nested 30,000 deep, larger than any state of ours can be, and with far
    // more children or attributes than ours have, each well formed.
    std::string manyAttributes ("<OXIL_STATE schema=\"4\"");
    // One root element carrying attributes a0 to a19999, each set to "1".
    for (int i = 0; i < 20000; ++i)
        manyAttributes += " a" + std::to_string (i) + "=\"1\"";
    manyAttributes += "/>";

    const std::string slot ("<OXIL_SOUND slot=\"1\" warmth=\"10\"/>");
    corpus.push_back ({ "nested 30,000 deep", stateBlobOfText (deeplyNested ("OXIL_STATE", 30000)) });
    // The slot text is 34 bytes, so 60,000 copies make about 2,040,000 bytes and 4,000 copies
    // about 136,000 bytes; mayLoad stays false for all four made here.
    corpus.push_back ({ "2 MB of compare slots", stateBlobOfText ("<OXIL_STATE>" + repeated (slot, 60000) + "</OXIL_STATE>") });
    corpus.push_back ({ "4,000 compare slots in 150 KB", stateBlobOfText ("<OXIL_STATE>" + repeated (slot, 4000) + "</OXIL_STATE>") });
    corpus.push_back ({ "20,000 root attributes", stateBlobOfText (manyAttributes) });

    auto instance = createPreparedInstance();
    ASSERT_NE (instance, nullptr);
    // Program 12 with Tape motion at 1 gives a baseline that a wrongly applied state would visibly
    // change.
    instance->setCurrentProgram (12);
    findParameter (*instance, "Tape motion")->setValueNotifyingHost (1.0f);
    const auto before = componentStateOf (*instance);
   #if ! JUCE_WINDOWS
    // A snapshot taken before any damaged state, to show afterwards that none of them made the
    // plug-in write outside its own folders.
    const auto filesBefore = filesOutsideThePluginsFolders();
   #endif

    for (const auto& damaged : corpus)
    {
        SCOPED_TRACE (damaged.name.toStdString());
        setComponentState (*instance, damaged.blob);

        if (! damaged.mayLoad)
        {
            // Entries not marked as allowed to load must leave the component state exactly as the
            // baseline.
            EXPECT_EQ (componentStateOf (*instance), before) << "the state was not refused whole";
        }

        EXPECT_TRUE (noiseStaysFinite (*instance, 6));

        // Whatever was loaded, each host-side value must stay within the normalised range 0 to 1.
        for (const auto value : reportedValues (*instance))
            EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << value;

        // The state can be read again, whole.
        const auto again = stateXmlOf (*instance);
        ASSERT_NE (again, nullptr);
        EXPECT_TRUE (again->hasTagName ("OXIL_STATE"));
        // Counts PARAM children that carry a value; exactly 50 shows the state still holds every
        // sound parameter.
        int values = 0;
        for (auto* param : again->getChildWithTagNameIterator ("PARAM"))
            values += param->hasAttribute ("value") ? 1 : 0;
        EXPECT_EQ (values, soundParameterCount);

        // The baseline is restored so that each entry starts from the same state.
        setComponentState (*instance, before);
    }

   #if ! JUCE_WINDOWS
    // Joined into text so that any difference prints as a readable list of paths.
    EXPECT_EQ (filesOutsideThePluginsFolders().joinIntoString ("\n"), filesBefore.joinIntoString ("\n"));
   #endif
    instance->releaseResources();
}

// The next two write into the user's own folders, which the tests move to a temporary
// home on Linux only.
#if ! JUCE_WINDOWS
TEST_F (Vst3HostileStateTest, ARestoredStateFindsItsUserPresetByItsLegalFileName)
{
    const auto presetFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                  .getChildFile ("Library/Audio/Presets/Vornhale Audio/OXIL");
    ASSERT_TRUE (presetFolder.createDirectory().wasOk());

    // The name is padded with 'x' to 70 characters, so its legal file name may differ from it.
    const auto seventy = juce::String ("Seventy characters long: ").paddedRight ('x', 70);
    const std::string sound ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OXIL_SOUND warmth=\"40\"/>\n");
    const auto writePreset = [&] (const juce::File& file, const std::string& text)
    {
        ASSERT_TRUE (file.replaceWithData (text.data(), text.size())) << file.getFullPathName();
    };

    writePreset (presetFolder.getChildFile (" Padded Name .oxilpreset"), sound);
    writePreset (presetFolder.getChildFile (juce::File::createLegalFileName (seventy) + ".oxilpreset"), sound);
    writePreset (presetFolder.getChildFile ("Deep Lead.oxilpreset"), sound);
    writePreset (presetFolder.getChildFile ("Nested.oxilpreset"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + deeplyNested ("OXIL_SOUND", 36000));
    writePreset (presetFolder.getChildFile ("Cut.oxilpreset"), "<OXIL_SOUND warmth=\"40\"");
    // Written two levels above the preset folder, where "../../Escape" would lead from it; that
    // preset must not be found.
    writePreset (presetFolder.getParentDirectory().getParentDirectory().getChildFile ("Escape.oxilpreset"), sound);
    // The nested preset stays under 256 KiB, so its 36,000-deep nesting is all that sets it apart
    // from the small presets.
    ASSERT_LT (presetFolder.getChildFile ("Nested.oxilpreset").getSize(), 256 * 1024);

    // A name found only as its legal file name comes back as that file's own name.
    struct PresetCase { juce::String stored; juce::String active; };
    // An empty active name means no user preset is found; "Deep: Lead?" becomes "Deep Lead"
    // because createLegalFileName drops ':' and '?'.
    const PresetCase cases[] = {
        { " Padded Name ", " Padded Name " },
        { seventy, juce::File::createLegalFileName (seventy) },
        { "Deep: Lead?", "Deep Lead" },
        { "Nested", "" },
        { "Cut", "" },
        { "../../Escape", "" },
        { "Missing", "" },
    };

    auto instance = createPreparedInstance();
    ASSERT_NE (instance, nullptr);
    // One state XML serves every case; only its userPreset attribute is replaced each time.
    const auto xml = stateXmlOf (*instance);
    ASSERT_NE (xml, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.toStdString());
        xml->setAttribute ("userPreset", c.stored);
        setComponentState (*instance, stateBlobWrapping (xml->toString (juce::XmlElement::TextFormat().singleLine())));

        const auto restored = stateXmlOf (*instance);
        ASSERT_NE (restored, nullptr);
        // The name the plug-in keeps after the restore must be the file's own name, or empty when
        // no usable file is found.
        EXPECT_EQ (restored->getStringAttribute ("userPreset"), c.active);
        EXPECT_TRUE (noiseStaysFinite (*instance, 1));
    }

    instance->releaseResources();
}

TEST_F (Vst3HostileStateTest, ASettingsFileNestedTooDeeplyIsNeverParsed)
{
    const auto settings = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                              .getChildFile (".config/Vornhale Audio/Vornhale Oxil.settings");
    ASSERT_TRUE (settings.getParentDirectory().createDirectory().wasOk());

    const std::string header ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    const std::string uiSize ("<VALUE name=\"uiSize\" val=\"1.3\"/>");

    struct SettingsCase { const char* what; std::string text; double uiSizeSeen; };
    // 1.3 is read back only when the file is used; 0.85 is what the state reports when it is not.
    const SettingsCase cases[] = {
        { "ours", header + "<PROPERTIES>" + uiSize + "</PROPERTIES>", 1.3 },
        { "nested 30,000 deep", header + "<PROPERTIES>" + uiSize + deeplyNested ("VALUE", 30000) + "</PROPERTIES>", 0.85 },
        { "cut short", header + "<PROPERTIES>" + uiSize, 0.85 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (settings.replaceWithData (c.text.data(), c.text.size()));

        // A fresh instance for each case, so the settings file written just above is the one it
        // reads.
        auto instance = createInstance();
        ASSERT_NE (instance, nullptr);
        const auto xml = stateXmlOf (*instance);
        ASSERT_NE (xml, nullptr);
        EXPECT_NEAR (xml->getDoubleAttribute ("uiSize"), c.uiSizeSeen, 1.0e-6);
        juce::MemoryBlock afterwards;
        settings.loadFileAsData (afterwards);
        // The file must still hold exactly the text written, so the plug-in rewrites neither good
        // nor damaged settings.
        EXPECT_TRUE (afterwards.toString().toStdString() == c.text) << "the settings file was written";
    }

    // Removed so later tests start without this settings file.
    settings.deleteFile();
}
#endif
