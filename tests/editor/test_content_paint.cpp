// The panel's painting as a whole: it changes nothing it reads, it survives degenerate sizes,
// it moves only with the motion clock, and its cached layers look like the painted ones.

#include "BusySound.h"
#include "ChoiceCodes.h"
#include "ContentPaint.h"
#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
class ContentPaintTest : public EditorFixture
{
protected:
    // MAIN, then each ADVANCED page.
    template <typename Visit>
    void forEveryView (Visit&& visit)
    {
        editor().setAdvancedView (false);
        visit ("MAIN");

        editor().setAdvancedView (true);
        for (int group = 0; group < moduleGroupCount; ++group)
        {
            editor().selectModuleGroup (group);
            visit (moduleGroupNames[group]);
        }
    }

    static bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
            return false;

        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), (size_t) (a.getWidth() * pa.pixelStride)) != 0)
                return false;

        return true;
    }

    // The panel's own layers (no children) painted at a window scale.
    static juce::Image paintLayers (PanelPaintInput input, float scale, PanelImageCache* images)
    {
        juce::Image image (juce::Image::RGB, (int) std::ceil (1040.0f * scale), (int) std::ceil (760.0f * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        input.images = images;
        paintPanel (g, input);
        return image;
    }

    // How the colour channels of b depart from those of a (two images of one size).
    struct Difference { int largestDarker = 0, largestLighter = 0; double mean = 0.0; };

    static Difference channelDifference (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
        Difference difference;
        double sum = 0.0;

        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto ca = pa.getPixelColour (x, y), cb = pb.getPixelColour (x, y);

                for (const int d : { cb.getRed() - ca.getRed(), cb.getGreen() - ca.getGreen(), cb.getBlue() - ca.getBlue() })
                {
                    difference.largestDarker = std::max (difference.largestDarker, -d);
                    difference.largestLighter = std::max (difference.largestLighter, d);
                    sum += std::abs (d);
                }
            }
        }

        difference.mean = sum / (3.0 * std::max (1, a.getWidth() * a.getHeight()));
        return difference;
    }

    // Largest difference of any colour channel between two RGB images of one size.
    static int largestChannelDifference (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
        {
            const auto* la = pa.getLinePointer (y);
            const auto* lb = pb.getLinePointer (y);

            for (int i = 0; i < a.getWidth() * pa.pixelStride; ++i)
                largest = std::max (largest, std::abs ((int) la[i] - (int) lb[i]));
        }

        return largest;
    }
};

juce::MemoryBlock stateOf (OxilAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

struct UndoPicture
{
    bool canUndo, canRedo;
    int actionsInTransaction;
    juce::StringArray undoDescriptions;

    bool operator== (const UndoPicture& other) const
    {
        return canUndo == other.canUndo && canRedo == other.canRedo && actionsInTransaction == other.actionsInTransaction
            && undoDescriptions == other.undoDescriptions;
    }
};

UndoPicture undoPictureOf (juce::UndoManager& undo)
{
    return { undo.canUndo(), undo.canRedo(), undo.getNumActionsInCurrentTransaction(), undo.getUndoDescriptions() };
}
} // namespace

TEST_F (ContentPaintTest, PaintingEveryViewChangesNeitherSoundNorStateNorUndoHistory)
{
    // Two identical processors with the same busy sound; only the first has an editor.
    auto twin = std::make_unique<OxilAudioProcessor>();
    for (auto* p : { &processor(), twin.get() })
    {
        setBusySound (*p);
        p->parameters.copyState(); // let the tree note the changes now, not during the run
        p->undoManager.beginNewTransaction ("Sound");
        p->prepareToPlay (48000.0, 512);
    }

    editor();
    const auto stateBefore = stateOf (processor());
    const auto undoBefore = undoPictureOf (processor().undoManager);

    juce::AudioBuffer<float> painted (2, 512), plain (2, 512);
    juce::MidiBuffer midi;
    double motionTime = 0.0;

    for (int block = 0; block < 48; ++block)
    {
        fillProgrammeBlock (painted, block);
        fillProgrammeBlock (plain, block);
        processor().processBlock (painted, midi);
        twin->processBlock (plain, midi);

        for (int channel = 0; channel < 2; ++channel)
            ASSERT_EQ (std::memcmp (painted.getReadPointer (channel), plain.getReadPointer (channel), 512 * sizeof (float)), 0)
                << "block " << block << " channel " << channel;

        if (block % 6 == 0)
            forEveryView ([&] (const char*)
            {
                editor().freezeMotionTime (motionTime += 0.3);
                renderPanel (0.65f + 0.1f * (float) (block % 4));
            });
    }

    processor().parameters.copyState();
    EXPECT_EQ (stateOf (processor()), stateBefore);
    EXPECT_EQ (stateOf (processor()), stateOf (*twin));
    EXPECT_TRUE (undoPictureOf (processor().undoManager) == undoBefore);
}

TEST_F (ContentPaintTest, DegenerateSizesPaintWithoutHarm)
{
    auto& panel = content();
    auto& scope = *panel.scope;

    for (const auto& bounds : { juce::Rectangle<int> (0, 0, 1, 1), juce::Rectangle<int> (0, 0, 0, 760),
                                juce::Rectangle<int> (0, 0, 1040, 0), juce::Rectangle<int> (0, 0, 0, 0) })
    {
        SCOPED_TRACE (bounds.toString());
        panel.setBounds (bounds);
        scope.setBounds (bounds);

        forEveryView ([&] (const char*)
        {
            // setAdvancedView and selectModuleGroup lay the panel out again; keep the odd sizes.
            panel.setBounds (bounds);
            scope.setBounds (bounds);

            juce::Image image (juce::Image::ARGB, 4, 4, true);
            juce::Graphics g (image);
            panel.paint (g);
            panel.paintEntireComponent (g, true);
            scope.paint (g);

            juce::Graphics scaled (image);
            scaled.addTransform (juce::AffineTransform::scale (1.5f));
            panel.paint (scaled);
        });
    }

    SUCCEED();
}

TEST_F (ContentPaintTest, AFrozenMotionClockHoldsThePictureAndAnotherTimeMovesIt)
{
    setBusySound (processor());
    playProgramme (processor(), 0, 40, true);
    showOnDesktop();

    forEveryView ([&] (const char* view)
    {
        SCOPED_TRACE (view);
        editor().freezeMotionTime (2.5);
        // The newly shown controls settle (the pointer's hover reaches them from the message loop).
        EXPECT_TRUE (runPostedMessages());
        const auto first = renderPanel (1.0f);

        // Timer ticks pass; a frozen clock neither refreshes nor repaints.
        EXPECT_TRUE (waitForEditorTimerTicks (2));
        EXPECT_TRUE (samePixels (first, renderPanel (1.0f)));

        editor().freezeMotionTime (4.0);
        EXPECT_FALSE (samePixels (first, renderPanel (1.0f)));
    });
}

TEST_F (ContentPaintTest, CachedLayersDifferFromPaintedOnesByAtMostTwoLevels)
{
    setBusySound (processor());
    playProgramme (processor(), 0, 40, true);
    editor().freezeMotionTime (7.3); // the halos slid well away from their resting places

    struct Case { float palette, character, bypass, warmth; bool advanced; };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 62.0f, false }, { 1.0f, 1.0f, 0.0f, 100.0f, false },
        { 2.0f, 2.0f, 0.0f, 20.0f, true },  { 0.0f, 1.0f, 1.0f, 80.0f, false },
    };

    // One set of images throughout: a change of palette, warmth, character, bypass or scale must
    // make them again.
    PanelImageCache images;

    for (const auto& c : cases)
    {
        auto input = panelPaintInputOf (content());
        input.rawPalette = c.palette;
        input.rawCharacter = c.character;
        input.rawBypass = c.bypass;
        input.warmthKnob = c.warmth;
        input.advancedView = c.advanced;
        input.selectedGroup = codeOf (ModuleGroup::Comp);

        for (float scale : { 0.65f, 0.85f, 1.5f })
        {
            SCOPED_TRACE ("palette " + juce::String (c.palette) + " warmth " + juce::String (c.warmth) + " scale " + juce::String (scale));
            EXPECT_LE (largestChannelDifference (paintLayers (input, scale, nullptr), paintLayers (input, scale, &images)), 2);
        }

        // At another motion time the third halo has slid; the same images still match.
        input.motionTime += 1.0;
        EXPECT_LE (largestChannelDifference (paintLayers (input, 1.5f, nullptr), paintLayers (input, 1.5f, &images)), 2);
    }
}

TEST_F (ContentPaintTest, WarmthKnobFromItsImageMatchesTheKnobPaintedInPlace)
{
    auto& look = content().look;
    auto& knob = content().warmthSlider;

    // The knob paints where the window puts it: whole and fractional device pixels alike.
    struct Case { int width; double warmth; int palette; };
    const Case cases[] = { { 676, 0.0, 0 }, { 884, 37.3, 1 }, { 1040, 62.0, 2 }, { 1213, 100.0, 0 }, { 1560, 81.5, 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("width " + juce::String (c.width) + " warmth " + juce::String (c.warmth));
        editor().setSize (c.width, juce::roundToInt (c.width * 760.0 / 1040.0));
        knob.setValue (c.warmth, juce::sendNotificationSync);
        look.selectedPalette = c.palette;

        look.knobBase.setEnabled (false);
        const auto knobInPlace = knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f);
        const auto windowInPlace = editor().createComponentSnapshot (editor().getLocalBounds());

        look.knobBase.setEnabled (true);
        for (int frame = 0; frame < 2; ++frame) // made, then reused
        {
            // On its own the knob from the image is the knob painted in place: same shapes, same
            // sub-pixel position.
            EXPECT_LE (largestChannelDifference (knobInPlace, knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f)), 1);

            // Over the panel only the shadow's rounding differs: blended in place, each of its
            // sixteen rings rounds the pixel beneath down; from the image the rings are summed
            // first and round once. So the image's shadow is a few levels lighter where the
            // rings pile up, darker by no more than the usual two levels, the same on average.
            const auto difference = channelDifference (windowInPlace, editor().createComponentSnapshot (editor().getLocalBounds()));
            EXPECT_LE (difference.largestDarker, 2);
            EXPECT_LE (difference.largestLighter, 8);
            EXPECT_LT (difference.mean, 0.1);
        }
    }
}
