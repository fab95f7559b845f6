#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// Screens XML text before it reaches the parser: one forward pass over the bytes, no allocation.
// Refuses texts over 1 MiB, more than 64 open elements, more than 65,536 start tags, more than 256
// attributes in one tag or 65,536 bytes in one attribute value, document type declarations,
// processing instructions after the first element and anything that ends inside markup.
// The bytes need not end with a zero; nothing past numBytes is read.
bool isSafeXml(const char* text, size_t numBytes);

// Screens and parses XML text held in memory (a state blob's text, a preset file); null when the text
// is refused or yields no element. The text ends at its first zero byte, and only well-formed UTF-8
// reaches the parser.
std::unique_ptr<juce::XmlElement> parseSafeXml(const char* text, size_t numBytes);
