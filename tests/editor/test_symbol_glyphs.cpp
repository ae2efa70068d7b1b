// Every character outside ASCII that the editor draws (arrows, triangles, dashes) comes from the
// plug-in's embedded symbol typeface, so it shows whatever fonts the machine has.

#include "EditorFixture.h"
#include "RecordingContext.h"
#include "SymbolText.h"
#include "TextScaling.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class SymbolGlyphs : public EditorFixture
{
protected:
    // The characters drawn outside ASCII, and any drawn from another typeface than the symbols'.
    void paintAndCollect (std::set<int>& drawn, std::set<int>& notFromSymbols)
    {
        RecordingCanvas canvas (OxilAudioProcessorEditor::designWidth, OxilAudioProcessorEditor::designHeight);
        content().paintEntireComponent (canvas.g, true);

        for (const auto& glyph : canvas.context.glyphs)
        {
            if (glyph.glyphNumber < 128)
                continue;

            drawn.insert (glyph.glyphNumber);
            if (glyph.typefaceName != symbolTypeface()->getName())
                notFromSymbols.insert (glyph.glyphNumber);
        }
    }
};
} // namespace

TEST_F (SymbolGlyphs, EveryNonAsciiCharacterThePanelDrawsComesFromTheEmbeddedTypeface)
{
    // Here JUCE numbers the glyphs of every typeface by their characters, which lets the drawn
    // glyphs be read back as text.
    ASSERT_EQ (glyphNumbersFor (makeFont (12.0f, juce::Font::plain, 0.0f), "Az"), (std::vector<int> { 'A', 'z' }));
    ASSERT_EQ (glyphNumbersFor (symbolFontFor (makeFont (12.0f, juce::Font::plain, 0.0f)),
                                juce::String (juce::CharPointer_UTF8 ("\xe2\x86\x92"))),
               std::vector<int> { 0x2192 });

    std::set<int> drawn, notFromSymbols;
    editor(); // built at its stored size, laid out
    paintAndCollect (drawn, notFromSymbols);

    editor().setAdvancedView (true);
    for (int group = 0; group < 6; ++group)
    {
        editor().selectModuleGroup (group);
        paintAndCollect (drawn, notFromSymbols);
    }

    // The preset arrows, the copy button's arrow, the meters' dash at silence, the Drive Focus
    // hint's triangles and the Mod page's target arrow.
    for (const int expected : { 0x2039, 0x203a, 0x2192, 0x2014, 0x25c2, 0x25b8 })
        EXPECT_EQ (drawn.count (expected), 1u) << "U+" << juce::String::toHexString (expected) << " not drawn";

    for (const int character : notFromSymbols)
        ADD_FAILURE() << "U+" << juce::String::toHexString (character) << " drawn from a system font";

    for (const int character : drawn)
        EXPECT_TRUE (isEmbeddedSymbol ((juce::juce_wchar) character)) << "U+" << juce::String::toHexString (character);
}
