// Temporary definitions so the plug-in links while the preset, compare, Vary
// and host-state operations are being written. Each one is removed as its real
// definition lands; this file goes away when it is empty.

#include "PluginProcessor.h"


void OxilAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void OxilAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (parameters.state.getType()))
            parameters.replaceState (juce::ValueTree::fromXml (*xml));
}


juce::ValueTree OxilAudioProcessor::createSoundTree() const { return {}; }
void OxilAudioProcessor::applySoundTree (const juce::ValueTree&) {}
juce::File OxilAudioProcessor::getUserPresetFolder() { return {}; }
juce::Array<juce::File> OxilAudioProcessor::getUserPresetFiles() { return {}; }
bool OxilAudioProcessor::saveUserPreset (const juce::String&) { return false; }
bool OxilAudioProcessor::loadUserPreset (const juce::File&) { return false; }
bool OxilAudioProcessor::deleteUserPreset (const juce::File&) { return false; }

void OxilAudioProcessor::toggleCompareSlot() {}
void OxilAudioProcessor::copyCompareSlot() {}
void OxilAudioProcessor::vary (float, juce::uint32) {}
void OxilAudioProcessor::varyParameter (juce::RangedAudioParameter&, float, float, juce::Random&) {}
