/*
 * Turns preset names into storable file base names and maps base names back to files in the preset
 * folder. makePresetFileBaseName trims, drops control characters, legalises, caps UTF-8 bytes and
 * refuses Windows device names. getPresetFileInFolder joins a base name as given and refuses it
 * unless it comes back as a direct child under the same name.
 */
#include "presets/PresetFileNames.h"

const char* const presetFileExtension = ".velloxpreset";

namespace
{
juce::String removeControlCharacters(const juce::String& text)
{
    juce::String result;
    result.preallocateBytes(text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // Keeps code points from 0x20 upward except 0x7f, so tabs and line breaks vanish rather
        // than becoming other characters.
        if (c >= 0x20 && c != 0x7f)
            result += juce::String::charToString(c);
    }
    return result;
}

juce::String truncateToUtf8Bytes(const juce::String& text, int maxBytes)
{
    if (static_cast<int>(text.getNumBytesAsUTF8()) <= maxBytes)
        return text;
    juce::String result;
    int bytes = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const auto charBytes = static_cast<int>(juce::CharPointer_UTF8::getBytesRequiredFor(c));
        // Stops at the first character that would pass the cap, never splitting one. Example: with
        // a cap of 200 and 199 bytes kept, a two-byte character ends the result at 199 bytes.
        if (bytes + charBytes > maxBytes)
            break;
        bytes += charBytes;
        result += juce::String::charToString(c);
    }
    return result;
}
} // namespace

bool isReservedFileBaseName(const juce::String& baseName)
{
    static const juce::StringArray devices{"CON",  "PRN",  "AUX",  "NUL",  "COM0", "COM1", "COM2", "COM3",
                                           "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "LPT0", "LPT1",
                                           "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    // Windows ignores everything from the first dot and trailing spaces when it matches device names.
    const auto stem = baseName.upToFirstOccurrenceOf(".", false, false).trimEnd();
    // Compared ignoring case, so "nul.txt" and "Com1 " both match.
    return devices.contains(stem, true);
}

juce::String makePresetFileBaseName(const juce::String& presetName)
{
    auto name = juce::File::createLegalFileName(removeControlCharacters(presetName.trim()));
    // Trimmed again because the cut can leave a trailing space.
    name = truncateToUtf8Bytes(name, maxPresetBaseNameBytes).trim();
    if (name.isEmpty() || isReservedFileBaseName(name))
        return {};
    return name;
}

juce::File getPresetFileInFolder(const juce::File& folder, const juce::String& baseName)
{
    if (folder == juce::File() || baseName.isEmpty() || baseName.containsAnyOf("/\\") ||
        baseName.containsChar(0))
        return {};

    const auto fileName = baseName + presetFileExtension;
    // Joined by hand: getChildFile would treat a leading "~" or ".." in the name as a path of its own.
    const auto file = juce::File(folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
    if (file.getParentDirectory() != folder || file.getFileName() != fileName)
        return {};
    return file;
}
