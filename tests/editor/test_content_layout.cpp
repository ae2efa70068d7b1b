// Where everything sits in the 1040 x 760 design space, what each view and group shows, and
// how the GAIN MATCH and DELTA pills and the IMPACT readout follow the text size.

#include "ChoiceCodes.h"
#include "DetailControl.h"
#include "EditorFixture.h"
#include "TextScaling.h"

#include <gtest/gtest.h>

namespace
{
// Only the base fixture. These tests never put the panel on the desktop and check bounds and
// visibility directly.
class ContentLayoutTest : public EditorFixture
{
};

using Rect = juce::Rectangle<int>;
} // namespace

TEST_F (ContentLayoutTest, FixedControlsSitAtTheirDesignBounds)
{
    auto& p = content();
    // The panel fills the 1040 x 760 design space, and every bound below is in those coordinates.
    ASSERT_EQ (p.getBounds(), Rect (0, 0, 1040, 760));

    const std::pair<juce::Component*, Rect> rows[] = {
        { &p.warmthSlider, { 354, 213, 332, 332 } },
        { &p.toneSlider, { 344, 638, 352, 28 } },
        { &p.mixSlider, { 111, 691, 137, 24 } },
        { &p.outputSlider, { 790, 691, 137, 24 } },
        { &p.characterButtons[0], { 337, 566, 116, 36 } },
        { &p.characterButtons[1], { 462, 566, 116, 36 } },
        { &p.characterButtons[2], { 587, 566, 116, 36 } },
        { &p.bypassButton, { 938, 34, 38, 38 } },
        { &p.motionButton, { 837, 113, 114, 30 } },
        { &p.paletteButtons[0], { 851, 157, 27, 27 } },
        { &p.paletteButtons[1], { 885, 157, 27, 27 } },
        { &p.paletteButtons[2], { 919, 157, 27, 27 } },
        { &p.previousPresetButton, { 670, 35, 29, 35 } },
        { &p.presetButton, { 700, 35, 186, 35 } },
        { &p.nextPresetButton, { 886, 35, 29, 35 } },
        { &p.interfaceButton, { 620, 34, 44, 38 } },
        { &p.undoButton, { 318, 36, 32, 32 } },
        { &p.redoButton, { 352, 36, 32, 32 } },
        { &p.slotButtons[0], { 404, 38, 32, 28 } },
        { &p.slotButtons[1], { 438, 38, 32, 28 } },
        { &p.copySlotButton, { 474, 38, 56, 28 } },
        { &p.varyButton, { 544, 38, 66, 28 } },
        { &p.viewTabs[0], { 404, 126, 108, 32 } },
        { &p.viewTabs[1], { 516, 126, 120, 32 } },
        { &p.groupTabs[0], { 67, 214, 144, 33 } },
        { &p.groupTabs[1], { 219, 214, 144, 33 } },
        { &p.groupTabs[2], { 371, 214, 144, 33 } },
        { &p.groupTabs[3], { 523, 214, 144, 33 } },
        { &p.groupTabs[4], { 675, 214, 144, 33 } },
        { &p.groupTabs[5], { 827, 214, 144, 33 } },
        { &p.safetyButton, { 803, 638, 140, 27 } },
    };

    // The component's name is streamed so that a failing row can be identified.
    for (const auto& [component, bounds] : rows)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
}

TEST_F (ContentLayoutTest, CardGridAndVisualiserFollowTheSelectedGroup)
{
    // scopeHeight is the visualiser's height for each group; rowTops holds the y of each card row.
    struct GroupRow { int scopeHeight; std::vector<int> rowTops; };
    // Groups with up to six cards get two rows under a scope 226 high. Eight or nine cards need a
    // third row, so the scope shrinks to 156, which is 70 less and one row pitch (492 - 422).
    const GroupRow rows[moduleGroupCount] = {
        { 226, { 492, 562 } },       // Drive: 6 cards
        { 226, { 492, 562 } },       // Comp: 6
        { 226, { 492, 562 } },       // Multiband: 6
        { 156, { 422, 492, 562 } },  // Clarity: 8, two in the last row
        { 226, { 492, 562 } },       // Stereo: 4, one alone at x 67
        { 156, { 422, 492, 562 } },  // Mod: 9
    };

    auto& p = content();

    // Every group's cards keep their place whichever group is selected.
    for (int selected = 0; selected < moduleGroupCount; ++selected)
    {
        editor().selectModuleGroup (selected);
        EXPECT_EQ (p.scope->getBounds(), Rect (67, 256, 906, rows[selected].scopeHeight)) << selected;
        // The first row sits 10 below the scope: 256 + 226 + 10 = 492, and 256 + 156 + 10 = 422.
        EXPECT_EQ (p.scope->getBottom() + 10, rows[selected].rowTops.front()) << selected;

        for (int g = 0; g < moduleGroupCount; ++g)
        {
            const auto& cards = p.groupCards[g];

            for (size_t i = 0; i < cards.size(); ++i)
            {
                // Cards sit in three columns 307 apart (292 wide plus a 15 gap), row by row. For
                // example, Mod card 7 lands in column 1 of row 2: x 374, y 562.
                const Rect expected (67 + 307 * (int) (i % 3), rows[g].rowTops[i / 3], 292, 64);
                EXPECT_EQ (cards[i]->getBounds(), expected) << "group " << g << " card " << i;
            }

            // Whatever the card count, each group's last row ends at 562 + 64 = 626.
            EXPECT_EQ (cards.back()->getBottom(), 626) << g;
        }
    }

    // Stereo's fourth card starts the second row on its own in the left column.
    EXPECT_EQ (p.groupCards[4][3]->getBounds(), Rect (67, 562, 292, 64));
}

TEST_F (ContentLayoutTest, VisibilityFollowsViewAndGroup)
{
    auto& p = content();

    for (const bool advanced : { false, true })
    {
        for (int group = 0; group < moduleGroupCount; ++group)
        {
            SCOPED_TRACE ((advanced ? "ADVANCED, group " : "MAIN, group ") + std::to_string (group));
            // The group is chosen before the view, so the visibility checks cover a group change
            // made while in either view.
            editor().selectModuleGroup (group);
            editor().setAdvancedView (advanced);

            EXPECT_EQ (p.advancedView, advanced);
            EXPECT_EQ (p.selectedGroup, group);
            EXPECT_EQ (p.scope->page, group);

            EXPECT_EQ (p.warmthSlider.isVisible(), ! advanced);
            EXPECT_EQ (p.toneSlider.isVisible(), ! advanced);
            for (auto& button : p.characterButtons)
                EXPECT_EQ (button.isVisible(), ! advanced);

            EXPECT_EQ (p.scope->isVisible(), advanced);
            // The safety button appears only in ADVANCED with group 4 selected.
            EXPECT_EQ (p.safetyButton.isVisible(), advanced && group == 4);

            for (int i = 0; i < moduleGroupCount; ++i)
            {
                EXPECT_EQ (p.groupTabs[i].isVisible(), advanced);
                // The selected tab keeps its state in MAIN, ready for the return to ADVANCED.
                EXPECT_EQ (p.groupTabs[i].getToggleState(), i == group);

                for (auto* card : p.groupCards[i])
                    EXPECT_EQ (card->isVisible(), advanced && i == group);
            }

            EXPECT_EQ (p.viewTabs[0].getToggleState(), ! advanced);
            EXPECT_EQ (p.viewTabs[1].getToggleState(), advanced);

            // The controls outside the view switch have to be visible in every combination of view
            // and group.
            for (juce::Component* always : std::initializer_list<juce::Component*> {
                     &p.mixSlider, &p.outputSlider, &p.bypassButton, &p.motionButton, &p.paletteButtons[0],
                     &p.paletteButtons[1], &p.paletteButtons[2], &p.presetButton, &p.previousPresetButton,
                     &p.nextPresetButton, &p.interfaceButton, &p.undoButton, &p.redoButton, &p.slotButtons[0],
                     &p.slotButtons[1], &p.copySlotButton, &p.varyButton, &p.gainMatchButton, &p.deltaButton,
                     &p.viewTabs[0], &p.viewTabs[1] })
                EXPECT_TRUE (always->isVisible()) << always->getName();
        }
    }
}

TEST_F (ContentLayoutTest, TabsSwitchViewAndGroup)
{
    auto& p = content();

    // Calls onClick directly, with no mouse event, so only the handlers are tested.
    p.viewTabs[1].onClick();
    EXPECT_TRUE (p.advancedView);
    p.groupTabs[3].onClick();
    EXPECT_EQ (p.selectedGroup, 3);
    EXPECT_EQ (p.scope->page, 3);
    // Group 3 has eight cards, so the scope drops to 156.
    EXPECT_EQ (p.scope->getHeight(), 156);
    EXPECT_TRUE (p.groupCards[3].front()->isVisible());
    p.viewTabs[0].onClick();
    EXPECT_FALSE (p.advancedView);
    EXPECT_FALSE (p.groupCards[3].front()->isVisible());

    // Out-of-range groups are clamped.
    editor().selectModuleGroup (9);
    // 9 is clamped to the last group, 5, and -3 to the first, 0.
    EXPECT_EQ (p.selectedGroup, 5);
    EXPECT_EQ (p.scope->page, 5);
    editor().selectModuleGroup (-3);
    EXPECT_EQ (p.selectedGroup, 0);
}

TEST_F (ContentLayoutTest, PillsAndImpactFollowTheTextScale)
{
    // An expectedScale of -1 marks a row whose scale is not checked exactly; only its layout is
    // checked.
    struct Row { float uiSize, uiText, expectedScale; };
    // Linked text grows as the window shrinks; the effective scale stops at 0.8 and 1.7.
    const Row rows[] = { { 1.5f, 0.9f, 0.8f }, { 0.85f, 1.0f, -1.0f }, { 0.65f, 1.5f, 1.7f } };

    float previousGainMatchWidth = 0.0f;

    for (const auto& row : rows)
    {
        // Applying the settings lays the panel out again, and content() is read again after it for
        // each row.
        editor().storeUiSettings ({ row.uiSize, row.uiText, true });
        auto& p = content();
        const float scale = p.look.textScale;
        SCOPED_TRACE ("text scale " + std::to_string (scale));

        if (row.expectedScale > 0.0f)
        {
            EXPECT_FLOAT_EQ (scale, row.expectedScale);
        }

        const auto gain = p.gainMatchButton.getBounds();
        const auto delta = p.deltaButton.getBounds();

        // GAIN MATCH stays anchored at x 336, y 687; only the pill widths grow with the text, and
        // never below 92 and 68.
        EXPECT_EQ (gain.getPosition(), juce::Point<int> (336, 687));
        EXPECT_EQ (gain.getHeight(), 26);
        EXPECT_GE (gain.getWidth(), 92);
        EXPECT_EQ (delta.getY(), 687);
        EXPECT_EQ (delta.getHeight(), 26);
        EXPECT_GE (delta.getWidth(), 68);
        // The rows go from smaller to larger text scale, so GAIN MATCH must never get narrower.
        EXPECT_GE (gain.getWidth(), previousGainMatchWidth);
        previousGainMatchWidth = (float) gain.getWidth();

        // DELTA follows 8 after GAIN MATCH (rounded); IMPACT 12 after DELTA (unrounded edges).
        EXPECT_NEAR (delta.getX(), gain.getRight() + 8, 1);
        // The looser 1.5 tolerance allows for impactArea's unrounded float edges.
        EXPECT_NEAR (p.impactArea.getX(), delta.getRight() + 12.0f, 1.5f);
        EXPECT_FLOAT_EQ (p.impactArea.getY(), 691.0f);
        EXPECT_FLOAT_EQ (p.impactArea.getHeight(), 20.0f);
        // 716 is the right-hand limit the readout must not cross.
        EXPECT_LE (p.impactArea.getRight(), 716.0f + 1e-3f);
        EXPECT_GE (p.impactFontHeight, 4.0f);
        EXPECT_LE (p.impactFontHeight, 8.0f);

        // At the minimum widths: 336 + 92 = 428, plus 8 gives DELTA at 436; 436 + 68 = 504, plus
        // 12 gives IMPACT at 516.
        if (scale < 0.81f)
        {
            // Small text: both pills at their minimum widths, the readout at full size.
            EXPECT_EQ (gain.getWidth(), 92);
            EXPECT_EQ (delta, Rect (436, 687, 68, 26));
            EXPECT_FLOAT_EQ (p.impactArea.getX(), 516.0f);
            EXPECT_FLOAT_EQ (p.impactFontHeight, 8.0f);
        }

        if (scale > 1.69f)
        {
            // At the top scale, both pills grow past their minimum widths.
            EXPECT_GT (gain.getWidth(), 92);
            EXPECT_GT (delta.getWidth(), 68);
        }
    }
}

TEST_F (ContentLayoutTest, ImpactReadoutSqueezesAgainstItsLimit)
{
    auto& p = content();

    // Beyond the interface's own range the readout runs into x 716: it is cut there and its
    // font shrinks to fit, never below half size.
    for (const float scale : { 2.0f, 2.4f, 3.0f, 6.0f })
    {
        SCOPED_TRACE (scale);
        // Sets the scale directly, past the 0.8 to 1.7 that the interface settings allow.
        p.applyTextScale (scale);

        // The readout text's width at full font size times the scale, plus 4 of padding.
        const float natural = measureTextWidth (makeFont (8.0f * scale, juce::Font::plain, 0.08f), "IMPACT +18.0 LU") + 4.0f;
        const float x = p.impactArea.getX();

        if (x + natural > 716.0f)
        {
            EXPECT_FLOAT_EQ (p.impactArea.getRight(), 716.0f);
            // The font shrinks by the ratio of the available text width to the natural width,
            // never below 0.5. For example, an area 100 wide against a natural width of 196 gives
            // 96/196 = 0.49, which is raised to 0.5, so the font height is 4.
            EXPECT_FLOAT_EQ (p.impactFontHeight, 8.0f * juce::jmax (0.5f, (p.impactArea.getWidth() - 4.0f) / natural));
            EXPECT_LT (p.impactFontHeight, 8.0f);
            EXPECT_GE (p.impactFontHeight, 4.0f);
        }
        else
        {
            EXPECT_FLOAT_EQ (p.impactFontHeight, 8.0f);
        }
    }

    // At 3.0 the readout is always squeezed, so the font has to be below full size.
    p.applyTextScale (3.0f);
    EXPECT_LT (p.impactFontHeight, 8.0f);
}

TEST_F (ContentLayoutTest, TextScaleReachesTheCardsAndTheLook)
{
    editor().storeUiSettings ({ 0.65f, 1.5f, true });
    auto& p = content();
    EXPECT_FLOAT_EQ (p.look.textScale, 1.7f);

    // The value boxes widen with the text: 1.7 x 80 = 136.
    for (auto& card : p.detailControls)
        EXPECT_EQ (card->getSlider().getTextBoxWidth(), 136) << card->getParameterID();

    // At a scale of 0.8 the value boxes narrow to 0.8 x 80 = 64.
    editor().storeUiSettings ({ 1.5f, 0.9f, true });
    for (auto& card : p.detailControls)
        EXPECT_EQ (card->getSlider().getTextBoxWidth(), 64) << card->getParameterID();
}
