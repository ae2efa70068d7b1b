#include "PluginEditor.h"

using Content = OxilAudioProcessorEditor::Content;

namespace
{
constexpr float varyAmount = 0.12f;
}

void Content::stepPreset (int step)
{
    processor.undoManager.beginNewTransaction();

    if (processor.userPresetActive)
    {
        const auto files = OxilAudioProcessor::getUserPresetFiles();
        const int n = files.size();

        if (n > 0)
        {
            int current = 0;
            const auto name = processor.getCurrentPresetName();

            for (int i = 0; i < n; ++i)
                if (files[i].getFileNameWithoutExtension() == name)
                    current = i;

            processor.loadUserPreset (files[(n + current + step) % n]);
            refresh();
            repaint();
            return;
        }
    }

    const int count = OxilAudioProcessor::getFactoryPresetNames().size();

    if (count > 0)
        processor.loadFactoryPreset ((count + processor.currentFactoryPreset.load() + step) % count);

    refresh();
    repaint();
}

void Content::showPresets()
{
}

void Content::handlePresetMenuResult (juce::Component::SafePointer<Content> panel, int result,
                                      const juce::Array<juce::File>& userFilesAtOpening)
{
    if (panel == nullptr || result <= 0)
        return;

    auto& processor = panel->processor;
    const int factoryCount = OxilAudioProcessor::getFactoryPresetNames().size();

    if (result <= factoryCount)
        processor.loadFactoryPreset (result - 1);
    else if (result >= 1000 && result < 1000 + userFilesAtOpening.size())
        processor.loadUserPreset (userFilesAtOpening[result - 1000]);
    else if (result == 2001)
        processor.saveUserPreset (processor.getCurrentPresetName());
    else if (result == 2002)
    {
        panel->askPresetName();
        return;
    }
    else if (result == 2003)
        processor.deleteUserPreset (OxilAudioProcessor::getUserPresetFolder()
                                        .getChildFile (processor.getCurrentPresetName() + ".oxilpreset"));
    else if (result == 2004)
    {
        const auto folder = OxilAudioProcessor::getUserPresetFolder();
        folder.createDirectory();
        folder.startAsProcess();
    }

    panel->refresh();
    panel->repaint();
}

void Content::askPresetName()
{
}

void Content::handlePresetNameResult (juce::Component::SafePointer<Content> panel, int result,
                                      juce::AlertWindow& window)
{
    const auto name = window.getTextEditorContents ("name");

    if (panel == nullptr || result != 1 || name.trim().isEmpty())
        return;

    panel->processor.saveUserPreset (name);
    panel->refresh();
    panel->repaint();
}

void Content::selectCompareSlot (int slot)
{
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
    processor.vary (varyAmount, (juce::uint32) juce::Random::getSystemRandom().nextInt());
    refresh();
    repaint();
}
