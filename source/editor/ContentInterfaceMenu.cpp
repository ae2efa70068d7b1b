/*
 * Opens the interface settings menu under the gear button and applies the choice. The result comes
 * back asynchronously to a static handler through a SafePointer, so a panel that has closed
 * meanwhile is skipped. A chosen setting is handed to onUiSettingsChange.
 */
#include "PluginEditor.h"

#include "InterfaceMenu.h"

using Content = OxilAudioProcessorEditor::Content;

namespace
{
constexpr int interfaceMenuMinimumWidth = 250;
}

void Content::showInterfaceMenu()
{
    auto menu = buildInterfaceMenu (processor.getUiSettings());
    // The menu is drawn with the panel's look.
    menu.setLookAndFeel (&look);

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&interfaceButton)
                                                  .withMinimumWidth (interfaceMenuMinimumWidth),
                        [panel = juce::Component::SafePointer<Content> (this)] (int result)
                        {
                            handleInterfaceMenuResult (panel, result);
                        });
}

void Content::handleInterfaceMenuResult (juce::Component::SafePointer<Content> panel, int result)
{
    // The SafePointer becomes null if the panel was deleted while the menu was open.
    if (panel == nullptr)
        return;

    // Read now, not when the menu opened: a window size saved meanwhile stays.
    const auto settings = applyInterfaceMenuChoice (panel->processor.getUiSettings(), result);

    // When the choice yields no settings, or no callback is set, nothing changes.
    if (settings.has_value() && panel->onUiSettingsChange)
        panel->onUiSettingsChange (*settings);
}
