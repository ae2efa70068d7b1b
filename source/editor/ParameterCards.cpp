/*
 * Builds the card list for a module group, then creates and frames each card. Each entry names a
 * row in one of two spec tables by kind and index. controlsForGroup builds Drive and Mod from the
 * hand-ordered name lists, and the groups between them by scanning parameterSpecs in table order.
 * createCard turns one entry into a control, or null for an index out of range.
 */
#include "ParameterCards.h"

#include "ChoiceControl.h"
#include "DetailControl.h"
#include "Palette.h"
#include "ParameterTables.h"
#include "TextScaling.h"

#include <cstring>

namespace
{
struct NamedRow
{
    int kind;
    const char* id;
};

// Drive lists "driveFocus" (a modulation row) between "drive" and "lowGain", and Mod keeps its
// own order rather than the table's, so both are spelled out.
constexpr NamedRow driveCards[] = {
    { CardEntry::specRow, "drive" },      { CardEntry::modulationRow, "driveFocus" },
    { CardEntry::specRow, "lowGain" },    { CardEntry::specRow, "midGain" },
    { CardEntry::specRow, "midFreq" },    { CardEntry::specRow, "highGain" }
};

constexpr NamedRow modCards[] = {
    { CardEntry::modulationRow, "lfoShape" },   { CardEntry::modulationRow, "lfoRate" },
    { CardEntry::modulationRow, "lfoTarget" },  { CardEntry::modulationRow, "lfoDepth" },
    { CardEntry::modulationRow, "envDepth" },   { CardEntry::modulationRow, "envTarget" },
    { CardEntry::modulationRow, "envAttack" },  { CardEntry::modulationRow, "envRelease" },
    { CardEntry::modulationRow, "envSensitivity" }
};

// Linear strcmp search of the table that matches the kind; returns -1 when the ID is absent.
int findRow (int kind, const char* id)
{
    if (kind == CardEntry::specRow)
    {
        for (int i = 0; i < parameterSpecCount; ++i)
            if (std::strcmp (parameterSpecs[i].id, id) == 0)
                return i;
    }
    else
    {
        for (int i = 0; i < modulationParameterSpecCount; ++i)
            if (std::strcmp (modulationParameterSpecs[i].id, id) == 0)
                return i;
    }

    return -1;
}

// The array size is deduced. Rows whose ID is missing from the tables are skipped, so the result
// can be shorter than the array.
template <size_t size>
std::vector<CardEntry> namedCards (const NamedRow (&rows)[size])
{
    std::vector<CardEntry> cards;

    for (const auto& row : rows)
        if (const int index = findRow (row.kind, row.id); index >= 0)
            cards.push_back ({ row.kind, index });

    return cards;
}
} // namespace

std::vector<CardEntry> controlsForGroup (int group)
{
    if (group == codeOf (ModuleGroup::Drive))
        return namedCards (driveCards);

    if (group == codeOf (ModuleGroup::Mod))
        return namedCards (modCards);

    std::vector<CardEntry> cards;

    // Only codes strictly between Drive and Mod scan the table; any other number gives an empty
    // list.
    if (group > codeOf (ModuleGroup::Drive) && group < codeOf (ModuleGroup::Mod))
        for (int i = 0; i < parameterSpecCount; ++i)
            if (parameterSpecs[i].group == group)
                cards.push_back ({ CardEntry::specRow, i });

    return cards;
}

std::unique_ptr<juce::Component> createCard (OxilAudioProcessor& processor, const CardEntry& entry)
{
    if (entry.kind == CardEntry::specRow)
    {
        if (entry.index >= 0 && entry.index < parameterSpecCount)
            return std::make_unique<DetailControl> (processor, parameterSpecs[entry.index]);

        return nullptr;
    }

    // Any kind other than specRow is treated as a modulation row.
    if (entry.index < 0 || entry.index >= modulationParameterSpecCount)
        return nullptr;

    const auto& row = modulationParameterSpecs[entry.index];

    // A non-null choice list selects the ChoiceControl.
    if (row.choices != nullptr)
        return std::make_unique<ChoiceControl> (processor, row);

    return std::make_unique<DetailControl> (processor, row);
}

void drawCardFrame (juce::Graphics& g, juce::Rectangle<int> localBounds, const juce::String& title)
{
    const auto bounds = localBounds.toFloat();
    // The half-pixel inset keeps the 0.6 px outline inside the bounds, and jmax stops a zero-size
    // component from giving a negative width.
    const auto r = juce::Rectangle<float> (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                           juce::jmax (bounds.getWidth() - 1.0f, 0.0f),
                                           juce::jmax (bounds.getHeight() - 1.0f, 0.0f));

    g.setColour (paper.withAlpha (0.018f));
    g.fillRoundedRectangle (r, cardCornerSize);
    g.setColour (paper.withAlpha (0.055f));
    g.drawRoundedRectangle (r, cardCornerSize, 0.6f);

    // The title box sits 14 px in on each side at y = 6, above the control at y = 32.
    drawScaledText (g, title, { 14.0f, 6.0f, bounds.getWidth() - 28.0f, 20.0f }, cardTitleHeight,
                    moss.brighter (0.2f), juce::Justification::centredLeft, 0.0f, juce::Font::plain);
}

juce::Rectangle<int> cardControlBounds (int cardWidth)
{
    // For example, a card 300 px wide gives {14, 32, 272, 26}.
    return { cardControlInset, cardControlTop, cardWidth - 2 * cardControlInset, cardControlHeight };
}
