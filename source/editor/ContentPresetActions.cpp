/*
 * Handles the preset and A/B compare actions. Each change is followed by refresh, and usually by
 * repaint, so the preset name, slots and undo buttons follow the new state. The preset menu and
 * the name dialog run asynchronously. Their results go to static handlers through a SafePointer,
 * so a deleted panel is ignored. The preset menu snapshot is taken at opening and moved into the
 * callback, so a choice is read against the list the user saw.
 */
#include "PluginEditor.h"

#include "PresetMenu.h"
#include "PresetNameDialog.h"
#include "PresetStepping.h"

using Content = OxilAudioProcessorEditor::Content;

namespace
{
// The amount of variation passed to processor.vary on each VARY press.
constexpr float varyAmount = 0.12f;
constexpr int presetMenuMinimumWidth = 230;
}

void Content::stepPreset (int step)
{
    loadNeighbourPreset (processor, step);
    refresh();
    repaint();
}

void Content::showPresets()
{
    // Taken now and kept, because presets may change before the user picks an item.
    auto menuAtOpening = PresetMenuSnapshot::capture (processor);
    auto menu = buildPresetMenu (menuAtOpening);
    menu.setLookAndFeel (&look);

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetButton)
                                                  .withMinimumWidth (presetMenuMinimumWidth),
                        [panel = juce::Component::SafePointer<Content> (this),
                         menuAtOpening = std::move (menuAtOpening)] (int result)
                        {
                            handlePresetMenuResult (panel, result, menuAtOpening);
                        });
}

void Content::handlePresetMenuResult (juce::Component::SafePointer<Content> panel, int result,
                                      const PresetMenuSnapshot& menuAtOpening)
{
    if (panel == nullptr)
        return;

    // Only askName and refresh lead to more work on the panel. nothing returns at once.
    switch (applyPresetMenuChoice (panel->processor, menuAtOpening, result, panel->openPresetFolder))
    {
        case PresetMenuFollowUp::nothing:
            return;

        case PresetMenuFollowUp::askName:
            panel->askPresetName();
            return;

        case PresetMenuFollowUp::refresh:
            panel->refresh();
            panel->repaint();
            return;
    }
}

void Content::askPresetName()
{
    presetNameDialog.show (*this, initialPresetName (processor),
                           [panel = juce::Component::SafePointer<Content> (this)] (int result, const juce::String& typedName)
                           {
                               handlePresetNameResult (panel, result, typedName);
                           });
}

void Content::handlePresetNameResult (juce::Component::SafePointer<Content> panel, int result,
                                      const juce::String& typedName)
{
    if (panel == nullptr || ! savePresetFromDialog (panel->processor, result, typedName))
        return;

    panel->refresh();
    panel->repaint();
}

void Content::selectCompareSlot (int slot)
{
    // A click on the slot that is already active switches nothing.
    if (processor.abActive != slot)
        processor.toggleCompareSlot();

    refresh();
    repaint();
}

void Content::copyCompareSlot()
{
    processor.copyCompareSlot();
    refresh();
}

void Content::varySound()
{
    // A new seed on each press gives a different variation every time. A negative int wraps when
    // cast to uint32.
    processor.vary (varyAmount, (juce::uint32) juce::Random::getSystemRandom().nextInt());
    refresh();
    repaint();
}
