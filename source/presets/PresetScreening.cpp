/*
 * Screens preset text before parsing. Text starting with "VC2!" is a frame whose next four bytes
 * give the text length; anything else is checked whole with isSafeXml.
 */
#include "presets/PresetScreening.h"

#include "processor/XmlScreening.h"

#include <cstdint>
#include <cstring>

namespace
{
constexpr size_t maxPresetTextBytes = 1048576;
constexpr size_t frameHeaderBytes = 8;

int32_t readLittleEndianInt32(const char* bytes)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[i]);
    int32_t result;
    // The bytes are assembled unsigned and then copied, so a high top bit becomes a negative value
    // instead of overflowing.
    std::memcpy(&result, &value, sizeof(result));
    return result;
}
} // namespace

std::optional<juce::String> getScreenedPresetText(const juce::String& content)
{
    const char* bytes = content.toRawUTF8();
    const size_t length = content.getNumBytesAsUTF8();

    if (length >= 4 && std::memcmp(bytes, "VC2!", 4) == 0)
    {
        if (length < frameHeaderBytes + 1 || length > maxPresetTextBytes)
            return std::nullopt;
        const int32_t declared = readLittleEndianInt32(bytes + 4);
        if (declared <= 0)
            return std::nullopt;
        // The declared length is cut to the bytes present. Example: 108 bytes with a declared 200
        // screen and return the 100 bytes after the header.
        const size_t textBytes = juce::jmin(static_cast<size_t>(declared), length - frameHeaderBytes);
        if (!isSafeXml(bytes + frameHeaderBytes, textBytes))
            return std::nullopt;
        return juce::String::fromUTF8(bytes + frameHeaderBytes, static_cast<int>(textBytes));
    }

    if (!isSafeXml(bytes, length))
        return std::nullopt;
    return content;
}
