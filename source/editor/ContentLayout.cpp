/*
 * Lays the panel out at fixed pixel coordinates and sets what is visible. resized places each
 * control, then sizes the scope by how many card rows the selected group needs. It places every
 * group's cards so their last row ends at the same line, then calls layoutPills. layoutPills
 * measures the footer texts with the current text scale to size the GAIN MATCH and DELTA pills and
 * the IMPACT readout area. applyTextScale passes a new scale to the look and the cards and lays
 * everything out again. updateVisibility shows controls by advancedView and selectedGroup.
 */
#include "PluginEditor.h"

#include "ChoiceCodes.h"
#include "ChoiceControl.h"
#include "DetailControl.h"
#include "TextScaling.h"

using Content = OxilAudioProcessorEditor::Content;

namespace
{
// Card grid: three columns, rows 70 apart, the last row always ending at y = 626.
constexpr int cardLeft = 67;
constexpr int cardColumnStep = 307;
constexpr int cardRowStep = 70;
constexpr int cardWidth = 292;
constexpr int cardHeight = 64;
// Each group's top row starts rows × 70 above this line.
constexpr int gridBottom = 632;
constexpr int scopeTop = 256;
constexpr int scopeWidth = 906;
// The scope's height when there are no card rows. resized takes 70 off for each card row.
constexpr int scopeFullHeight = 366;

// Pills and the IMPACT readout along the footer.
constexpr int pillLeft = 336;
constexpr int pillTop = 687;
constexpr int pillHeight = 26;
constexpr float pillPadding = 18.0f;
constexpr float pillGap = 8.0f;
constexpr float gainMatchMinWidth = 92.0f;
constexpr float deltaMinWidth = 68.0f;
constexpr float impactGap = 12.0f;
constexpr float impactRightLimit = 716.0f;
constexpr float impactTop = 691.0f;
constexpr float impactHeight = 20.0f;
// The IMPACT text height before textScale, and before any shrink needed to fit the area.
constexpr float impactNominalHeight = 8.0f;

// Rows needed for three cards per row, kept between 1 and 3. For example, 0 cards give 1 row, 4
// cards give 2 rows, and 7 cards give 3 rows.
int rowsFor (size_t cardCount)
{
    return juce::jlimit (1, 3, ((int) cardCount + 2) / 3);
}
} // namespace

void Content::resized()
{
    warmthSlider.setBounds (354, 213, 332, 332);
    toneSlider.setBounds (344, 638, 352, 28);
    mixSlider.setBounds (111, 691, 137, 24);
    outputSlider.setBounds (790, 691, 137, 24);

    for (int k = 0; k < 3; ++k)
        characterButtons[k].setBounds (337 + 125 * k, 566, 116, 36);

    bypassButton.setBounds (938, 34, 38, 38);
    motionButton.setBounds (837, 113, 114, 30);

    for (int k = 0; k < 3; ++k)
        paletteButtons[k].setBounds (851 + 34 * k, 157, 27, 27);

    previousPresetButton.setBounds (670, 35, 29, 35);
    presetButton.setBounds (700, 35, 186, 35);
    nextPresetButton.setBounds (886, 35, 29, 35);
    interfaceButton.setBounds (620, 34, 44, 38);
    undoButton.setBounds (318, 36, 32, 32);
    redoButton.setBounds (352, 36, 32, 32);
    slotButtons[0].setBounds (404, 38, 32, 28);
    slotButtons[1].setBounds (438, 38, 32, 28);
    copySlotButton.setBounds (474, 38, 56, 28);
    varyButton.setBounds (544, 38, 66, 28);
    viewTabs[0].setBounds (404, 126, 108, 32);
    viewTabs[1].setBounds (516, 126, 120, 32);

    const auto pillFont = makeFont (10.5f * look.textScale, juce::Font::plain, 0.06f);

    for (int i = 0; i < moduleGroupCount; ++i)
        groupTabs[i].setBounds (67 + 152 * i, 214, 144, 33);

    // selectedGroup is clamped before it indexes groupCards.
    const int selected = juce::jlimit (0, moduleGroupCount - 1, selectedGroup);
    // With 2 rows the scope is 366 - 140 = 226 tall, ending at y = 482. The cards then start at
    // 632 - 140 = 492, leaving a 10-pixel gap.
    scope->setBounds (67, scopeTop, scopeWidth, scopeFullHeight - cardRowStep * rowsFor (groupCards[selected].size()));

    // Every group is laid out, shown or not, so switching groups moves only the visualiser.
    for (const auto& cards : groupCards)
    {
        const int top = gridBottom - cardRowStep * rowsFor (cards.size());

        // Card i goes to column i % 3 and row i / 3. For example, i = 4 gives x = 67 + 307 = 374,
        // one row step below top.
        for (size_t i = 0; i < cards.size(); ++i)
            cards[i]->setBounds (cardLeft + cardColumnStep * (int) (i % 3), top + cardRowStep * (int) (i / 3),
                                 cardWidth, cardHeight);
    }

    safetyButton.setBounds (803, 638, 140, 27);

    layoutPills (pillFont);
}

void Content::layoutPills (const juce::Font& pillFont)
{
    // The pill is as wide as its text plus 18 of padding, but never narrower than 92.
    const float gw = juce::jmax (gainMatchMinWidth, measureTextWidth (pillFont, "GAIN MATCH") + pillPadding);
    gainMatchButton.setBounds (pillLeft, pillTop, (int) gw, pillHeight);

    // dx is kept unrounded, so the readout's position does not pick up rounding error.
    const float dx = (float) pillLeft + gw + pillGap;
    const float dw = juce::jmax (deltaMinWidth, measureTextWidth (pillFont, "DELTA") + pillPadding);
    deltaButton.setBounds (juce::roundToInt (dx), pillTop, (int) dw, pillHeight);

    const auto impactFont = makeFont (impactNominalHeight * look.textScale, juce::Font::plain, 0.08f);
    // Measured on the widest readout text, plus 4, so shorter values also fit.
    const float tw = measureTextWidth (impactFont, "IMPACT +18.0 LU") + 4.0f;

    // The readout starts after the DELTA pill's true (unrounded) edge and never passes x = 716.
    const float ix = dx + dw + impactGap;
    // For example, ix = 550 and tw = 180 reach 730, past 716, so iw becomes 166.
    const float iw = ix + tw <= impactRightLimit ? tw : impactRightLimit - ix;

    impactArea = { ix, impactTop, iw, impactHeight };
    // The font shrinks in proportion to the lost width, but not below half size. For example, iw =
    // 166 and tw = 180 give 8 × 0.9 = 7.2.
    impactFontHeight = tw > iw ? impactNominalHeight * juce::jmax (0.5f, (iw - 4.0f) / tw)
                               : impactNominalHeight;
}

void Content::applyTextScale (float scale)
{
    look.textScale = scale;

    for (auto& card : detailControls)
        card->setTextScale (scale);

    for (auto& card : choiceControls)
        card->setTextScale (scale);

    // Text sizes decide the pill and readout widths, so the layout is redone.
    resized();
    repaint();
}

void Content::updateVisibility()
{
    const bool main = ! advancedView;

    warmthSlider.setVisible (main);
    toneSlider.setVisible (main);

    for (auto& button : characterButtons)
        button.setVisible (main);

    for (auto& tab : groupTabs)
        tab.setVisible (advancedView);

    // Tab 1 is lit in the advanced view and tab 0 otherwise.
    for (int i = 0; i < 2; ++i)
        viewTabs[i].setToggleState ((i == 1) == advancedView, juce::dontSendNotification);

    for (int i = 0; i < moduleGroupCount; ++i)
        groupTabs[i].setToggleState (i == selectedGroup, juce::dontSendNotification);

    // Only the selected group's cards show, and only in the advanced view. The other groups keep
    // their bounds while hidden.
    for (int g = 0; g < moduleGroupCount; ++g)
        for (auto* card : groupCards[g])
            card->setVisible (advancedView && g == selectedGroup);

    scope->setVisible (advancedView);
    safetyButton.setVisible (advancedView && selectedGroup == codeOf (ModuleGroup::Stereo));
}
