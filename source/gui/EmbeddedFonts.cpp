#include "gui/EmbeddedFonts.h"

namespace
{
bool hasFontExtension(const juce::String& fileName)
{
    return fileName.endsWithIgnoreCase(".otf") || fileName.endsWithIgnoreCase(".ttf");
}

// JUCE hands any bytes to FreeType without checking them and never reports a failure on Linux, so
// only data that starts like an OpenType or TrueType font is turned into a typeface.
bool looksLikeFontData(const char* data, int size)
{
    if (data == nullptr || size < 12)
        return false;
    const auto tag = juce::ByteOrder::bigEndianInt(data);
    return tag == 0x00010000u || tag == juce::ByteOrder::bigEndianInt("OTTO") ||
           tag == juce::ByteOrder::bigEndianInt("true");
}

juce::Typeface::Ptr createTypeface(const EmbeddedFile& file)
{
    if (!looksLikeFontData(file.data, file.size))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(file.data, (size_t)file.size);
}
} // namespace

EmbeddedTypefaces scanEmbeddedTypefaces(const std::vector<EmbeddedFile>& files)
{
    EmbeddedTypefaces faces;
    for (const auto& file : files)
    {
        const juce::String fileName(file.fileName);
        if (!hasFontExtension(fileName) || file.data == nullptr)
            continue;

        auto& slot = fileName.containsIgnoreCase("bold") ? faces.bold : faces.regular;
        slot = createTypeface(file);
    }

    if (faces.bold == nullptr)
        faces.bold = faces.regular;
    if (faces.regular == nullptr)
        faces.regular = faces.bold;
    return faces;
}

juce::Typeface::Ptr getEmbeddedTypeface(bool bold)
{
    static const EmbeddedTypefaces faces = scanEmbeddedTypefaces(getEmbeddedFiles());
    return bold ? faces.bold : faces.regular;
}

juce::Font getEmbeddedFont(float height, bool bold)
{
    return makeFontForFace(getEmbeddedTypeface(bold), height, bold);
}

juce::Font makeFontForFace(juce::Typeface::Ptr face, float height, bool bold)
{
    // The face itself is bold or regular, so no style flags are added to it.
    if (face != nullptr)
        return juce::Font(face).withHeight(height);
    return juce::Font(juce::Font::getDefaultSansSerifFontName(), height,
                      bold ? juce::Font::bold : juce::Font::plain);
}
