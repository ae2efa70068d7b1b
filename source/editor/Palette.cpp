/*
 * Maps a palette choice code to its accent colour, with sage for any unknown code, and warms that
 * accent toward amber by the warmth amount times a character-dependent reach.
 */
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

juce::Colour warmedAccentColour (int paletteCode, float warmthAmount, int characterCode)
{
    const float reach = characterCode == codeOf (Character::Amber) ? 0.88f : 0.58f;
    return paletteAccentColour (paletteCode).interpolatedWith (amber, reach * warmthAmount);
}
