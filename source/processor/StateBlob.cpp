/*
 * Frames the state's XML for the host and unframes it again. write streams the magic, a
 * placeholder length, the single-line text and a zero byte. It then patches the real length in
 * place. read checks the size bounds, magic and length before handing the text to parseSafeXml.
 */
#include "processor/StateBlob.h"

#include "processor/XmlScreening.h"

namespace StateBlob
{
void write(const juce::XmlElement& xml, juce::MemoryBlock& destData)
{
    {
        juce::MemoryOutputStream out(destData, false);
        out.writeInt(static_cast<int>(magic));
        out.writeInt(0);
        xml.writeTo(out, juce::XmlElement::TextFormat().singleLine());
        out.writeByte(0);
    } // the stream trims destData to what was written when it goes

    // The header is 8 bytes and the trailing zero 1, so 20 bytes of text give a 29-byte blob with
    // a length of 20.
    const auto textLength = static_cast<juce::uint32>(destData.getSize() - minBlobBytes);
    const auto littleEndianLength = juce::ByteOrder::swapIfBigEndian(textLength);
    // The length is written at offset 4, over the placeholder zero.
    destData.copyFrom(&littleEndianLength, 4, sizeof(littleEndianLength));
}

std::unique_ptr<juce::XmlElement> read(const void* data, int sizeInBytes)
{
    if (data == nullptr)
        return nullptr;

    const int size = juce::jmax(sizeInBytes, 0);
    if (size < minBlobBytes || size > maxBlobBytes)
        return nullptr;

    const auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != magic)
        return nullptr;

    // A length at or above 2^31 turns negative here and is refused with zero.
    const auto declaredLength = static_cast<juce::int32>(juce::ByteOrder::littleEndianInt(bytes + 4));
    if (declaredLength <= 0)
        return nullptr;

    // With size 29 and a length of 20, exactly 20 bytes are parsed and the trailing zero is left
    // out.
    const auto textLength = static_cast<size_t>(juce::jmin(declaredLength, size - headerBytes));
    return parseSafeXml(bytes + headerBytes, textLength);
}
} // namespace StateBlob
