#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Largest number of bytes read from one preset file: one more than the screening accepts, so that an
// oversized file is still seen as oversized and refused.
constexpr size_t maxPresetFileReadBytes = 1048577;

// The regular files "*.velloxpreset" directly inside folder, hidden ones included, in the order the file
// system lists them. Directories, FIFOs, devices and links to them are left out: reading them could
// block or never end.
juce::Array<juce::File> findPresetFiles(const juce::File& folder);

// At most maxBytes of a regular file, decoded as text the way JUCE decodes files (UTF-8, or UTF-16 with
// a byte-order mark). Empty when the file is not a regular file or cannot be read. Never blocks on a
// FIFO or device that replaced the file since it was listed.
juce::String readPresetFileText(const juce::File& file, size_t maxBytes = maxPresetFileReadBytes);

// Writes text with CR LF line ends into a hidden temporary file next to target and then moves it over
// target in one step, so that a failed write never damages an existing preset. True on success.
bool writePresetFileText(const juce::File& target, const juce::String& text);

// Moves source onto target in one step, replacing an existing target file. On failure both files are
// as they were. True on success.
bool movePresetFile(const juce::File& source, const juce::File& target);

// True when file is a regular file (after following links).
bool isRegularPresetFile(const juce::File& file);
