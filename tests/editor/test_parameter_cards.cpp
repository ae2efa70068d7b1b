/*
 * Checks the parameter cards shown on the editor's pages: which cards each module group lists,
 * which control class each entry builds, how values are formatted and typed in, how cards follow
 * their parameters, how they scale with the text scale, and the parameter reader helpers. CardTest
 * builds cards straight into a panel carrying OxilLook and drives them by calling their methods.
 * ShownCardTest opens the editor's advanced page and reaches a card through clicks, typed keys and
 * drags sent to its window. Both fixtures find an entry by ID by scanning controlsForGroup across
 * all moduleGroupCount groups.
 */
#include "ChoiceControl.h"
#include "DetailControl.h"
#include "EditorFixture.h"
#include "OxilLook.h"
#include "ParameterCards.h"
#include "ParameterReaders.h"
#include "ParameterTables.h"
#include "ProcessorFixture.h"
#include "RecordingContext.h"
#include "TextScaling.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// A card entry is an index into one of two tables, and its kind says which table; the ID is read
// from that row.
const char* idOf (const CardEntry& entry)
{
    return entry.kind == CardEntry::specRow ? parameterSpecs[entry.index].id
                                            : modulationParameterSpecs[entry.index].id;
}

// Keeps the display order that controlsForGroup returns.
std::vector<std::string> idsOfGroup (int group)
{
    std::vector<std::string> ids;
    for (const auto& entry : controlsForGroup (group))
        ids.push_back (idOf (entry));
    return ids;
}

// Cards sit inside a panel whose look is OxilLook, as in the editor.
class CardTest : public ProcessorFixture
{
protected:
    // The look is set on the panel before any card is added, so each card added later can take it
    // up through the look-and-feel change it is sent.
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        panel.setLookAndFeel (&look);
        panel.setBounds (0, 0, 800, 600);
    }

    void TearDown() override
    {
        // The cards are released before the look is detached from the panel and before the
        // processor fixture is torn down.
        cards.clear();
        panel.setLookAndFeel (nullptr);
        ProcessorFixture::TearDown();
    }

    // Searches every group for the entry with this ID, builds its card, adds it to the panel and
    // sizes it to width × 70. The fixture keeps ownership of the card until TearDown.
    juce::Component& addCard (const char* id, int width = 300)
    {
        for (int group = 0; group < moduleGroupCount; ++group)
            for (const auto& entry : controlsForGroup (group))
                if (juce::String (idOf (entry)) == id)
                {
                    cards.push_back (createCard (processor(), entry));
                    auto& card = *cards.back();
                    panel.addAndMakeVisible (card);
                    // Makes the card pick up the panel's OxilLook at once, before it is sized and
                    // used.
                    card.sendLookAndFeelChange();
                    card.setBounds (0, 0, width, 70);
                    return card;
                }

        // When the ID is missing, the test is marked failed but carries on. A shared empty
        // component is returned so the caller still gets a reference.
        ADD_FAILURE() << "no card for " << id;
        static juce::Component none;
        return none;
    }

    // Throws so that a test which gets a choice card where it expects a slider card stops at once.
    DetailControl& detailCard (const char* id, int width = 300)
    {
        auto* card = dynamic_cast<DetailControl*> (&addCard (id, width));
        if (card == nullptr)
            throw std::runtime_error (std::string ("not a slider card: ") + id);
        return *card;
    }

    // The slider's text box is the first Label among its children. Returns null when no label has
    // been made.
    static juce::Label* valueBox (DetailControl& card)
    {
        for (auto* child : card.getSlider().getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

    OxilLook look;
    juce::Component panel;
    std::vector<std::unique_ptr<juce::Component>> cards;
};

// Uses the same search as valueBox but throws when the slider has no label, so callers always get
// a reference.
juce::Label& valueBoxOf (DetailControl& card)
{
    for (auto* child : card.getSlider().getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;
    throw std::runtime_error ("no value box on " + card.getParameterID().toStdString());
}

// The editor's own cards on its shown ADVANCED page, used through real input to its window.
class ShownCardTest : public EditorFixture
{
protected:
    // Opens the card's page and returns the card.
    DetailControl& showCard (const char* id)
    {
        // Switches to the advanced view and to the card's group before searching. The editor is
        // put on the desktop on first use only.
        for (int group = 0; group < moduleGroupCount; ++group)
            for (const auto& entry : controlsForGroup (group))
                if (juce::String (idOf (entry)) == id)
                {
                    editor().setAdvancedView (true);
                    editor().selectModuleGroup (group);
                    if (! editor().isOnDesktop())
                        showOnDesktop();

                    for (auto& card : content().detailControls)
                        if (card->getParameterID() == id)
                            return *card;
                }

        // Also reached when the ID belongs to a choice card, since only detailControls is
        // searched.
        throw std::runtime_error (std::string ("no slider card for ") + id);
    }
};
} // namespace

TEST (CardLists, EachGroupListsItsCardsInDisplayOrder)
{
    using Ids = std::vector<std::string>;

    EXPECT_EQ (idsOfGroup (0), (Ids { "drive", "driveFocus", "lowGain", "midGain", "midFreq", "highGain" }));
    EXPECT_EQ (idsOfGroup (1), (Ids { "compression", "threshold", "ratio", "attack", "release", "makeup" }));
    EXPECT_EQ (idsOfGroup (2), (Ids { "ott", "ottTime", "ottUp", "ottLow", "ottMid", "ottHigh" }));
    EXPECT_EQ (idsOfGroup (3), (Ids { "resonance", "resFocus", "resSensitivity", "resMaxCut", "resAttack",
                                      "resRelease", "air", "airFreq" }));
    EXPECT_EQ (idsOfGroup (4), (Ids { "motionAmount", "width", "noise", "ceiling" }));
    // Six groups, numbered 0 to 5, whose lists hold 39 entries in all.
    EXPECT_EQ (idsOfGroup (5), (Ids { "lfoShape", "lfoRate", "lfoTarget", "lfoDepth", "envDepth", "envTarget",
                                      "envAttack", "envRelease", "envSensitivity" }));

    EXPECT_TRUE (controlsForGroup (-1).empty());
    // Group numbers outside 0..5 give an empty list, not an error.
    EXPECT_TRUE (controlsForGroup (6).empty());

    // "driveFocus" comes from the modulation table; every other Drive card from parameterSpecs.
    const auto drive = controlsForGroup (0);
    EXPECT_EQ (drive[1].kind, CardEntry::modulationRow);
    EXPECT_EQ (drive[0].kind, CardEntry::specRow);
}

TEST_F (CardTest, EveryGroupBuildsTheRightKindOfCard)
{
    int sliders = 0, combos = 0;

    for (int group = 0; group < moduleGroupCount; ++group)
        for (const auto& entry : controlsForGroup (group))
        {
            auto card = createCard (processor(), entry);
            ASSERT_NE (card, nullptr);
            // Only a modulation row with a choice list becomes a choice card. Every parameterSpecs
            // row, and every modulation row without choices, becomes a slider card.
            const bool isChoice = entry.kind == CardEntry::modulationRow
                               && modulationParameterSpecs[entry.index].choices != nullptr;
            if (isChoice)
            {
                ++combos;
                EXPECT_NE (dynamic_cast<ChoiceControl*> (card.get()), nullptr) << idOf (entry);
                EXPECT_EQ (card->getName(), juce::String (idOf (entry)) + " choice card");
            }
            else
            {
                ++sliders;
                EXPECT_NE (dynamic_cast<DetailControl*> (card.get()), nullptr) << idOf (entry);
                EXPECT_EQ (card->getName(), juce::String (idOf (entry)) + " detail card");
            }
        }

    // 35 + 4 = 39, which covers every entry of the six groups.
    EXPECT_EQ (sliders, 35);
    EXPECT_EQ (combos, 4);
}

TEST_F (CardTest, ValueTextPerUnit)
{
    struct Case { const char* id; double value; const char* text; };
    // Whole Hz values below 1 kHz show no decimals, and others show two. kHz values below 10 kHz
    // show two decimals, and 12 kHz shows one. The number of places is picked from the unrounded
    // value, so 9999.999 Hz keeps two places and reads 10.00 kHz, just as 9.99 ms reads 10.0 ms.
    // Only bipolar modulation rows carry a plus sign.
    const Case cases[] = {
        { "midFreq", 999.99, "999.99 Hz" },
        { "midFreq", 1000.0, "1.00 kHz" },
        { "midFreq", 1500.0, "1.50 kHz" },
        { "midFreq", 300.0, "300 Hz" },
        { "airFreq", 12000.0, "12.0 kHz" },
        { "resFocus", 9999.999, "10.00 kHz" },   // places decided before rounding
        { "attack", 9.99, "10.0 ms" },
        { "attack", 10.0, "10 ms" },
        { "attack", 5.0, "5.0 ms" },
        { "release", 120.0, "120 ms" },
        { "ratio", 2.0, "2.0:1" },
        { "threshold", -3.5, "-3.5 dB" },
        { "lowGain", -0.04, "0.0 dB" },          // no "-0.0 dB"
        { "makeup", 3.0, "3.0 dB" },             // parameterSpecs rows never show a plus
        { "drive", 35.0, "35%" },
        { "drive", 47.25, "47.25%" },
        { "drive", -0.04, "0%" },
        { "width", 108.0, "108%" },
        { "driveFocus", 40.0, "+40%" },
        { "driveFocus", 0.04, "0%" },
        { "driveFocus", 0.5, "+0.5%" },
        { "driveFocus", -40.0, "-40%" },
        { "lfoDepth", 100.0, "+100%" },
        { "envDepth", -12.5, "-12.5%" },
        { "envSensitivity", 40.0, "40%" },       // a 0..100 modulation row has no plus
        { "envAttack", 0.5, "0.5 ms" },
        { "envRelease", 150.0, "150 ms" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (detailCard (c.id).formatValue (c.value), juce::String (c.text)) << c.id << " " << c.value;
}

// Each text is typed key by key into the card's value box, opened by a click, and entered with
// Return; the slider snaps and limits what the card reads from it.
TEST_F (ShownCardTest, TypedValuesGoThroughTheValueBoxToTheParameter)
{
    // The fields are the parameter ID, the plain value set before typing, the typed text, and the
    // plain value expected once Return is handled.
    struct Case { const char* id; float before; const char* typed; float expected; };
    // Values are limited to the parameter's range: "-60 dB" on threshold gives −48, "150" on drive
    // gives 100, and "abc" on midFreq gives its lowest value, 300. "3.5k" on attack stays 3.5,
    // because k means kilo only on Hz cards.
    const Case cases[] = {
        // The number the text starts with counts, whatever follows it.
        { "threshold", -30.0f, "-12-3", -12.0f },
        { "threshold", -30.0f, "-1.2.3", -1.2f },
        { "threshold", -30.0f, "-2.5e", -2.5f },
        { "threshold", -30.0f, "-2.5e-", -2.5f },
        { "threshold", -30.0f, "-.5dB", -0.5f },
        { "threshold", -30.0f, "-60 dB", -48.0f },
        { "midFreq", 1500.0f, "900-1", 900.0f },
        { "midFreq", 1500.0f, "1e3x", 1000.0f },
        { "midFreq", 1500.0f, "800", 800.0f },
        { "midFreq", 1500.0f, "640 Hz", 640.0f },
        { "drive", 35.0f, "  12.5 %  ", 12.5f },
        { "drive", 35.0f, "150", 100.0f },
        { "driveFocus", 0.0f, "+25", 25.0f },
        { "ratio", 2.0f, "4:1", 4.0f },

        // A k anywhere means kilo, on Hz cards only.
        { "midFreq", 1500.0f, "2.5k", 2500.0f },
        { "midFreq", 1500.0f, "2.5 kHz", 2500.0f },
        { "midFreq", 1500.0f, "2.5K", 2500.0f },
        { "resFocus", 3500.0f, "4.5k", 4500.0f },
        { "attack", 10.0f, "3.5k", 3.5f },

        // No number reads as 0, limited to the range.
        { "midFreq", 1500.0f, "abc", 300.0f },
        { "threshold", -30.0f, "dB", 0.0f },

        // A number no slider can hold keeps the value; one too small for a double reads as 0.
        { "midFreq", 1200.0f, "1e99999999999", 1200.0f },
        { "midFreq", 1200.0f, "-1e99999999999", 1200.0f },
        { "midFreq", 1200.0f, "1e400", 1200.0f },
        { "threshold", -30.0f, "1e-99999999999", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.id) + " typed '" + c.typed + "'");
        auto& card = showCard (c.id);
        auto& box = valueBoxOf (card);
        // The value is reset before every case because the card persists across cases, and a
        // leftover value could hide a case that changes nothing.
        setPlainValue (c.id, c.before);
        // The tolerance of 0.006 is in the parameter's plain units and allows for the slider's
        // snapping.
        ASSERT_NEAR (rawValue (c.id), c.before, 0.006f);

        // The click is sent through the window, so it relies on showCard having put the editor on
        // the desktop.
        clickOn (box);
        ASSERT_NE (box.getCurrentTextEditor(), nullptr) << "a click on the value box opens it for typing";

        // The box opens with its text selected: typing replaces it.
        EXPECT_TRUE (typeText (c.typed));
        EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
        // The text editor closes only once Return has been handled on the message loop, so the
        // value is read after waiting for that.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return box.getCurrentTextEditor() == nullptr; }))
            << "the box takes its Return from the message loop";

        EXPECT_NEAR (rawValue (c.id), c.expected, 0.006f);
        // After entry, the box shows the card's own formatting of the slider's value, not the
        // typed text.
        EXPECT_EQ (box.getText(), card.formatValue (card.getSlider().getValue())) << "the box shows the value again";
    }
}

// Shift turns a drag on a card's slider into a fine one: the same moves change the value far less.
TEST_F (ShownCardTest, ShiftMakesACardDragFine)
{
    auto& card = showCard ("drive");
    auto& slider = card.getSlider();
    constexpr float start = 40.0f;

    // A press on the thumb, so the press itself moves nothing, then 60 pixels to the right in
    // moves of 6, as a mouse reports a slow drag.
    auto changeFromDrag = [&] (juce::ModifierKeys held)
    {
        setPlainValue ("drive", start);
        // The press lands where the thumb already sits, halfway down the slider, so the value does
        // not jump before the drag starts.
        const juce::Point<float> thumb ((float) slider.getPositionOfValue (start), 0.5f * (float) slider.getHeight());

        std::vector<juce::Point<float>> points;
        // Eleven points: the press on the thumb followed by ten moves of 6 px, 60 px in all.
        for (int move = 0; move <= 10; ++move)
            points.push_back (thumb.translated (6.0f * (float) move, 0.0f));

        dragThrough (slider, points, held);
        // Returns the change in drive's plain value. Each call first resets drive to 40, so both
        // drags start alike.
        return rawValue ("drive") - start;
    };

    const float plain = changeFromDrag ({});
    const float fine = changeFromDrag (juce::ModifierKeys (juce::ModifierKeys::shiftModifier));

    EXPECT_GT (plain, 15.0f) << "a plain drag follows the pointer";
    EXPECT_GT (fine, 0.0f) << "a fine drag still moves, the same way";
    // A fine drag must move the value less than a tenth as far as a plain one.
    EXPECT_LT (fine, 0.1f * plain);
}

TEST_F (CardTest, SliderCardAndParameterFollowEachOther)
{
    auto& card = detailCard ("drive");
    auto& slider = card.getSlider();

    // 35 is drive's default, so a new card starts there and its box shows "35%".
    EXPECT_DOUBLE_EQ (slider.getValue(), 35.0);
    EXPECT_EQ (valueBox (card)->getText(), "35%");

    setPlainValue ("drive", 60.0f);
    EXPECT_NEAR (slider.getValue(), 60.0, 1.0e-4);
    EXPECT_EQ (valueBox (card)->getText(), "60%");

    // The synchronous notification makes the change reach the parameter before the next line reads
    // it.
    slider.setValue (20.0, juce::sendNotificationSync);
    EXPECT_NEAR (rawValue ("drive"), 20.0f, 1.0e-4f);

    EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), 35.0) << "double-click restores the default";
    // The slider takes its 0 to 100 range from the parameter.
    EXPECT_DOUBLE_EQ (slider.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 100.0);
}

TEST_F (CardTest, ComboCardAndParameterFollowEachOther)
{
    auto* card = dynamic_cast<ChoiceControl*> (&addCard ("lfoRate"));
    ASSERT_NE (card, nullptr);
    auto& box = card->getComboBox();

    EXPECT_EQ (box.getNumItems(), 8);
    EXPECT_EQ (box.getItemText (5), "1 Bar");
    EXPECT_EQ (box.getSelectedItemIndex(), 3) << "the default \"1/4\"";

    setPlainValue ("lfoRate", 6.0f);
    // A plain value of 6 selects item index 6, so the plain value and the item index match.
    EXPECT_EQ (box.getSelectedItemIndex(), 6);
    EXPECT_EQ (box.getText(), "2 Bars");

    box.setSelectedItemIndex (1, juce::sendNotificationSync);
    // Selecting index 1 sets the plain value to 1.
    EXPECT_NEAR (rawValue ("lfoRate"), 1.0f, 1.0e-6f);
}

TEST_F (CardTest, ValueBoxWidthFollowsTheTextScale)
{
    struct Case { float scale; int width; };
    // The width is 80 × scale, held between 56 and 150. So 1.2 gives 96 and 1.875 gives 150, while
    // 0.7 and 0.5 both give 56 and 2.5 gives 150.
    const Case cases[] = { { 1.0f, 80 }, { 0.7f, 56 }, { 0.5f, 56 }, { 1.2f, 96 },
                           { 1.5f, 120 }, { 1.875f, 150 }, { 2.5f, 150 } };

    auto& card = detailCard ("ratio");

    for (const auto& c : cases)
    {
        card.setTextScale (c.scale);
        EXPECT_EQ (card.getSlider().getTextBoxWidth(), c.width) << "scale " << c.scale;
        // Whatever the scale, the slider stays 14 px in from each side of the 300 px card.
        EXPECT_EQ (card.getSlider().getBounds(), juce::Rectangle<int> (14, 32, 300 - 28, 26));
        EXPECT_EQ (valueBox (card)->getText(), "2.0:1");
    }

    // The same width again keeps the value box; a new width rebuilds it.
    card.setTextScale (1.0f);
    auto* before = valueBox (card);
    // 80 × 1.005 = 80.4, which gives the same 80 px width, so the existing box is kept.
    card.setTextScale (1.005f);
    EXPECT_EQ (valueBox (card), before);
    card.setTextScale (1.3f);
    // 80 × 1.3 = 104.
    EXPECT_EQ (card.getSlider().getTextBoxWidth(), 104);
    EXPECT_EQ (valueBox (card)->getName(), "ratio detail value") << "rebuilt through the look";
}

TEST_F (CardTest, CardTitleScalesAndTheDriveFocusHintNeedsRoom)
{
    struct Case { int width; float scale; bool hint; };
    // A 300 px card has room for the hint at either scale; 120 px at scale 1 and 170 px at scale
    // 1.5 do not.
    const Case cases[] = { { 300, 1.0f, true }, { 300, 1.5f, true }, { 120, 1.0f, false }, { 170, 1.5f, false } };

    for (const auto& c : cases)
    {
        // Setting textScale on the look before the card is added gives the card that scale through
        // its look-and-feel change.
        look.textScale = c.scale;
        auto& card = detailCard ("driveFocus", c.width);

        RecordingCanvas canvas (c.width + 10, 80);
        card.paint (canvas.g);

        // Title and hint are told apart by glyph height: 11.5 px and 8 px, each multiplied by the
        // scale.
        const auto title = canvas.context.glyphsAtHeight (11.5f * c.scale);
        const auto hint = canvas.context.glyphsAtHeight (8.0f * c.scale);
        // Ten glyphs, because the space in "Drive Focus" draws none.
        EXPECT_EQ (title.size(), 10u) << "\"Drive Focus\" at width " << c.width;
        EXPECT_EQ (hint.empty(), ! c.hint) << "width " << c.width << ", scale " << c.scale;
        if (c.hint)
        {
            EXPECT_EQ (hint.size(), 11u) << "PUNCH, the two triangles and TAIL";
        }
    }

    // Painting with a scaled look leaves the shared text scale at 1 afterwards.
    EXPECT_FLOAT_EQ (currentTextScale, 1.0f);
}

TEST_F (CardTest, CardWithoutOxilLookPaintsAtTheThreadScale)
{
    // This card is never added to the panel, so it has no OxilLook and takes its scale from
    // ScopedTextScale.
    auto card = createCard (processor(), controlsForGroup (1).front());
    card->setBounds (0, 0, 300, 70);

    const ScopedTextScale scope (1.2f);
    RecordingCanvas canvas (310, 80);
    card->paint (canvas.g);

    // Only one text height is drawn, the title at 11.5 × 1.2.
    EXPECT_EQ (canvas.context.glyphHeights(), std::vector<float> { 11.5f * 1.2f });
}

TEST_F (CardTest, ParameterReadersUseFallbacksAndAStrictHalf)
{
    EXPECT_FLOAT_EQ (parameterValue (processor(), "noSuchParameter", 7.0f), 7.0f);
    // An unknown ID returns the fallback for both readers.
    EXPECT_TRUE (parameterIsOn (processor(), "noSuchParameter", true));
    EXPECT_FALSE (parameterIsOn (processor(), "noSuchParameter", false));

    setPlainValue ("drive", 0.5f);
    EXPECT_FLOAT_EQ (parameterValue (processor(), "drive", 7.0f), 0.5f);
    // parameterIsOn needs a value strictly above 0.5.
    EXPECT_FALSE (parameterIsOn (processor(), "drive", true)) << "exactly 0.5 is off";

    setPlainValue ("drive", 0.51f);
    EXPECT_TRUE (parameterIsOn (processor(), "drive", false));

    // Nothing has set safety, so its default makes it read as on even with a fallback of false.
    EXPECT_TRUE (parameterIsOn (processor(), "safety", false)) << "a switch that defaults to on";

    // Choice codes truncate; unknown IDs and values that are no number give the fallback.
    EXPECT_EQ (parameterChoice (processor(), "noSuchParameter", 4), 4);
    setPlainValue ("drive", 2.9f);
    // 2.9 truncates to 2.
    EXPECT_EQ (parameterChoice (processor(), "drive", 0), 2);
    processor().parameters.getRawParameterValue ("drive")->store (std::numeric_limits<float>::quiet_NaN());
    // NaN, and 3e38, which no int can hold, both give the fallback; each is stored straight into
    // the raw value.
    EXPECT_EQ (parameterChoice (processor(), "drive", 1), 1);
    processor().parameters.getRawParameterValue ("drive")->store (3.0e38f);
    EXPECT_EQ (parameterChoice (processor(), "drive", 1), 1);
}
