/*
 * Steps to the previous or next preset, wrapping at both ends, through the user files while a user
 * preset is active and files exist, otherwise through the factory list.
 */
#include "PresetStepping.h"

#include "PluginProcessor.h"

namespace
{
    int wrapped (int index, int step, int count)
    {
        // C++ % keeps the sign of the dividend, so the extra + count is needed: index 0, step -1,
        // count 5 gives (-1 % 5 + 5) % 5 = 4.
        return ((index + step) % count + count) % count;
    }

    // The active preset's own file in the list; 0 when it is not there (it was
    // moved or renamed on disk).
    int activeFileIndex (const juce::Array<juce::File>& files, const juce::File& activeFile)
    {
        return juce::jmax (0, files.indexOf (activeFile));
    }
}

void loadNeighbourPreset (OxilAudioProcessor& processor, int step)
{
    // The transaction starts before the load, so the preset change forms its own undo step.
    processor.undoManager.beginNewTransaction();

    if (processor.userPresetActive)
    {
        // The list is read fresh from disk; when it is empty, control falls through to the factory
        // presets.
        const auto files = OxilAudioProcessor::getUserPresetFiles();

        if (! files.isEmpty())
        {
            const auto current = activeFileIndex (files, processor.getActiveUserPresetFile());
            processor.loadUserPreset (files.getReference (wrapped (current, step, files.size())));
            return;
        }
    }

    const auto count = OxilAudioProcessor::getFactoryPresetNames().size();

    if (count > 0)
        processor.loadFactoryPreset (wrapped (processor.currentFactoryPreset.load(), step, count));
}
