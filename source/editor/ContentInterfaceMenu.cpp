#include "PluginEditor.h"

#include <iterator>

using Content = OxilAudioProcessorEditor::Content;

namespace
{
constexpr float interfaceSizeChoices[] = { 0.65f, 0.75f, 0.85f, 1.0f, 1.15f, 1.3f, 1.5f };
constexpr float textSizeChoices[] = { 0.9f, 1.0f, 1.15f, 1.3f, 1.5f };
constexpr int sizeFirstId = 100;
constexpr int textFirstId = 200;
constexpr int reverseLinkId = 300;
constexpr int resetId = 400;
} // namespace

void Content::showInterfaceMenu()
{
}

void Content::handleInterfaceMenuResult (juce::Component::SafePointer<Content> panel, int result)
{
    if (panel == nullptr)
        return;

    auto settings = panel->processor.getUiSettings();
    constexpr int sizeCount = (int) std::size (interfaceSizeChoices);
    constexpr int textCount = (int) std::size (textSizeChoices);

    if (result >= sizeFirstId && result < sizeFirstId + sizeCount)
        settings.uiSize = interfaceSizeChoices[result - sizeFirstId];
    else if (result >= textFirstId && result < textFirstId + textCount)
        settings.uiText = textSizeChoices[result - textFirstId];
    else if (result == reverseLinkId)
        settings.uiReverseLink = ! settings.uiReverseLink;
    else if (result == resetId)
        settings = OxilAudioProcessor::UiSettings {};
    else
        return;

    if (panel->onUiSettingsChange)
        panel->onUiSettingsChange (settings);
}
