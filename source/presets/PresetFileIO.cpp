/*
 * Lists, reads and writes preset files through both JUCE and std::filesystem. Listing keeps only
 * regular files with a non-empty stem. Reading goes through readRegularFileBytes, which on POSIX
 * checks the opened descriptor and elsewhere checks the path first, and caps the bytes at
 * maxBytes. Writing fills a hidden temporary file and renames it over the target with
 * movePresetFile.
 */
#include "presets/PresetFileIO.h"

#include "presets/PresetFileNames.h"

#include <filesystem>

#if !JUCE_WINDOWS
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
std::filesystem::path toPath(const juce::File& file)
{
    // u8path reads the name as UTF-8, so non-ASCII folder and preset names reach the file system
    // unchanged.
    return std::filesystem::u8path(file.getFullPathName().toStdString());
}

#if !JUCE_WINDOWS
// Opens without blocking (a FIFO would otherwise wait for a writer) and checks the opened object, so
// that a file swapped for something else after listing is never read.
juce::MemoryBlock readRegularFileBytes(const juce::File& file, size_t maxBytes)
{
    juce::MemoryBlock bytes;
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return bytes;

    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    {
        // The first buffer holds the reported size plus one byte, so a file that has not grown
        // ends with a read of zero bytes. Example: a 500-byte file gets 501 bytes; the first read
        // returns 500, the second returns 0, and the block shrinks to 500. A negative size counts
        // as 0.
        bytes.setSize(juce::jmin(maxBytes, static_cast<size_t>(juce::jmax<off_t>(info.st_size, 0)) + 1));
        size_t total = 0;
        while (total < maxBytes)
        {
            if (total == bytes.getSize())
                bytes.setSize(juce::jmin(maxBytes, total * 2 + 4096));
            const auto got = ::read(fd, static_cast<char*>(bytes.getData()) + total, bytes.getSize() - total);
            if (got <= 0)
                break;
            total += static_cast<size_t>(got);
        }
        bytes.setSize(total);
    }
    ::close(fd);
    return bytes;
}
#else
juce::MemoryBlock readRegularFileBytes(const juce::File& file, size_t maxBytes)
{
    juce::MemoryBlock bytes;
    if (!isRegularPresetFile(file))
        return bytes;
    juce::FileInputStream in(file);
    if (in.openedOk())
        in.readIntoMemoryBlock(bytes, static_cast<juce::pointer_sized_int>(maxBytes));
    return bytes;
}
#endif
} // namespace

bool isRegularPresetFile(const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file(toPath(file), error);
}

juce::Array<juce::File> findPresetFiles(const juce::File& folder)
{
    juce::Array<juce::File> files;
    if (folder == juce::File() || !folder.isDirectory())
        return files;

    const auto wildcard = juce::String("*") + presetFileExtension;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, wildcard, juce::File::findFiles))
    {
        const auto file = entry.getFile();
        // A file named only ".velloxpreset" has an empty stem and is skipped; the regular-file
        // check follows links, so a link to a regular file is kept.
        if (file.getFileNameWithoutExtension().isNotEmpty() && isRegularPresetFile(file))
            files.add(file);
    }
    return files;
}

juce::String readPresetFileText(const juce::File& file, size_t maxBytes)
{
    const auto bytes = readRegularFileBytes(file, maxBytes);
    return juce::String::createStringFromData(bytes.getData(), static_cast<int>(bytes.getSize()));
}

bool writePresetFileText(const juce::File& target, const juce::String& text)
{
    juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out(temporary.getFile(), 16384);
        if (!out.openedOk())
            return false;
        if (!out.writeText(text, false, false, "\r\n"))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // The temporary file is deleted by its owner whether or not it was moved.
    return movePresetFile(temporary.getFile(), target);
}

bool movePresetFile(const juce::File& source, const juce::File& target)
{
    if (!isRegularPresetFile(source) || target.isDirectory())
        return false;
    std::error_code error;
    // rename replaces an existing target file; its errors come back through error, so nothing
    // throws.
    std::filesystem::rename(toPath(source), toPath(target), error);
    return !error;
}
