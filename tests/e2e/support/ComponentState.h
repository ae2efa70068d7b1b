#pragma once

// The plug-in's own state as a host carries it. JUCE's VST3 host wraps the component's
// stream as base64 text in an "IComponent" element of its own XML; these reach that
// stream, so a test can hand the plug-in any bytes a damaged project file could hold.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>
#include <memory>

// The component's stream: the plug-in's state blob followed by JUCE's private data.
juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& instance);

// Restores these bytes as the component's stream, the way a host restores a project.
void setComponentState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& componentState);

// The plug-in's state blob at the start of a component stream: JUCE's binary XML
// wrapping (magic, text length, UTF-8 text with its closing zero).
juce::MemoryBlock stateBlobOf (const juce::MemoryBlock& componentState);

// The plug-in's state as XML, as it writes it now; null when there is none.
std::unique_ptr<juce::XmlElement> stateXmlOf (juce::AudioPluginInstance& instance);

// The XML text inside a state blob, without its closing zero.
juce::MemoryBlock stateTextOf (const juce::MemoryBlock& stateBlob);

// A state blob wrapping these bytes of text, with the length field JUCE writes (the
// text without its closing zero).
juce::MemoryBlock stateBlobWrapping (const void* text, std::size_t numBytes);
juce::MemoryBlock stateBlobWrapping (const juce::String& text);
