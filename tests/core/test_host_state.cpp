// The host state: what a project stores for an instance, and how forgiving
// (and how careful) reading it back is.

#include "FactoryPresets.h"
#include "PresetTestSupport.h"

#include <functional>

namespace
{
    // Packs XML text into a state blob with copyXmlToBinary. Text that does not parse records a
    // non-fatal failure and yields an empty block, which the processor is still handed.
    juce::MemoryBlock blobOf (const juce::String& xmlText)
    {
        juce::MemoryBlock block;
        const auto xml = juce::parseXML (xmlText);
        EXPECT_NE (xml, nullptr) << xmlText;
        if (xml != nullptr)
            juce::AudioProcessor::copyXmlToBinary (*xml, block);
        return block;
    }

    // The XML inside a state blob, for looking at what was written.
    std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
    {
        // Returns null when the blob does not hold readable XML.
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    juce::MemoryBlock stateOf (OxilAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    void load (OxilAudioProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    // Builds one parameter entry in the form the state stores, e.g. param ("warmth", "60") gives
    // <PARAM id="warmth" value="60"/>.
    juce::String param (const char* id, const juce::String& value)
    {
        return "<PARAM id=\"" + juce::String (id) + "\" value=\"" + value + "\"/>";
    }

    class HostStateTest : public PresetProcessorTest
    {
    protected:
        juce::File settingsFile() const { return home.getSettingsFile(); }
    };
}

TEST_F (HostStateTest, RoundTripRestoresEverything)
{
    processor.loadFactoryPreset (12);
    set ("bypass", 1.0f);
    set ("palette", 2.0f);
    set ("gainMatch", 0.0f);
    set ("delta", 1.0f);
    set ("midFreq", 3210.0f);
    set ("lfoShape", 3.0f);

    // Slot A holds this sound, slot B an edit of it; B is active.
    processor.toggleCompareSlot();
    // Edits after the toggle land in slot B only. Slot A keeps factory preset 12, which the end of
    // the test checks.
    set ("warmth", 91.0f);
    set ("envTarget", 7.0f);
    ASSERT_TRUE (processor.saveUserPreset ("Session Sound"));
    set ("tone", 12.0f); // modified against the user preset

    processor.setUiSettings ({ 1.2f, 1.3f, false }, false);

    // All parameter values are snapshotted before the state is written, to compare the restored
    // instance against.
    const auto saved = values();
    const auto state = stateOf (processor);

    const auto xml = xmlOf (state);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("OXIL_STATE"));
    EXPECT_EQ (xml->getIntAttribute ("schema"), 4);
    EXPECT_EQ (xml->getIntAttribute ("factoryPreset"), 12);
    EXPECT_EQ (xml->getStringAttribute ("userPreset"), "Session Sound");
    EXPECT_EQ (xml->getIntAttribute ("abActive"), 1);
    // Slots must be written in order, slot 0 then slot 1, and there must be exactly two.
    int slots = 0;
    for (auto* child : xml->getChildWithTagNameIterator ("OXIL_SOUND"))
        EXPECT_EQ (child->getIntAttribute ("slot", -1), slots++);
    EXPECT_EQ (slots, 2);

    // A fresh instance, so everything checked below can only have come from the blob.
    OxilAudioProcessor restored;
    load (restored, state);

    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR (restored.parameters.getRawParameterValue (parameterIDs[i])->load(), saved[(size_t) i], 1.0e-4f) << parameterIDs[i];

    EXPECT_EQ (restored.getCurrentProgram(), 12);
    EXPECT_EQ (restored.abActive, 1);
    EXPECT_TRUE (restored.userPresetActive);
    EXPECT_EQ (restored.getCurrentPresetName(), "Session Sound");
    EXPECT_TRUE (restored.isPresetModified()) << "the tone edit still counts";
    EXPECT_EQ (restored.getUiSettings().uiSize, 1.2f);
    EXPECT_EQ (restored.getUiSettings().uiText, 1.3f);
    EXPECT_FALSE (restored.getUiSettings().uiReverseLink);
    // Restoring a state must leave no undo history.
    EXPECT_FALSE (restored.undoManager.canUndo());

    // The slots came along: switching to A in both gives the same sound.
    processor.toggleCompareSlot();
    // Both instances switch to slot A. Their values must match each other, and warmth must match
    // factory preset 12 rather than the 91 set in slot B.
    restored.toggleCompareSlot();
    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR (restored.parameters.getRawParameterValue (parameterIDs[i])->load(), get (parameterIDs[i]), 1.0e-4f) << parameterIDs[i];
    EXPECT_FLOAT_EQ (get ("warmth"), factoryPresets[12].sound.warmth);
}

TEST_F (HostStateTest, OlderAndOddStatesLoadForgivingly)
{
    struct StateCase
    {
        const char* what;
        juce::String xml;
        std::function<void (OxilAudioProcessor&)> check;
    };

    // Reads raw parameter values in the parameters' own units, not normalised.
    const auto raw = [] (OxilAudioProcessor& p, const char* id) { return p.parameters.getRawParameterValue (id)->load(); };
    // Writes p's state back out and lists its slots as slot:warmth with warmth rounded, e.g.
    // "0:100", joined by spaces. An empty string means no slot was written.
    const auto slotsIn = [] (OxilAudioProcessor& p)
    {
        auto xml = xmlOf (stateOf (p));
        juce::StringArray result;
        for (auto* child : xml->getChildWithTagNameIterator ("OXIL_SOUND"))
            result.add (juce::String (child->getIntAttribute ("slot", -1)) + ":"
                        + juce::String (juce::roundToInt (child->getDoubleAttribute ("warmth"))));
        return result.joinIntoString (" ");
    };

    // Each case loads into a fresh processor. In the slot case only the last element with slot
    // exactly 1 counts: slot 2, a missing slot and 0.5 are dropped, and the unknown bogus
    // attribute does not stop that element being read.
    const StateCase cases[] = {
        { "no schema and no gainMatch: gain match off",
          "<OXIL_STATE>" + param ("warmth", "60") + "</OXIL_STATE>",
          [&] (OxilAudioProcessor& p)
          {
              // A state without a schema keeps gain match off. The schema 3 case instead gets the
              // parameter's default, on.
              EXPECT_EQ (raw (p, "gainMatch"), 0.0f);
              EXPECT_EQ (raw (p, "warmth"), 60.0f);
              EXPECT_EQ (raw (p, "drive"), 35.0f) << "missing values take their defaults";
          } },
        { "schema 3 without gainMatch: the default, on",
          "<OXIL_STATE schema=\"3\">" + param ("warmth", "60") + "</OXIL_STATE>",
          [&] (OxilAudioProcessor& p) { EXPECT_EQ (raw (p, "gainMatch"), 1.0f); } },
        { "values clamped and snapped",
          "<OXIL_STATE schema=\"4\">" + param ("ratio", "40") + param ("threshold", "-99") + param ("bypass", "0.7")
              + param ("midGain", "2.0061") + param ("character", "1.8") + param ("lfoTarget", "-4") + "</OXIL_STATE>",
          [&] (OxilAudioProcessor& p)
          {
              // Out-of-range values clamp to the range end (40 to 12, -99 to -48). Stepped
              // parameters snap to the nearest step (0.7 to on, 1.8 to 2, -4 to the first).
              // midGain rounds to 2.01.
              EXPECT_FLOAT_EQ (raw (p, "ratio"), 12.0f);
              EXPECT_FLOAT_EQ (raw (p, "threshold"), -48.0f);
              EXPECT_EQ (raw (p, "bypass"), 1.0f);
              EXPECT_NEAR (raw (p, "midGain"), 2.01f, 1.0e-5f);
              EXPECT_EQ (raw (p, "character"), 2.0f);
              EXPECT_EQ (raw (p, "lfoTarget"), 0.0f);
          } },
        { "non-finite and huge values take the default",
          "<OXIL_STATE schema=\"4\">" + param ("warmth", "nan") + param ("drive", "inf") + param ("mix", "1e999")
              + param ("tone", "-1e300") + param ("width", "1e99999999999") + "</OXIL_STATE>",
          [&] (OxilAudioProcessor& p)
          {
              // Each falls back to its own default rather than to a range end. -1e300 is finite
              // but is handled the same way, and the width text overflows a double.
              EXPECT_EQ (raw (p, "warmth"), 35.0f);
              EXPECT_EQ (raw (p, "drive"), 35.0f);
              EXPECT_EQ (raw (p, "mix"), 100.0f);
              EXPECT_EQ (raw (p, "tone"), 0.0f);
              EXPECT_EQ (raw (p, "width"), 108.0f);
          } },
        { "indices clamped",
          "<OXIL_STATE factoryPreset=\"99\" abActive=\"5\"/>",
          [&] (OxilAudioProcessor& p)
          {
              // Index 99 clamps to the last row, 61, and abActive 5 clamps to slot 1.
              EXPECT_EQ (p.getCurrentProgram(), 61);
              EXPECT_EQ (p.abActive, 1);
              EXPECT_EQ (p.getCurrentPresetName(), "Bar Swell");
          } },
        { "negative index", "<OXIL_STATE factoryPreset=\"-3\" abActive=\"-1\"/>",
          [&] (OxilAudioProcessor& p) { EXPECT_EQ (p.getCurrentProgram(), 0); EXPECT_EQ (p.abActive, 0); } },
        { "slot 2 ignored, the later slot 1 wins",
          "<OXIL_STATE><OXIL_SOUND slot=\"1\" warmth=\"10\"/><OXIL_SOUND slot=\"2\" warmth=\"20\"/>"
          "<OXIL_SOUND warmth=\"30\"/><OXIL_SOUND slot=\"0.5\" warmth=\"40\"/><OXIL_SOUND slot=\"1\" warmth=\"50\" bogus=\"1\"/></OXIL_STATE>",
          [&] (OxilAudioProcessor& p) { EXPECT_EQ (slotsIn (p), "1:50"); } },
        { "slot values out of range are brought into it",
          "<OXIL_STATE><OXIL_SOUND slot=\"0\" warmth=\"400\"/></OXIL_STATE>",
          [&] (OxilAudioProcessor& p) { EXPECT_EQ (slotsIn (p), "0:100"); } },
        { "no slots: both empty",
          "<OXIL_STATE/>",
          [&] (OxilAudioProcessor& p) { EXPECT_EQ (slotsIn (p), ""); } },
        { "uiSize without uiText",
          "<OXIL_STATE uiSize=\"3\"/>",
          [&] (OxilAudioProcessor& p)
          {
              // uiSize 3 clamps to 1.5, and uiText, being absent, becomes 1.0 instead of keeping
              // the 0.95 set before the load.
              EXPECT_EQ (p.getUiSettings().uiSize, 1.5f);
              EXPECT_EQ (p.getUiSettings().uiText, 1.0f);
              EXPECT_TRUE (p.getUiSettings().uiReverseLink);
          } },
        { "uiText without uiSize leaves the settings",
          "<OXIL_STATE uiText=\"1.4\" uiReverseLink=\"0\"/>",
          [&] (OxilAudioProcessor& p)
          {
              // Without uiSize no UI setting is read, so the values set before the load remain.
              EXPECT_EQ (p.getUiSettings().uiSize, 0.7f);
              EXPECT_EQ (p.getUiSettings().uiText, 0.95f);
          } },
        { "a user preset whose file is gone",
          "<OXIL_STATE factoryPreset=\"21\" userPreset=\"Deleted Long Ago\"/>",
          [&] (OxilAudioProcessor& p)
          {
              // With the user preset's file gone, the name falls back to factory row 21.
              EXPECT_FALSE (p.userPresetActive);
              EXPECT_EQ (p.getCurrentPresetName(), "Master Air");
          } },
        { "a user preset name that tries to leave the folder",
          "<OXIL_STATE userPreset=\"../../Escape\"/>",
          [&] (OxilAudioProcessor& p) { EXPECT_FALSE (p.userPresetActive); } },
    };

    // A file just outside the folder that the escaping name would reach.
    presetFolder().getParentDirectory().getParentDirectory().createDirectory();
    // The escaping name in the last case resolves to this file, two folders above the preset
    // folder. Because the file exists, that case shows the name is refused, not just unmatched.
    presetFolder().getParentDirectory().getParentDirectory().getChildFile ("Escape.oxilpreset")
        .replaceWithText ("<OXIL_SOUND warmth=\"1\"/>");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OxilAudioProcessor p;
        // Known UI settings are set first, so the uiSize and uiText cases can tell a kept value
        // from a reset one.
        p.setUiSettings ({ 0.7f, 0.95f, true }, false);

        // Slots held before the load never survive it.
        p.toggleCompareSlot();
        load (p, blobOf (c.xml));
        c.check (p);
        // Every load, however odd, must end with no undo history.
        EXPECT_FALSE (p.undoManager.canUndo());
    }
}

TEST_F (HostStateTest, ActiveUserPresetComesBackUnmodified)
{
    set ("warmth", 62.37f);  // not on the grid: the preset and the state both hold 62.37
    set ("midFreq", 1234.5f);
    // The saved name has its surrounding spaces trimmed and the colon dropped.
    ASSERT_TRUE (processor.saveUserPreset ("  Kept: Name  "));
    ASSERT_EQ (processor.getCurrentPresetName(), "Kept Name");

    // Hand-edit the file to an off-grid, out-of-range value for a parameter
    // the state holds at the range end: the reference must be what the
    // parameter would hold, so nothing counts as modified.
    auto file = presetFolder().getChildFile ("Kept Name.oxilpreset");
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("width", "150.004");
    xml->setAttribute ("ratio", "99");
    ASSERT_TRUE (xml->writeTo (file));
    // The live values sit at the range ends that 150.004 and 99 clamp to.
    set ("width", 150.0f);
    set ("ratio", 12.0f);

    OxilAudioProcessor restored;
    // The restored instance compares against the hand-edited file. Its values clamp to the same
    // ends, so they compare equal to the live values.
    load (restored, stateOf (processor));
    EXPECT_TRUE (restored.userPresetActive);
    EXPECT_EQ (restored.getCurrentPresetName(), "Kept Name");
    EXPECT_FALSE (restored.isPresetModified());
}

TEST_F (HostStateTest, CorruptBlobsChangeNothing)
{
    // An instance with history: edits, a named step, slots, a user preset and a settings file.
    processor.loadFactoryPreset (9);
    set ("warmth", 77.0f);
    processor.toggleCompareSlot();
    ASSERT_TRUE (processor.saveUserPreset ("Guarded"));
    processor.setUiSettings ({ 1.1f, 1.2f, false }, true);
    // Writes now whatever the tree's timer would still write, so nothing changes behind the
    // snapshot taken below.
    processor.parameters.copyState();
    // The settings file must exist, so the test can show that it is left untouched.
    ASSERT_TRUE (settingsFile().existsAsFile());

    const auto stateBefore = stateOf (processor);
    const auto settingsBefore = settingsFile().loadFileAsString();
    const auto undoBefore = processor.undoManager.getUndoDescription();
    ASSERT_TRUE (processor.undoManager.canUndo());

    const auto valid = stateBefore;
    // Half the blob: the header promises more text than actually follows.
    juce::MemoryBlock truncated (valid.getData(), valid.getSize() / 2);
    juce::MemoryBlock lyingLength (valid);
    // The header's second 32-bit word is the text length, as the hand-built header below shows.
    // Here it is set far beyond the blob's size.
    static_cast<juce::uint32*> (lyingLength.getData())[1] = 0x7fffffff;
    juce::MemoryBlock badUtf8 (valid);
    // Byte 20 lies past the 8-byte header, inside the XML text.
    static_cast<char*> (badUtf8.getData())[20] = (char) 0xff;

    juce::MemoryBlock random;
    {
        // The fixed seed 5 makes the random blob the same on every run. It is 4096 appends of the
        // first one to four bytes of the loop counter.
        juce::Random r (5);
        for (int i = 0; i < 4096; ++i)
            random.append (&i, (size_t) (r.nextInt (4) + 1));
    }
    // The first 8 bytes of a valid blob, i.e. the header alone.
    juce::MemoryBlock magicOnly (valid.getData(), 8);
    juce::MemoryBlock randomAfterHeader (valid.getData(), 8);
    randomAfterHeader.append (random.getData(), random.getSize());

    struct BlobCase { const char* what; juce::MemoryBlock blob; };
    // Each case must be rejected whole. Even where only one value is bad, the valid warmth of 1
    // beside it must not be applied.
    const BlobCase cases[] = {
        { "empty", {} },
        { "short", juce::MemoryBlock (valid.getData(), 4) },
        { "magic only", magicOnly },
        { "truncated", truncated },
        { "length beyond the data", lyingLength },
        { "invalid UTF-8", badUtf8 },
        { "random bytes", random },
        { "random bytes after a valid header", randomAfterHeader },
        { "foreign root", blobOf ("<PROPERTIES>" + param ("warmth", "1") + "</PROPERTIES>") },
        { "root in the wrong case", blobOf ("<oxil_state>" + param ("warmth", "1") + "</oxil_state>") },
        { "a value that is not a number", blobOf ("<OXIL_STATE>" + param ("warmth", "1") + param ("drive", "loud") + "</OXIL_STATE>") },
        { "an index that is not a number", blobOf ("<OXIL_STATE factoryPreset=\"first\">" + param ("warmth", "1") + "</OXIL_STATE>") },
        { "a slot value that is not a number", blobOf ("<OXIL_STATE><OXIL_SOUND slot=\"0\" warmth=\"x\"/></OXIL_STATE>") },
        { "document type", [] {
              juce::MemoryBlock block;
              const juce::String text ("<?xml version=\"1.0\"?><!DOCTYPE OXIL_STATE [<!ENTITY a \"1\">]><OXIL_STATE><PARAM id=\"warmth\" value=\"&a;\"/></OXIL_STATE>");
              // Built by hand in the two-word header layout. The second word counts the text bytes
              // plus the terminating zero, which is appended too.
              const juce::uint32 header[2] = { 0x21324356, (juce::uint32) text.getNumBytesAsUTF8() + 1 };
              block.append (header, 8);
              block.append (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
              return block;
          }() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every blob goes into the same processor, so each one must leave it exactly as it was.
        processor.setStateInformation (c.blob.getData(), (int) c.blob.getSize());

        // The state must be byte-equal, the settings file unchanged, and the undo step and user
        // preset the same.
        EXPECT_EQ (stateOf (processor), stateBefore);
        EXPECT_EQ (settingsFile().loadFileAsString(), settingsBefore);
        EXPECT_TRUE (processor.undoManager.canUndo());
        EXPECT_EQ (processor.undoManager.getUndoDescription(), undoBefore);
        EXPECT_EQ (processor.getCurrentPresetName(), "Guarded");
    }

    // A null pointer also changes nothing, with a zero or a non-zero size.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (stateOf (processor), stateBefore);
}

TEST_F (HostStateTest, LoadingClearsTheUndoHistoryAndNeverWritesSettings)
{
    processor.loadFactoryPreset (3);
    // Varying the sound leaves an undo step for the load to clear.
    processor.vary (0.3f, 8u);
    ASSERT_TRUE (processor.undoManager.canUndo());

    load (processor, blobOf ("<OXIL_STATE schema=\"4\" uiSize=\"1.3\" uiText=\"1.1\">" + param ("warmth", "12") + "</OXIL_STATE>"));
    processor.parameters.copyState(); // whatever the tree's timer would still write

    // The load must clear both undo and redo.
    EXPECT_FALSE (processor.undoManager.canUndo());
    EXPECT_FALSE (processor.undoManager.canRedo());
    EXPECT_FLOAT_EQ (get ("warmth"), 12.0f);
    EXPECT_FLOAT_EQ (processor.getUiSettings().uiSize, 1.3f);
    // The UI settings from the state are applied, yet the load writes no settings file.
    EXPECT_FALSE (settingsFile().exists());
}
