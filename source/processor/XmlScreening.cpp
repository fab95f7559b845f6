#include "processor/XmlScreening.h"

#include <cstring>

namespace
{
constexpr size_t maxTextBytes = 1048576;
constexpr int maxDepth = 64;
constexpr int maxElements = 65536;
constexpr int maxAttributesPerElement = 256;
constexpr size_t maxAttributeValueBytes = 65536;

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == ':' || c == '_';
}

bool isWhiteSpace(char c)
{
    return c == ' ' || (c >= 0x09 && c <= 0x0d);
}

// True when the literal starts at position i and lies wholly inside the text.
bool matchesAt(const char* text, size_t size, size_t i, const char* literal)
{
    const size_t length = std::strlen(literal);
    return i <= size && size - i >= length && std::memcmp(text + i, literal, length) == 0;
}

// Position just after the first occurrence of the terminator at or after i, or size + 1 when it is
// not wholly inside the text.
size_t findEndOf(const char* text, size_t size, size_t i, const char* terminator)
{
    for (; i < size; ++i)
        if (matchesAt(text, size, i, terminator))
            return i + std::strlen(terminator);
    return size + 1;
}

class Screener
{
public:
    Screener(const char* t, size_t n) : text(t), size(n) {}

    bool run()
    {
        size_t i = 0;
        while (i < size)
        {
            if (text[i] != '<')
            {
                ++i;
                continue;
            }
            if (!markupAt(i))
                return false;
        }
        return true;
    }

private:
    // Consumes the construct opened by the "<" at i; false when it is refused.
    bool markupAt(size_t& i)
    {
        if (i + 1 >= size)
            return false;
        const char c = text[i + 1];
        if (c == '!')
            return declarationAt(i);
        if (c == '?')
            return processingInstructionAt(i);
        if (c == '/')
            return endTagAt(i);
        return startTagAt(i);
    }

    bool declarationAt(size_t& i)
    {
        if (matchesAt(text, size, i + 2, "--"))
            i = findEndOf(text, size, i + 4, "-->");
        else if (matchesAt(text, size, i + 2, "[CDATA["))
            i = findEndOf(text, size, i + 9, "]]>");
        else
            return false; // document type declarations and anything else unknown
        return i <= size;
    }

    bool processingInstructionAt(size_t& i)
    {
        if (seenElement)
            return false;
        for (size_t j = i + 2; j < size; ++j)
        {
            const char c = text[j];
            if (c == '?')
            {
                if (j + 1 >= size)
                    return false;
                if (text[j + 1] == '>')
                {
                    i = j + 2;
                    return true;
                }
            }
            else if (c == '<' || c == '>')
            {
                return false;
            }
        }
        return false;
    }

    bool endTagAt(size_t& i)
    {
        size_t j = i + 2;
        while (j < size && isNameChar(text[j]))
            ++j;
        while (j < size && isWhiteSpace(text[j]))
            ++j;
        if (j >= size || text[j] != '>')
            return false;
        if (depth > 0)
            --depth;
        i = j + 1;
        return true;
    }

    bool startTagAt(size_t& i)
    {
        size_t j = i + 1;
        if (!isNameChar(text[j]))
            return false;
        while (j < size && isNameChar(text[j]))
            ++j;

        int attributes = 0;
        for (;;)
        {
            while (j < size && isWhiteSpace(text[j]))
                ++j;
            if (j >= size)
                return false;

            const char c = text[j];
            if (c == '>')
            {
                if (elements + 1 > maxElements || depth + 1 > maxDepth)
                    return false;
                ++elements;
                ++depth;
                seenElement = true;
                i = j + 1;
                return true;
            }
            if (c == '/')
            {
                if (j + 1 >= size || text[j + 1] != '>' || elements + 1 > maxElements)
                    return false;
                ++elements;
                seenElement = true;
                i = j + 2;
                return true;
            }
            if (!isNameChar(c) || attributes + 1 > maxAttributesPerElement)
                return false;
            ++attributes;
            if (!attributeAt(j))
                return false;
        }
    }

    bool attributeAt(size_t& j)
    {
        while (j < size && isNameChar(text[j]))
            ++j;
        while (j < size && isWhiteSpace(text[j]))
            ++j;
        if (j >= size || text[j] != '=')
            return false;
        ++j;
        while (j < size && isWhiteSpace(text[j]))
            ++j;
        if (j >= size || (text[j] != '"' && text[j] != '\''))
            return false;

        const char quote = text[j++];
        for (size_t valueBytes = 0; j < size; ++j, ++valueBytes)
        {
            const char c = text[j];
            if (c == quote)
            {
                ++j;
                return true;
            }
            if (c == '<' || c == '>' || valueBytes + 1 > maxAttributeValueBytes)
                return false;
        }
        return false;
    }

    const char* text;
    size_t size;
    int depth = 0;
    int elements = 0;
    bool seenElement = false;
};
} // namespace

bool isSafeXml(const char* text, size_t numBytes)
{
    if (numBytes == 0)
        return true;
    if (text == nullptr || numBytes > maxTextBytes)
        return false;
    return Screener(text, numBytes).run();
}

namespace
{
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Strict UTF-8: no overlong forms (an overlong "&" or "<" would slip past the byte checks here and
// still reach the parser as that character), no surrogates, nothing above U+10FFFF.
bool isWellFormedUtf8(const char* text, size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < size;)
    {
        const unsigned char lead = bytes[i];
        size_t extra = 0;
        unsigned char low = 0x80, high = 0xbf; // allowed range of the first continuation byte
        if (lead < 0x80)
            extra = 0;
        else if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return false;

        if (size - i - 1 < extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            const unsigned char next = bytes[i + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf))
                return false;
        }
        i += extra + 1;
    }
    return true;
}

// Length of the well-formed reference ("&amp;", "&#38;", "&#x26;") starting at the "&" at i, or 0.
size_t referenceLengthAt(const char* text, size_t size, size_t i)
{
    size_t j = i + 1;
    size_t digits = 0;
    if (j < size && text[j] == '#')
    {
        const bool hex = j + 1 < size && (text[j + 1] == 'x' || text[j + 1] == 'X');
        j += hex ? 2 : 1;
        for (; j < size && (hex ? isHexDigit(text[j]) : isDigit(text[j])); ++j)
            ++digits;
        if (digits == 0 || digits > (hex ? 8u : 12u))
            return 0;
    }
    else
    {
        for (; j < size && isNameChar(text[j]); ++j)
            ++digits;
        if (digits == 0)
            return 0;
    }
    return j < size && text[j] == ';' ? j + 1 - i : 0;
}

// The framework's parser takes the text of an unknown reference as markup and parses it from a
// string of its own, and steps over the byte after a malformed numeric one: every "&" outside
// comments, CDATA sections and processing instructions must begin a well-formed reference.
// The text has passed the screening, so every such construct is terminated.
bool hasOnlyWellFormedReferences(const char* text, size_t size)
{
    for (size_t i = 0; i < size; ++i)
    {
        if (text[i] == '&')
        {
            const size_t length = referenceLengthAt(text, size, i);
            if (length == 0)
                return false;
            i += length - 1;
        }
        else if (matchesAt(text, size, i, "<!--"))
            i = findEndOf(text, size, i + 4, "-->") - 1;
        else if (matchesAt(text, size, i, "<![CDATA["))
            i = findEndOf(text, size, i + 9, "]]>") - 1;
        else if (matchesAt(text, size, i, "<?"))
            i = findEndOf(text, size, i + 2, "?>") - 1;
    }
    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseSafeXml(const char* text, size_t numBytes)
{
    if (!isSafeXml(text, numBytes) || numBytes == 0)
        return nullptr;

    // A zero byte ends the text for the parser, so what comes before it must pass on its own.
    const auto* zero = static_cast<const char*>(std::memchr(text, 0, numBytes));
    const size_t length = zero != nullptr ? static_cast<size_t>(zero - text) : numBytes;
    if (length < numBytes && !isSafeXml(text, length))
        return nullptr;

    // The framework's parser steps over a multi-byte sequence by its lead byte alone, so a truncated
    // sequence would carry it past the text. It gets well-formed UTF-8 with well-formed references
    // only, followed by a run of zero bytes for good measure.
    if (!isWellFormedUtf8(text, length) || !hasOnlyWellFormedReferences(text, length))
        return nullptr;

    constexpr size_t zeroPadding = 16;
    juce::HeapBlock<char> padded(length + zeroPadding, true);
    std::memcpy(padded.get(), text, length);
    return juce::parseXML(juce::String::fromUTF8(padded.get(), static_cast<int>(length + zeroPadding)));
}
