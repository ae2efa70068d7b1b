/*
 * Checks the preset menu: the rows built from a snapshot of the processor, the category order, the
 * cap on listed user presets, and what each menu answer does. A snapshot is taken when the menu
 * opens, and applyPresetMenuChoice acts on that snapshot rather than on the processor's later
 * state. Several tests therefore change files or presets between capture and answer. Each answer
 * is checked by its follow-up and by comparing a full Observed record of parameter values, preset
 * bookkeeping and files taken before and after.
 */
#include "MenuRows.h"
#include "PluginProcessor.h"
#include "PresetMenu.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
class PresetMenuTest : public ProcessorFixture
{
protected:
    // The user preset folder comes from the processor class itself, so every test reads and writes
    // the same place.
    juce::File folder() const { return OxilAudioProcessor::getUserPresetFolder(); }
    juce::File presetFile (const juce::String& name) const { return folder().getChildFile (name + ".oxilpreset"); }

    // Flattens the built menu into rows, so tests can index and search it.
    std::vector<MenuRow> menu() { return menuRows (buildPresetMenu (PresetMenuSnapshot::capture (processor()))); }

    // Answers the menu with the opener counted.
    PresetMenuFollowUp answer (const PresetMenuSnapshot& snapshot, int result)
    {
        // The folder opener is replaced by one that records the folder and reports success, so no
        // file browser opens.
        return applyPresetMenuChoice (processor(), snapshot, result, [this] (const juce::File& opened)
        {
            openedFolders.push_back (opened);
            return true;
        });
    }

    // Everything an answer could touch: values, preset bookkeeping and files.
    struct Observed
    {
        std::vector<float> values;
        juce::String presetName;
        bool userPresetActive;
        int factoryPreset;
        juce::StringArray files;
        // Two observations are equal only when every field matches, files included, which lets a
        // test assert that an answer changed nothing.
        bool operator== (const Observed& o) const
        {
            return values == o.values && presetName == o.presetName && userPresetActive == o.userPresetActive
                   && factoryPreset == o.factoryPreset && files == o.files;
        }
    };

    Observed observe()
    {
        Observed o;
        for (int i = 0; i < OxilAudioProcessor::parameterCount; ++i)
            o.values.push_back (rawValue (parameterIDs[i]));
        o.presetName = processor().getCurrentPresetName();
        o.userPresetActive = processor().userPresetActive;
        o.factoryPreset = processor().currentFactoryPreset.load();
        // Walks the folder's parent recursively, so files created or moved anywhere beside the
        // preset folder also count. Each entry holds both the path and the content.
        for (const auto& f : folder().getParentDirectory().findChildFiles (juce::File::findFiles, true))
            o.files.add (f.getFullPathName() + " " + f.loadFileAsString());
        return o;
    }

    std::vector<juce::File> openedFolders;
};

struct ExpectedCategory
{
    const char* name;
    int size;
};

// Ten categories holding 62 factory presets in all.
const std::vector<ExpectedCategory> categoriesInMenuOrder {
    { "Colour", 8 }, { "Synth", 10 }, { "Bass", 2 }, { "Drums", 4 }, { "Vocal", 7 },
    { "Mixing", 8 }, { "Mastering", 8 }, { "Dynamics", 3 }, { "Motion", 11 }, { "Utility", 1 }
};
} // namespace

TEST_F (PresetMenuTest, FreshInstanceOffersFactoryCategoriesAndNoUserPresets)
{
    const auto rows = menu();

    // FACTORY header, ten categories, USER header, placeholder, separator, Save As, Show Folder.
    ASSERT_EQ (rows.size(), 16u);
    EXPECT_TRUE (rows[0].header);
    EXPECT_EQ (rows[0].text, "FACTORY");

    int presetsSeen = 0;
    for (size_t c = 0; c < categoriesInMenuOrder.size(); ++c)
    {
        const auto& row = rows[1 + c];
        SCOPED_TRACE (row.text);
        EXPECT_EQ (row.text, categoriesInMenuOrder[c].name);
        EXPECT_TRUE (row.hasSubMenu);
        EXPECT_TRUE (row.enabled);
        ASSERT_EQ ((int) row.subMenu.size(), categoriesInMenuOrder[c].size);

        // Preset 0 "Soft Focus" is current: its category and its item are ticked, nothing else.
        EXPECT_EQ (row.ticked, c == 0);
        for (const auto& item : row.subMenu)
        {
            // A factory item's ID is its factory index plus one, so ID 1 is preset 0.
            const int index = item.id - 1;
            EXPECT_EQ (item.text, OxilAudioProcessor::getFactoryPresetNames()[index]);
            EXPECT_EQ (OxilAudioProcessor::getFactoryPresetCategory (index), row.text);
            EXPECT_TRUE (item.enabled);
            EXPECT_EQ (item.ticked, index == 0);
            ++presetsSeen;
        }

        // Each sub-menu keeps factory table order.
        for (size_t i = 1; i < row.subMenu.size(); ++i)
            EXPECT_LT (row.subMenu[i - 1].id, row.subMenu[i].id);
    }
    EXPECT_EQ (presetsSeen, OxilAudioProcessor::factoryPresetCount);

    EXPECT_TRUE (rows[11].header);
    EXPECT_EQ (rows[11].text, "USER");
    EXPECT_EQ (rows[12].text, "No user presets yet");
    EXPECT_EQ (rows[12].id, PresetMenuIds::noUserPresets);
    EXPECT_FALSE (rows[12].enabled);
    EXPECT_FALSE (rows[12].ticked);
    EXPECT_TRUE (rows[13].separator);
    EXPECT_EQ (rows[14].text, "Save As...");
    EXPECT_EQ (rows[14].id, PresetMenuIds::saveAs);
    EXPECT_TRUE (rows[14].enabled);
    EXPECT_EQ (rows[15].text, "Show Preset Folder");
    EXPECT_EQ (rows[15].id, PresetMenuIds::showFolder);
    EXPECT_TRUE (rows[15].enabled);

    // With no user preset active, Save and Delete are left out of the menu, not merely disabled.
    EXPECT_EQ (findMenuRow (rows, PresetMenuIds::save), nullptr);
    EXPECT_EQ (findMenuRow (rows, PresetMenuIds::deleteActive), nullptr);
}

TEST_F (PresetMenuTest, ActiveUserPresetIsTickedAndOffersSaveAndDelete)
{
    // Both user presets are saved from this factory sound, so they start out identical to it.
    processor().loadFactoryPreset (34); // "House Pump", Motion
    ASSERT_TRUE (processor().saveUserPreset ("Lead 10"));
    ASSERT_TRUE (processor().saveUserPreset ("Lead 2"));

    struct Case
    {
        const char* state;
        bool edited;
        bool saveEnabled;
    };

    // Save is enabled only once the active preset has been edited; Delete is enabled either way.
    for (const auto& c : { Case { "unchanged", false, false }, Case { "edited", true, true } })
    {
        SCOPED_TRACE (c.state);
        if (c.edited)
            setPlainValue ("warmth", 12.0f);

        const auto rows = menu();

        // No factory item is ticked while a user preset is active.
        for (size_t i = 1; i <= categoriesInMenuOrder.size(); ++i)
        {
            EXPECT_FALSE (rows[i].ticked) << rows[i].text;
            for (const auto& item : rows[i].subMenu)
                EXPECT_FALSE (item.ticked) << item.text;
        }

        // findMenuRow finds a row by its text here and by its ID elsewhere.
        const auto* mine = findMenuRow (rows, "My Presets");
        ASSERT_NE (mine, nullptr);
        EXPECT_TRUE (mine->ticked);
        ASSERT_EQ (mine->subMenu.size(), 2u);
        // Numbers inside names sort by value, so "Lead 2" comes before "Lead 10". IDs are given
        // from 1000 in that order.
        EXPECT_EQ (mine->subMenu[0].text, "Lead 2");
        EXPECT_EQ (mine->subMenu[0].id, 1000);
        // The preset saved last is the active one and the only ticked entry.
        EXPECT_TRUE (mine->subMenu[0].ticked);
        EXPECT_EQ (mine->subMenu[1].text, "Lead 10");
        EXPECT_EQ (mine->subMenu[1].id, 1001);
        EXPECT_FALSE (mine->subMenu[1].ticked);
        EXPECT_EQ (findMenuRow (rows, "No user presets yet"), nullptr);

        const auto* save = findMenuRow (rows, PresetMenuIds::save);
        ASSERT_NE (save, nullptr);
        EXPECT_EQ (save->text, "Save \"Lead 2\"");
        EXPECT_EQ (save->enabled, c.saveEnabled);

        const auto* remove = findMenuRow (rows, PresetMenuIds::deleteActive);
        ASSERT_NE (remove, nullptr);
        EXPECT_EQ (remove->text, "Delete \"Lead 2\"");
        EXPECT_TRUE (remove->enabled);

        // Order of the actions: separator, Save, Save As, Delete, Show Folder.
        const auto n = rows.size();
        EXPECT_TRUE (rows[n - 5].separator);
        EXPECT_EQ (rows[n - 4].id, PresetMenuIds::save);
        EXPECT_EQ (rows[n - 3].id, PresetMenuIds::saveAs);
        EXPECT_EQ (rows[n - 2].id, PresetMenuIds::deleteActive);
        EXPECT_EQ (rows[n - 1].id, PresetMenuIds::showFolder);
    }
}

TEST_F (PresetMenuTest, CategoriesOfTheTableOutsideTheFixedOrderFollowInTheirTableOrder)
{
    // The fixed categories always come first, even those absent from the input. Unknown categories
    // follow in order of first appearance, each listed once. Matching is case-sensitive, so
    // "colour" is a category of its own.
    const auto order = presetMenuCategories ({ "Motion", "Foley", "Colour", "Ambient", "Foley", "colour" });
    EXPECT_EQ (order.joinIntoString ("|"),
               "Colour|Synth|Bass|Drums|Vocal|Mixing|Mastering|Dynamics|Motion|Utility|Foley|Ambient|colour");
}

TEST_F (PresetMenuTest, AtMostAThousandUserPresetsAreListedSoIdsNeverReachTheActions)
{
    ASSERT_TRUE (folder().createDirectory().wasOk());
    // 1003 files, three more than the cap.
    for (int i = 0; i < 1003; ++i)
        ASSERT_TRUE (presetFile ("P" + juce::String (i)).replaceWithText ("<OXIL_SOUND/>"));

    const auto snapshot = PresetMenuSnapshot::capture (processor());
    // The snapshot keeps only maxUserPresets files.
    ASSERT_EQ (snapshot.userFiles.size(), PresetMenuIds::maxUserPresets);

    const auto rows = menuRows (buildPresetMenu (snapshot));
    const auto* mine = findMenuRow (rows, "My Presets");
    ASSERT_NE (mine, nullptr);
    ASSERT_EQ (mine->subMenu.size(), 1000u);
    // 1000 entries starting at ID 1000 give a last ID of 1999.
    EXPECT_EQ (mine->subMenu.back().id, 1999);
    EXPECT_EQ (mine->subMenu.back().text, snapshot.userFiles.getLast().getFileNameWithoutExtension());
}

TEST_F (PresetMenuTest, FactoryIdLoadsItsPreset)
{
    const auto snapshot = PresetMenuSnapshot::capture (processor());

    // ID 5 is factory index 4, and loading it clears the modified flag.
    EXPECT_EQ (answer (snapshot, 5), PresetMenuFollowUp::refresh);
    EXPECT_EQ (processor().currentFactoryPreset.load(), 4);
    EXPECT_EQ (processor().getCurrentPresetName(), "Clean Slate");
    EXPECT_FALSE (processor().isPresetModified());

    // 62 is the last factory ID.
    EXPECT_EQ (answer (snapshot, 62), PresetMenuFollowUp::refresh);
    EXPECT_EQ (processor().getCurrentPresetName(), "Bar Swell");
}

TEST_F (PresetMenuTest, UserIdLoadsFromTheListTakenWhenTheMenuOpened)
{
    for (const auto* name : { "Alpha", "Bravo", "Charlie", "Delta" })
    {
        // Warmth is ten times the name's length: Alpha, Bravo and Delta get 50 and Charlie gets
        // 70. The loaded value therefore shows which file was read.
        setPlainValue ("warmth", (float) juce::String (name).length() * 10.0f);
        ASSERT_TRUE (processor().saveUserPreset (name));
    }
    processor().loadFactoryPreset (0);

    // The snapshot lists Alpha, Bravo, Charlie and Delta as IDs 1000 to 1003.
    const auto snapshot = PresetMenuSnapshot::capture (processor());

    // Files change while the menu is open: the first goes, one sorting first arrives.
    ASSERT_TRUE (presetFile ("Alpha").deleteFile());
    ASSERT_TRUE (presetFile ("Bravo").copyFileTo (presetFile ("Aardvark")));

    // ID 1003 still names Delta, even though Aardvark now sorts first on disk.
    EXPECT_EQ (answer (snapshot, 1003), PresetMenuFollowUp::refresh);
    EXPECT_TRUE (processor().userPresetActive);
    EXPECT_EQ (processor().getCurrentPresetName(), "Delta");
    EXPECT_FLOAT_EQ (rawValue ("warmth"), 50.0f);

    EXPECT_EQ (answer (snapshot, 1001), PresetMenuFollowUp::refresh);
    EXPECT_EQ (processor().getCurrentPresetName(), "Bravo");

    // The file of the first entry has gone: the load fails and nothing changes.
    EXPECT_EQ (answer (snapshot, 1000), PresetMenuFollowUp::refresh);
    // The answer still asks for a refresh, and the name stays at the previous load.
    EXPECT_EQ (processor().getCurrentPresetName(), "Bravo");
}

TEST_F (PresetMenuTest, SaveRewritesTheActivePreset)
{
    ASSERT_TRUE (processor().saveUserPreset ("Lead"));
    setPlainValue ("warmth", 77.0f);
    ASSERT_TRUE (processor().isPresetModified());

    // Save writes the current values into the active preset's own file, and the folder still holds
    // only one file afterwards.
    EXPECT_EQ (answer (PresetMenuSnapshot::capture (processor()), PresetMenuIds::save), PresetMenuFollowUp::refresh);

    EXPECT_FALSE (processor().isPresetModified());
    const auto xml = juce::parseXML (presetFile ("Lead"));
    ASSERT_NE (xml, nullptr);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("warmth"), 77.0);
    EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (PresetMenuTest, DeleteMovesTheActivePresetToTheTrashAndEndsIt)
{
    ASSERT_TRUE (processor().saveUserPreset ("Keep"));
    ASSERT_TRUE (processor().saveUserPreset ("Lead"));

    EXPECT_EQ (answer (PresetMenuSnapshot::capture (processor()), PresetMenuIds::deleteActive), PresetMenuFollowUp::refresh);

    EXPECT_FALSE (presetFile ("Lead").exists());
    EXPECT_TRUE (presetFile ("Keep").existsAsFile());
    EXPECT_FALSE (processor().userPresetActive);
    // Deleting ends the user preset, and the name falls back to "Soft Focus", factory preset 0.
    EXPECT_EQ (processor().getCurrentPresetName(), "Soft Focus");

    // The test looks for the file in the Trash/files folder under .local/share in the home
    // directory, as Linux desktops lay it out.
    const auto trashed = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                             .getChildFile (".local/share/Trash/files/Lead.oxilpreset");
    EXPECT_TRUE (trashed.existsAsFile());
}

// The host may change program or restore a state while the menu is open: Save
// and Delete then act on nothing rather than on whatever became current.
TEST_F (PresetMenuTest, SaveAndDeleteActOnlyOnThePresetActiveWhenTheMenuOpened)
{
    ASSERT_TRUE (processor().saveUserPreset ("Other"));
    ASSERT_TRUE (processor().saveUserPreset ("Lead"));

    struct Change
    {
        const char* what;
        std::function<void (OxilAudioProcessor&)> apply;
    };

    // Three ways the active preset can change behind the open menu: a host program change, loading
    // another user preset, and restoring a state saved from a second processor set to factory
    // preset 7.
    const std::vector<Change> changes {
        { "host program change", [] (OxilAudioProcessor& p) { p.setCurrentProgram (3); } },
        { "another user preset", [this] (OxilAudioProcessor& p) { p.loadUserPreset (presetFile ("Other")); } },
        { "state restored", [] (OxilAudioProcessor& p)
          {
              OxilAudioProcessor source;
              source.loadFactoryPreset (7);
              juce::MemoryBlock state;
              source.getStateInformation (state);
              p.setStateInformation (state.getData(), (int) state.getSize());
          } },
    };

    for (const auto& change : changes)
    {
        for (const int action : { PresetMenuIds::save, PresetMenuIds::deleteActive })
        {
            SCOPED_TRACE (juce::String (change.what) + " then " + juce::String (action));
            // Each round starts with Lead active, so the snapshot records Lead as the preset to
            // save or delete.
            ASSERT_TRUE (processor().loadUserPreset (presetFile ("Lead")));
            const auto snapshot = PresetMenuSnapshot::capture (processor());

            change.apply (processor());
            // The edit means that a Save acting on the current state would change a file, so an
            // unchanged observation shows the answer did nothing.
            setPlainValue ("warmth", 3.0f);
            const auto before = observe();

            answer (snapshot, action);
            // Values, bookkeeping and files must all match.
            EXPECT_TRUE (observe() == before);
        }
    }
}

TEST_F (PresetMenuTest, ShowFolderCreatesTheFolderAndOpensItOnce)
{
    // The folder does not exist before the answer.
    ASSERT_FALSE (folder().exists());

    EXPECT_EQ (answer (PresetMenuSnapshot::capture (processor()), PresetMenuIds::showFolder), PresetMenuFollowUp::refresh);

    EXPECT_TRUE (folder().isDirectory());
    ASSERT_EQ (openedFolders.size(), 1u);
    EXPECT_EQ (openedFolders[0], folder());
}

TEST_F (PresetMenuTest, SaveAsAsksForANameAndChangesNothingYet)
{
    const auto before = observe();
    // Save As only returns askName; no value or file changes.
    EXPECT_EQ (answer (PresetMenuSnapshot::capture (processor()), PresetMenuIds::saveAs), PresetMenuFollowUp::askName);
    EXPECT_TRUE (observe() == before);
}

TEST_F (PresetMenuTest, DismissalPlaceholderAndUnknownIdsChangeNothing)
{
    ASSERT_TRUE (processor().saveUserPreset ("Lead"));
    // The factory load ends the user preset, so the snapshot has no active user preset while still
    // listing Lead.
    processor().loadFactoryPreset (9);
    setPlainValue ("warmth", 41.0f);

    const auto snapshot = PresetMenuSnapshot::capture (processor()); // one user file: id 1000 only
    const auto before = observe();

    struct Case
    {
        int id;
        PresetMenuFollowUp followUp;
    };

    // 0 and negative IDs are dismissals and return nothing. 63 lies past the last factory ID, 999
    // between the factory and user IDs, and 1001 past the single user entry, while 2000 and 2005
    // match no action. Each of these still asks for a refresh.
    for (const auto& c : { Case { 0, PresetMenuFollowUp::nothing }, Case { -1, PresetMenuFollowUp::nothing },
                           Case { -2000, PresetMenuFollowUp::nothing }, Case { 63, PresetMenuFollowUp::refresh },
                           Case { 999, PresetMenuFollowUp::refresh }, Case { 1001, PresetMenuFollowUp::refresh },
                           Case { 2000, PresetMenuFollowUp::refresh }, Case { 2005, PresetMenuFollowUp::refresh },
                           // Save and Delete without an active user preset when the menu opened.
                           Case { PresetMenuIds::save, PresetMenuFollowUp::refresh },
                           Case { PresetMenuIds::deleteActive, PresetMenuFollowUp::refresh } })
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (answer (snapshot, c.id), c.followUp);
        EXPECT_TRUE (observe() == before);
    }

    // None of these IDs opens the folder.
    EXPECT_TRUE (openedFolders.empty());
}
