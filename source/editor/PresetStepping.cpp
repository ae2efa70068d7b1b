#include "PresetStepping.h"

#include "PluginProcessor.h"

namespace
{
    int wrapped (int index, int step, int count)
    {
        return ((index + step) % count + count) % count;
    }

    // The last file whose name is the active preset's; 0 when none is (its
    // file was moved or renamed on disk).
    int activeFileIndex (const juce::Array<juce::File>& files, const juce::String& name)
    {
        for (int i = files.size(); --i >= 0;)
            if (files.getReference (i).getFileNameWithoutExtension() == name)
                return i;

        return 0;
    }
}

void loadNeighbourPreset (OxilAudioProcessor& processor, int step)
{
    processor.undoManager.beginNewTransaction();

    if (processor.userPresetActive)
    {
        const auto files = OxilAudioProcessor::getUserPresetFiles();

        if (! files.isEmpty())
        {
            const auto current = activeFileIndex (files, processor.getCurrentPresetName());
            processor.loadUserPreset (files.getReference (wrapped (current, step, files.size())));
            return;
        }
    }

    const auto count = OxilAudioProcessor::getFactoryPresetNames().size();

    if (count > 0)
        processor.loadFactoryPreset (wrapped (processor.currentFactoryPreset.load(), step, count));
}
