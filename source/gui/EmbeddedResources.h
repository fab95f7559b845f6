#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// One embedded file: its resource name (file name with '.' replaced by '_'), its file name and bytes.
struct EmbeddedFile
{
    const char* resourceName = nullptr;
    const char* fileName = nullptr;
    const char* data = nullptr;
    int size = 0;
};

// The embedded files in table order. Files whose bytes are missing are listed with null data.
std::vector<EmbeddedFile> getEmbeddedFiles();

// Bytes of the embedded file with this file name (exact, case-sensitive), or null with size 0.
const char* findEmbeddedFile(const juce::String& fileName, int& size);
