/*
 * Reaches the plug-in's own bytes inside the state a host keeps for an instance, and builds
 * replacement bytes. The host state is binary XML whose IComponent child holds the component
 * stream as base64 text. That stream starts with the plug-in's blob: an 8-byte header, then the
 * XML text and a closing zero. A test reads the stream, cuts out or rebuilds the blob, and
 * restores it through the same base64 wrapping.
 */
#include "ComponentState.h"

#include <cstring>

namespace
{
    constexpr juce::uint32 binaryXmlMagic = 0x21324356;
}

juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);

    juce::MemoryBlock stream;

    // A host state that is not binary XML, or has no IComponent child, gives an empty stream.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            stream.fromBase64Encoding (component->getAllSubText());

    return stream;
}

void setComponentState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& componentState)
{
    // The same shape componentStateOf reads back: base64 text in an IComponent child.
    juce::XmlElement hostState ("VST3PluginState");
    hostState.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (hostState, block);
    instance.setStateInformation (block.getData(), (int) block.getSize());
}

juce::MemoryBlock stateBlobOf (const juce::MemoryBlock& componentState)
{
    if (componentState.getSize() < 8)
        return {};

    juce::uint32 length = 0;
    // memcpy reads the length field without an aligned load, in the machine's own byte order.
    std::memcpy (&length, static_cast<const char*> (componentState.getData()) + 4, 4);
    // Header 8, text, closing zero: a length of 100 gives 109 bytes, clipped to the stream so a
    // damaged length never reads past it.
    const auto size = juce::jmin ((std::size_t) length + 9, componentState.getSize());
    return { componentState.getData(), size };
}

std::unique_ptr<juce::XmlElement> stateXmlOf (juce::AudioPluginInstance& instance)
{
    const auto blob = stateBlobOf (componentStateOf (instance));
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

juce::MemoryBlock stateTextOf (const juce::MemoryBlock& stateBlob)
{
    if (stateBlob.getSize() <= 8)
        return {};

    const auto* text = static_cast<const char*> (stateBlob.getData()) + 8;
    // strnlen stops at the first zero or at the blob's end, so text without its zero still ends
    // inside the blob.
    return { text, ::strnlen (text, stateBlob.getSize() - 8) };
}

juce::MemoryBlock stateBlobWrapping (const void* text, std::size_t numBytes)
{
    // The length excludes the zero appended below.
    const juce::uint32 header[2] = { binaryXmlMagic, (juce::uint32) numBytes };
    juce::MemoryBlock block (header, sizeof (header));
    block.append (text, numBytes);
    block.append ("", 1);
    return block;
}

juce::MemoryBlock stateBlobWrapping (const juce::String& text)
{
    // The UTF-8 byte count, not the character count, goes into the length field.
    return stateBlobWrapping (text.toRawUTF8(), text.getNumBytesAsUTF8());
}
