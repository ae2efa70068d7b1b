/*
 * Checks the interface menu as plain data, with no window involved. buildInterfaceMenu turns a
 * UiSettings into a menu. menuRows flattens that menu into MenuRow values carrying text, id, tick,
 * enabled flag and a nested subMenu. applyInterfaceMenuChoice maps a chosen id back onto new
 * UiSettings, or onto nothing. The ids fall in bands: 100–106 for interface size, 200–204 for text
 * size, 300 for the reverse link and 400 for reset. The tests hold the layout and labels, which
 * rows the settings tick, and that each id changes only its own field.
 */
#include "InterfaceMenu.h"
#include "MenuRows.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// Collects ticked ids depth first, in menu order. A row with a submenu adds only its children's
// ticks, never its own, so the two submenu headers add no ids.
std::vector<int> tickedIds (const std::vector<MenuRow>& rows)
{
    std::vector<int> ids;
    for (const auto& row : rows)
    {
        if (row.ticked && ! row.hasSubMenu)
            ids.push_back (row.id);
        for (auto id : tickedIds (row.subMenu))
            ids.push_back (id);
    }
    return ids;
}
} // namespace

TEST (InterfaceMenu, LayoutLabelsAndTicksForTheDefaults)
{
    const auto rows = menuRows (buildInterfaceMenu (UiSettings {}));

    ASSERT_EQ (rows.size(), 5u);
    EXPECT_EQ (rows[0].text, "Interface size");
    EXPECT_TRUE (rows[0].hasSubMenu);
    EXPECT_TRUE (rows[0].enabled);
    EXPECT_EQ (rows[1].text, "Text size");
    EXPECT_TRUE (rows[1].hasSubMenu);
    EXPECT_TRUE (rows[1].enabled);
    EXPECT_EQ (rows[2].text, "Reverse-link text to interface size");
    EXPECT_EQ (rows[2].id, 300);
    EXPECT_TRUE (rows[2].enabled);
    EXPECT_TRUE (rows[3].separator);
    EXPECT_EQ (rows[4].text, "Reset interface");
    EXPECT_EQ (rows[4].id, 400);
    EXPECT_TRUE (rows[4].enabled);

    const std::vector<const char*> sizeLabels { "65 %", "75 %", "85 %", "100 %", "115 %", "130 %", "150 %" };
    ASSERT_EQ (rows[0].subMenu.size(), sizeLabels.size());
    for (size_t i = 0; i < sizeLabels.size(); ++i)
    {
        EXPECT_EQ (rows[0].subMenu[i].text, sizeLabels[i]);
        EXPECT_EQ (rows[0].subMenu[i].id, 100 + (int) i);
        EXPECT_TRUE (rows[0].subMenu[i].enabled);
    }

    const std::vector<const char*> textLabels { "90 %", "100 %", "115 %", "130 %", "150 %" };
    ASSERT_EQ (rows[1].subMenu.size(), textLabels.size());
    for (size_t i = 0; i < textLabels.size(); ++i)
    {
        EXPECT_EQ (rows[1].subMenu[i].text, textLabels[i]);
        EXPECT_EQ (rows[1].subMenu[i].id, 200 + (int) i);
    }

    // The defaults tick 85 % size, 100 % text and the link; the reset row carries no tick.
    EXPECT_EQ (tickedIds (rows), (std::vector<int> { 102, 201, 300 }));
}

TEST (InterfaceMenu, TicksFollowTheSettings)
{
    struct Case
    {
        UiSettings settings;
        std::vector<int> ticked;
    };

    // A value that is on neither list ticks nothing in its submenu, as 0.93 does for size. 0.6505
    // and 1.4995 are close enough to 0.65 and 1.5 to tick 100 and 204. 0.652 is too far from 0.65
    // to tick 100.
    for (const auto& c : { Case { { 0.93f, 1.0f, true }, { 201, 300 } },        // a dragged window size
                           Case { { 1.5f, 0.9f, false }, { 106, 200 } },
                           Case { { 0.6505f, 1.4995f, true }, { 100, 204, 300 } },
                           Case { { 0.652f, 1.3f, false }, { 203 } } })
    {
        SCOPED_TRACE (juce::String (c.settings.uiSize) + " " + juce::String (c.settings.uiText));
        EXPECT_EQ (tickedIds (menuRows (buildInterfaceMenu (c.settings))), c.ticked);
    }
}

TEST (InterfaceMenu, EachChoiceChangesOnlyItsOwnField)
{
    const UiSettings current { 0.93f, 1.3f, false };

    struct Case
    {
        int id;
        std::optional<UiSettings> expected;
    };

    // Size ids keep the text scale and the link, and text ids keep the size 0.93 even though it is
    // on no list. 400 sets all three fields to the defaults: 0.85, 1.0 and linked.
    const std::vector<Case> cases {
        { 100, UiSettings { 0.65f, 1.3f, false } }, { 101, UiSettings { 0.75f, 1.3f, false } },
        { 102, UiSettings { 0.85f, 1.3f, false } }, { 103, UiSettings { 1.0f, 1.3f, false } },
        { 104, UiSettings { 1.15f, 1.3f, false } }, { 105, UiSettings { 1.3f, 1.3f, false } },
        { 106, UiSettings { 1.5f, 1.3f, false } },
        { 200, UiSettings { 0.93f, 0.9f, false } }, { 201, UiSettings { 0.93f, 1.0f, false } },
        { 202, UiSettings { 0.93f, 1.15f, false } }, { 203, UiSettings { 0.93f, 1.3f, false } },
        { 204, UiSettings { 0.93f, 1.5f, false } },
        { 300, UiSettings { 0.93f, 1.3f, true } },
        { 400, UiSettings { 0.85f, 1.0f, true } },
        { 0, std::nullopt }, { -1, std::nullopt }, { 99, std::nullopt }, { 107, std::nullopt },
        { 199, std::nullopt }, { 205, std::nullopt }, { 301, std::nullopt }, { 401, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto result = applyInterfaceMenuChoice (current, c.id);
        // Ids outside the bands, such as 99, 107 or 301, and 0 for a dismissed menu, must give no
        // settings at all.
        ASSERT_EQ (result.has_value(), c.expected.has_value());
        if (! result)
            continue;
        EXPECT_FLOAT_EQ (result->uiSize, c.expected->uiSize);
        EXPECT_FLOAT_EQ (result->uiText, c.expected->uiText);
        EXPECT_EQ (result->uiReverseLink, c.expected->uiReverseLink);
    }

    // The link flips both ways.
    EXPECT_FALSE (applyInterfaceMenuChoice (UiSettings {}, 300)->uiReverseLink);
}
