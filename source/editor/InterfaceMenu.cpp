/*
 * Builds the interface popup menu from the size and text scale tables, and turns a chosen item id
 * back into new UiSettings. Both functions rely on the same id scheme: a table's first id plus the
 * index.
 */
#include "InterfaceMenu.h"

#include <cmath>

namespace
{
    // A scale stored from a dragged window size may lie between the choices;
    // only a near match is ticked.
    constexpr float tickTolerance = 0.001f;

    template <size_t size>
    juce::PopupMenu scaleMenu (const std::array<float, size>& choices, int firstId, float current)
    {
        juce::PopupMenu menu;

        for (size_t i = 0; i < size; ++i)
        {
            // Labels round the scale to a percentage; for example, 0.65 reads "65 %".
            const auto label = juce::String (juce::roundToInt (choices[i] * 100.0f)) + " %";
            // A stored 1.0004 ticks "100 %", while a dragged 1.07 ticks nothing.
            menu.addItem (firstId + (int) i, label, true, std::abs (current - choices[i]) < tickTolerance);
        }

        return menu;
    }

    template <size_t size>
    std::optional<float> choiceOf (const std::array<float, size>& choices, int firstId, int id)
    {
        // An id outside this table gives nothing, so the caller can try the next table. For
        // example, id 207 against the five text choices is index 7, which gives nothing.
        const auto index = id - firstId;

        if (index < 0 || index >= (int) size)
            return std::nullopt;

        return choices[(size_t) index];
    }
}

juce::PopupMenu buildInterfaceMenu (const UiSettings& current)
{
    juce::PopupMenu menu;
    menu.addSubMenu ("Interface size", scaleMenu (interfaceSizeChoices, InterfaceMenuIds::firstInterfaceSize, current.uiSize));
    menu.addSubMenu ("Text size", scaleMenu (textSizeChoices, InterfaceMenuIds::firstTextSize, current.uiText));
    menu.addItem (InterfaceMenuIds::reverseLink, "Reverse-link text to interface size", true, current.uiReverseLink);
    menu.addSeparator();
    menu.addItem (InterfaceMenuIds::reset, "Reset interface");
    return menu;
}

std::optional<UiSettings> applyInterfaceMenuChoice (UiSettings current, int id)
{
    // The tables are tried in order. Their id ranges (100..106 and 200..204) don't overlap, so at
    // most one matches. Id 0 (menu dismissed), or any id not listed, returns nothing.
    if (const auto size = choiceOf (interfaceSizeChoices, InterfaceMenuIds::firstInterfaceSize, id))
        current.uiSize = *size;
    else if (const auto text = choiceOf (textSizeChoices, InterfaceMenuIds::firstTextSize, id))
        current.uiText = *text;
    else if (id == InterfaceMenuIds::reverseLink)
        current.uiReverseLink = ! current.uiReverseLink;
    else if (id == InterfaceMenuIds::reset)
        current = UiSettings {};
    else
        return std::nullopt;

    return current;
}
