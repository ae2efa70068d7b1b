// Named undo steps: each user action that changes several parameters forms
// exactly one step holding exactly its own changes, even when edits come
// right before or after it (the parameter tree writes its changes late).

#include "PresetTestSupport.h"

#include <functional>

namespace
{
    struct UndoCase
    {
        const char* what;
        std::function<void (OxilAudioProcessor&)> setup;
        std::function<void (OxilAudioProcessor&)> action;
        const char* stepName; // nullptr: the action makes no step
    };

    void setPlain (OxilAudioProcessor& p, const char* id, float value)
    {
        auto* parameter = p.parameters.getParameter (id);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }

    std::array<float, 50> valuesOf (OxilAudioProcessor& p)
    {
        std::array<float, 50> result {};
        for (int i = 0; i < 50; ++i)
            result[(size_t) i] = p.parameters.getRawParameterValue (parameterIDs[i])->load();
        return result;
    }

    // An edit made after a mouse press, not yet written to the tree.
    void quickEdit (OxilAudioProcessor& p, const char* id, float value)
    {
        p.undoManager.beginNewTransaction();
        setPlain (p, id, value);
    }

    class UndoTest : public PresetProcessorTest {};
}

TEST_F (UndoTest, EachActionIsOneNamedStepWithExactlyItsChanges)
{
    const UndoCase cases[] = {
        { "factory load", nullptr, [] (OxilAudioProcessor& p) { p.loadFactoryPreset (11); }, "Preset" },
        { "program change", nullptr, [] (OxilAudioProcessor& p) { p.setCurrentProgram (29); }, "Preset" },
        { "user preset load",
          [] (OxilAudioProcessor& p)
          {
              setPlain (p, "warmth", 90.0f);
              setPlain (p, "character", 2.0f);
              setPlain (p, "air", 40.0f);
              ASSERT_TRUE (p.saveUserPreset ("Undo Source"));
              p.loadFactoryPreset (0);
          },
          [] (OxilAudioProcessor& p)
          {
              ASSERT_TRUE (p.loadUserPreset (OxilAudioProcessor::getUserPresetFolder().getChildFile ("Undo Source.oxilpreset")));
          },
          "User preset" },
        { "A/B toggle",
          [] (OxilAudioProcessor& p)
          {
              p.toggleCompareSlot();
              setPlain (p, "warmth", 80.0f);
              setPlain (p, "drive", 70.0f);
          },
          [] (OxilAudioProcessor& p) { p.toggleCompareSlot(); }, "A/B" },
        { "Vary", nullptr, [] (OxilAudioProcessor& p) { p.vary (0.5f, 77u); }, "Vary" },
        { "copy", nullptr, [] (OxilAudioProcessor& p) { p.copyCompareSlot(); }, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OxilAudioProcessor p;

        if (c.setup)
            c.setup (p);

        p.parameters.copyState();
        p.undoManager.clearUndoHistory();

        const auto beforeEdit = valuesOf (p);
        quickEdit (p, "tone", 20.0f);
        const auto beforeAction = valuesOf (p);

        // A named action writes the pending edit into its own step first; an
        // action without a step leaves that to the tree's timer.
        if (c.stepName == nullptr)
            p.parameters.copyState();

        c.action (p);
        const auto afterAction = valuesOf (p);

        if (c.stepName != nullptr)
        {
            EXPECT_NE (afterAction, beforeAction) << "the action should change something";
        }

        quickEdit (p, "noise", 40.0f);
        p.parameters.copyState(); // the tree's timer, some time later

        // The edit after the action is its own step.
        ASSERT_TRUE (p.undoManager.undo());
        expectSameValues (valuesOf (p), afterAction, "undo of the later edit");

        if (c.stepName != nullptr)
        {
            EXPECT_EQ (p.undoManager.getUndoDescription(), c.stepName);
            ASSERT_TRUE (p.undoManager.undo());
            expectSameValues (valuesOf (p), beforeAction, "undo of the action");
        }

        // The edit before the action is its own step too.
        ASSERT_TRUE (p.undoManager.undo());
        expectSameValues (valuesOf (p), beforeEdit, "undo of the earlier edit");
        EXPECT_FALSE (p.undoManager.canUndo());

        // And redo walks forward through the same steps.
        ASSERT_TRUE (p.undoManager.redo());
        if (c.stepName != nullptr)
        {
            ASSERT_TRUE (p.undoManager.redo());
            expectSameValues (valuesOf (p), afterAction, "redo of the action");
        }
    }
}

TEST_F (UndoTest, TwoPresetLoadsInARowAreTwoSteps)
{
    processor.loadFactoryPreset (4);
    const auto first = values();
    processor.loadFactoryPreset (33);

    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Preset");
    ASSERT_TRUE (processor.undoManager.undo());
    expectSameValues (values(), first, "back to the first load");
    EXPECT_EQ (processor.undoManager.getUndoDescription(), "Preset");
}
