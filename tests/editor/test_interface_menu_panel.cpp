// The interface menu's answers as the panel and its window carry them out.

#include "EditorFixture.h"
#include "SettingsFile.h"

#include <gtest/gtest.h>

namespace
{
// Hands menu answers the panel wrapped in a SafePointer, the form handleInterfaceMenuResult takes,
// and reads the shared settings file back.
class InterfaceMenuPanelTest : public EditorFixture
{
protected:
    juce::Component::SafePointer<Content> panel() { return &content(); }

    // A case that deletes the file first can tell from this whether the answer wrote it.
    bool settingsFileWritten() const { return oxilSettingsFileLocation().existsAsFile(); }

    // Reads the three fields from the settings file; called only after a case has asserted that
    // the file exists.
    UiSettings stored() const
    {
        const auto file = openOxilSettingsFile();
        return { (float) file->getDoubleValue ("uiSize"), (float) file->getDoubleValue ("uiText"),
                 file->getBoolValue ("uiReverseLink") };
    }
};

void expectSettings (const UiSettings& actual, const UiSettings& expected)
{
    EXPECT_FLOAT_EQ (actual.uiSize, expected.uiSize);
    EXPECT_FLOAT_EQ (actual.uiText, expected.uiText);
    EXPECT_EQ (actual.uiReverseLink, expected.uiReverseLink);
}
} // namespace

TEST_F (InterfaceMenuPanelTest, EachChoiceIsStoredWrittenAndApplied)
{
    struct Case
    {
        int id;
        UiSettings before;
        UiSettings after;
        int width, height;
    };

    // Each row starts from settings stored only in the processor. It expects the answer to update
    // the processor, write the file and resize the window. For 106, 1.5 gives 1040 × 1.5 = 1560 by
    // 760 × 1.5 = 1140; reset goes back to 0.85, giving 884 by 646.
    const Case cases[] {
        { 106, { 0.85f, 1.0f, true }, { 1.5f, 1.0f, true }, 1560, 1140 },
        { 100, { 0.85f, 1.0f, true }, { 0.65f, 1.0f, true }, 676, 494 },
        { 204, { 0.85f, 1.0f, true }, { 0.85f, 1.5f, true }, 884, 646 },
        { 300, { 1.0f, 1.3f, true }, { 1.0f, 1.3f, false }, 1040, 760 },
        { 300, { 1.0f, 1.3f, false }, { 1.0f, 1.3f, true }, 1040, 760 },
        { 400, { 1.3f, 1.5f, false }, { 0.85f, 1.0f, true }, 884, 646 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Closing first makes editor() open a fresh window at the case's stored size, so the width
        // and height checked below come only from the answer.
        closeEditor();
        oxilSettingsFileLocation().deleteFile();
        processor().setUiSettings (c.before, false);

        Content::handleInterfaceMenuResult (panel(), c.id);

        expectSettings (processor().getUiSettings(), c.after);
        ASSERT_TRUE (settingsFileWritten());
        expectSettings (stored(), c.after);
        EXPECT_EQ (editor().getWidth(), c.width);
        EXPECT_EQ (editor().getHeight(), c.height);
        EXPECT_FLOAT_EQ (content().look.textScale, c.after.getEffectiveTextScale());
        // A menu choice is saved at once, so no delayed size save is left waiting.
        EXPECT_FALSE (editor().isScaleSavePending());
    }
}

TEST_F (InterfaceMenuPanelTest, DismissalAndUnknownIdsChangeNothing)
{
    const UiSettings before { 1.15f, 1.3f, false };
    processor().setUiSettings (before, false);
    const auto width = editor().getWidth();

    // 400 + 1 is the first id past reset; 2001 lies outside every band.
    for (const int id : { 0, -1, 99, 107, 199, 205, 301, 400 + 1, 2001 })
    {
        SCOPED_TRACE (id);
        Content::handleInterfaceMenuResult (panel(), id);
        expectSettings (processor().getUiSettings(), before);
        EXPECT_EQ (editor().getWidth(), width);
        EXPECT_FALSE (settingsFileWritten());
    }
}

// The settings are read when the answer arrives, not when the menu opened: a
// window size saved while the menu was open stays.
TEST_F (InterfaceMenuPanelTest, AnswerStartsFromTheSettingsOfItsArrival)
{
    const auto answerTo = panel();
    processor().setUiSettings ({ 0.93f, 1.15f, true }, false);

    // 202 + 2 is the 150 % text choice. The size 0.93, set after the pointer was taken, survives
    // the answer, giving a width of round(0.93 × 1040) = 967.
    Content::handleInterfaceMenuResult (answerTo, 202 + 2);
    expectSettings (processor().getUiSettings(), { 0.93f, 1.5f, true });
    EXPECT_EQ (editor().getWidth(), (int) std::lroundf (0.93f * 1040.0f));
}

TEST_F (InterfaceMenuPanelTest, LateAnswerAfterThePanelIsGoneDoesNothing)
{
    const auto gone = panel();
    closeEditor();

    Content::handleInterfaceMenuResult (gone, 106);
    Content::handleInterfaceMenuResult (gone, 400);

    // The processor keeps its default settings and no file appears.
    expectSettings (processor().getUiSettings(), UiSettings {});
    EXPECT_FALSE (settingsFileWritten());
}
