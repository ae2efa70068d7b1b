#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

#include "UiSettings.h"

// The choices of the interface menu: window scales and text scales.
inline constexpr std::array<float, 7> interfaceSizeChoices { 0.65f, 0.75f, 0.85f, 1.0f, 1.15f, 1.3f, 1.5f };
inline constexpr std::array<float, 5> textSizeChoices { 0.9f, 1.0f, 1.15f, 1.3f, 1.5f };

// Item ids of the interface menu. An entry's id is its table's first id plus
// its index.
namespace InterfaceMenuIds
{
    inline constexpr int firstInterfaceSize = 100;
    inline constexpr int firstTextSize = 200;
    inline constexpr int reverseLink = 300;
    inline constexpr int reset = 400;
}

// The menu for the given settings, with the current choices ticked.
juce::PopupMenu buildInterfaceMenu (const UiSettings& current);

// The settings after choosing item `id`, made from `current` (read when the
// answer arrives); nothing when the id changes nothing (0: dismissed).
std::optional<UiSettings> applyInterfaceMenuChoice (UiSettings current, int id);
