/*
 * Lists the generated BinaryData resource table as EmbeddedFile records, and looks up one resource
 * by its original file name. Both functions walk the table in index order and keep no state of
 * their own.
 */
#include "gui/EmbeddedResources.h"

#include <BinaryData.h>

std::vector<EmbeddedFile> getEmbeddedFiles()
{
    std::vector<EmbeddedFile> files;
    files.reserve((size_t)BinaryData::namedResourceListSize);

    for (int index = 0; index < BinaryData::namedResourceListSize; ++index)
    {
        EmbeddedFile file;
        file.resourceName = BinaryData::namedResourceList[index];
        file.fileName = BinaryData::getNamedResourceOriginalFilename(file.resourceName);
        file.data = BinaryData::getNamedResource(file.resourceName, file.size);
        files.push_back(file);
    }
    return files;
}

const char* findEmbeddedFile(const juce::String& fileName, int& size)
{
    // Size is cleared first so that every path returning null also leaves size at 0.
    size = 0;
    for (int index = 0; index < BinaryData::namedResourceListSize; ++index)
    {
        const auto* resourceName = BinaryData::namedResourceList[index];
        const auto* originalName = BinaryData::getNamedResourceOriginalFilename(resourceName);
        if (originalName != nullptr && fileName == originalName)
        {
            const auto* data = BinaryData::getNamedResource(resourceName, size);
            // A resource found by name can still return null bytes. Size is zeroed here so that
            // null data always comes with size 0.
            if (data == nullptr)
                size = 0;
            return data;
        }
    }
    return nullptr;
}
