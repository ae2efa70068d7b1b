#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// One entry of a pop-up menu as the user sees it, for checking menus built by
// the editor without showing them.
struct MenuRow
{
    juce::String text;
    int id = 0;
    bool enabled = false;
    bool ticked = false;
    bool header = false;
    bool separator = false;
    std::vector<MenuRow> subMenu;   // empty unless the entry opens a sub-menu
    bool hasSubMenu = false;
};

inline std::vector<MenuRow> menuRows (const juce::PopupMenu& menu)
{
    std::vector<MenuRow> rows;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        MenuRow row;
        row.text = item.text;
        row.id = item.itemID;
        row.enabled = item.isEnabled;
        row.ticked = item.isTicked;
        row.header = item.isSectionHeader;
        row.separator = item.isSeparator;

        if (item.subMenu != nullptr)
        {
            row.hasSubMenu = true;
            row.subMenu = menuRows (*item.subMenu);
        }

        rows.push_back (std::move (row));
    }

    return rows;
}

// The first row (searched into sub-menus) with the given id, or null.
inline const MenuRow* findMenuRow (const std::vector<MenuRow>& rows, int id)
{
    for (const auto& row : rows)
    {
        if (! row.hasSubMenu && ! row.header && ! row.separator && row.id == id)
            return &row;

        if (const auto* inside = findMenuRow (row.subMenu, id))
            return inside;
    }

    return nullptr;
}

// The top-level row with the given text, or null.
inline const MenuRow* findMenuRow (const std::vector<MenuRow>& rows, const juce::String& text)
{
    for (const auto& row : rows)
        if (row.text == text)
            return &row;

    return nullptr;
}
