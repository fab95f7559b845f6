#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The binary frame around the plug-in state's XML text: the magic "VC2!", the text length as a
// little-endian 32-bit integer (blob size minus 9), the UTF-8 text on one line and a zero byte.
namespace StateBlob
{
constexpr juce::uint32 magic = 0x21324356; // "VC2!" read little-endian
constexpr int headerBytes = 8;
constexpr int minBlobBytes = 9;
constexpr int maxBlobBytes = 1048576;

// Replaces destData's content with the framed text of xml.
void write(const juce::XmlElement& xml, juce::MemoryBlock& destData);

// Unframes, screens and parses a blob; null for anything refused. A length field larger than the
// data is cut to the data. The tag name of the result is not checked here.
std::unique_ptr<juce::XmlElement> read(const void* data, int sizeInBytes);
} // namespace StateBlob
