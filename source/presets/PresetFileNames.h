#pragma once

#include <juce_core/juce_core.h>

// The extension of every user preset file.
extern const char* const presetFileExtension;

// Longest preset file base name in UTF-8 bytes. File systems cap a name at 255 bytes; the rest is kept
// for the extension and for the hidden temporary file that a save writes first
// ("." + base + "_temp" + up to 8 hex digits + extension).
constexpr int maxPresetBaseNameBytes = 200;

// The file base name under which a preset name is stored: trimmed, stripped of characters that are not
// legal in a file name (separators and control characters among them), cut to the byte cap at a
// character boundary. Empty when nothing storable is left or the name is reserved by a file system.
juce::String makePresetFileBaseName(const juce::String& presetName);

// True for names that Windows reserves for devices ("CON", "nul.txt", "COM1"...), which cannot be files.
bool isReservedFileBaseName(const juce::String& baseName);

// The file "<baseName>.velloxpreset" directly inside folder, taking baseName literally (no trimming or
// legalising, so a listed entry maps back to its own file). Empty when folder is empty or the result
// would not be a direct child of folder under exactly that name.
juce::File getPresetFileInFolder(const juce::File& folder, const juce::String& baseName);
