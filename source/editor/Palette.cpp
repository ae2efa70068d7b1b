#include "Palette.h"

#include "ChoiceCodes.h"

juce::Colour paletteAccentColour (int paletteCode)
{
    if (paletteCode == codeOf (Palette::Olive))
        return juce::Colour (0xffbeb990);

    if (paletteCode == codeOf (Palette::Smoke))
        return juce::Colour (0xffaab9b6);

    return sage;
}
