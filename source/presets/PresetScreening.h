#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Screens the text of a user preset file before it is parsed. A file may hold plain XML text or the
// plug-in's state frame ("VC2!", a 32-bit little-endian length, the XML text). Returns the XML text to
// parse, or nothing when the content is malformed or unsafe to parse.
std::optional<juce::String> getScreenedPresetText(const juce::String& content);
