/*
 * Test helpers that reach the plug-in's own state blob inside the state a VST3 host saves. The
 * host state is binary XML whose IComponent child holds the blob in base64. The blob is framed as
 * the 4-byte tag "VC2!", a 32-bit length, UTF-8 XML text and a trailing zero byte. Callers read
 * the blob, edit its XML attributes, then wrap and load it again.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>

// The plug-in's own state blob inside a VST3 host's session, as JUCE's VST3 hosting stores it.
namespace
{
// The host wraps each VST3 object's state in its own XML; the component's chunk is the plug-in's blob.
inline juce::MemoryBlock componentStateOf(juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState, component;
    instance.getStateInformation(hostState);
    // Returns an empty block if the host state is not binary XML or has no IComponent child.
    if (auto head = juce::AudioProcessor::getXmlFromBinary(hostState.getData(),
                                                           static_cast<int>(hostState.getSize())))
        if (auto* chunk = head->getChildByName("IComponent"))
            component.fromBase64Encoding(chunk->getAllSubText());
    return component;
}

inline void setComponentState(juce::AudioPluginInstance& instance, const juce::MemoryBlock& component)
{
    juce::XmlElement head("VST3PluginState");
    head.createNewChildElement("IComponent")->addTextElement(component.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary(head, hostState);
    instance.setStateInformation(hostState.getData(), static_cast<int>(hostState.getSize()));
}

inline std::unique_ptr<juce::XmlElement> xmlOfBlob(const juce::MemoryBlock& blob)
{
    // 9 bytes is the smallest possible blob: 4 for the tag, 4 for the length and 1 for the
    // terminator.
    if (blob.getSize() < 9 || std::memcmp(blob.getData(), "VC2!", 4) != 0)
        return nullptr;
    // Skips the 8 header bytes and leaves out the final zero; the stored length is not read.
    return juce::parseXML(juce::String::fromUTF8(static_cast<const char*>(blob.getData()) + 8,
                                                 static_cast<int>(blob.getSize()) - 9));
}

inline juce::MemoryBlock blobOfText(const juce::String& text)
{
    juce::MemoryBlock blob;
    {
        // The false flag makes the stream write from the start of the block. The inner scope ends
        // the stream before the block is returned.
        juce::MemoryOutputStream out(blob, false);
        out.write("VC2!", 4);
        out.writeInt(static_cast<int>(text.getNumBytesAsUTF8()));
        out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte(0);
    }
    return blob;
}

inline juce::MemoryBlock blobOfXml(const juce::XmlElement& xml)
{
    // The XML is written as a single line of text.
    return blobOfText(xml.toString(juce::XmlElement::TextFormat().singleLine()));
}

} // namespace
