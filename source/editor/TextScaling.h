#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>

// Text vocabulary of the editor. Small text (below textScaleLimit) drawn through drawScaledText
// follows the calling thread's currentTextScale; large display numerals and arrows never do.

inline constexpr float textScaleLimit = 20.0f;

// Multiplier that drawScaledText applies to heights below textScaleLimit on this thread.
// Changed only by ScopedTextScale, so it is 1.0 between paints.
extern thread_local float currentTextScale;

// Scaled texts drawn wider than their area since the last take (shared by all editors).
extern std::atomic<int> textOverflowCounter;

int textOverflowCount() noexcept;
int takeTextOverflowCount() noexcept;

// Every editor text font except the display font. styleFlags are juce::Font::FontStyleFlags.
juce::Font makeFont (float height, int styleFlags, float kerning);

// A font on the embedded display typeface; the height is used as given (never text-scaled).
juce::Font displayFont (float height);

// The display font on a given typeface, or makeFont (height, plain, 0.1) when the typeface
// is missing or unusable. displayFont passes the embedded one.
juce::Font displayFontOn (const juce::Typeface::Ptr& typeface, float height);

// The one way editor code measures a single line of text (its symbols in the symbol font).
float measureTextWidth (const juce::Font& font, const juce::String& text);

// Draws one line in the area (no ellipsis) at the effective height, its symbols from the
// embedded symbol typeface, and counts an overflow when a scaled text comes out wider than
// its area.
void drawScaledText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                     float height, juce::Colour colour, juce::Justification justification,
                     float kerning, int styleFlags);

// Height drawScaledText uses for a nominal height on this thread.
float effectiveTextHeight (float height) noexcept;

class ScopedTextScale
{
public:
    explicit ScopedTextScale (float scale) noexcept;
    ~ScopedTextScale() noexcept;

    ScopedTextScale (const ScopedTextScale&) = delete;
    ScopedTextScale& operator= (const ScopedTextScale&) = delete;

private:
    float previousScale;
};
