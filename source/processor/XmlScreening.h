#pragma once

#include <cstddef>

// Screens XML text before it reaches the parser: one forward pass over the bytes, no allocation.
// Refuses texts over 1 MiB, more than 64 open elements, more than 65,536 start tags, more than 256
// attributes in one tag or 65,536 bytes in one attribute value, document type declarations,
// processing instructions after the first element and anything that ends inside markup.
// The bytes need not end with a zero; nothing past numBytes is read.
bool isSafeXml(const char* text, size_t numBytes);
