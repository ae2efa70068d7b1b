/*
 * Builds UiSettings from size, text and link values, and checks a UiSettings against the same
 * three values.
 */
#pragma once

// Helpers for the interface settings and settings file tests.

#include "UiSettings.h"

#include <gtest/gtest.h>

inline UiSettings makeUiSettings (float size, float text, bool link)
{
    UiSettings s;
    s.uiSize = size;
    s.uiText = text;
    s.uiReverseLink = link;
    return s;
}

inline void expectSettings (const UiSettings& actual, float size, float text, bool link)
{
    // Float fields are compared within a few ULPs; the bool must match exactly.
    EXPECT_FLOAT_EQ (actual.uiSize, size);
    EXPECT_FLOAT_EQ (actual.uiText, text);
    EXPECT_EQ (actual.uiReverseLink, link);
}
