#include "TextScaling.h"

#include "BinaryData.h"
#include "SymbolText.h"

thread_local float currentTextScale = 1.0f;
std::atomic<int> textOverflowCounter { 0 };

int textOverflowCount() noexcept
{
    return textOverflowCounter.load();
}

int takeTextOverflowCount() noexcept
{
    return textOverflowCounter.exchange (0);
}

juce::Font makeFont (float height, int styleFlags, float kerning)
{
    return juce::Font (height, styleFlags).withExtraKerningFactor (kerning);
}

juce::Font displayFontOn (const juce::Typeface::Ptr& typeface, float height)
{
    constexpr float displayKerning = 0.1f;

    // A typeface without a name is what a failed decode can leave behind; drawing with it
    // would show nothing, so use the default sans instead.
    if (typeface == nullptr || typeface->getName().isEmpty())
        return makeFont (height, juce::Font::plain, displayKerning);

    return juce::Font (typeface).withHeight (height).withExtraKerningFactor (displayKerning);
}

juce::Font displayFont (float height)
{
    // Decoded once per process and shared by every editor.
    static const juce::Typeface::Ptr displayTypeface =
        juce::Typeface::createSystemTypefaceFor (BinaryData::MichromaRegular_ttf,
                                                 (size_t) BinaryData::MichromaRegular_ttfSize);

    return displayFontOn (displayTypeface, height);
}

float measureTextWidth (const juce::Font& font, const juce::String& text)
{
    return lineWidthWithSymbols (font, text);
}

float effectiveTextHeight (float height) noexcept
{
    return height < textScaleLimit ? height * currentTextScale : height;
}

void drawScaledText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                     float height, juce::Colour colour, juce::Justification justification,
                     float kerning, int styleFlags)
{
    g.setColour (colour);
    g.setFont (makeFont (effectiveTextHeight (height), styleFlags, kerning));
    drawLineWithSymbols (g, text, area, justification);

    // Large texts are sized by their layout on purpose; only small scaled text can overflow.
    if (height < textScaleLimit
        && measureTextWidth (g.getCurrentFont(), text) > area.getWidth() + 0.5f)
        textOverflowCounter.fetch_add (1);
}

ScopedTextScale::ScopedTextScale (float scale) noexcept
    : previousScale (currentTextScale)
{
    currentTextScale = scale;
}

ScopedTextScale::~ScopedTextScale() noexcept
{
    currentTextScale = previousScale;
}
