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

std::unique_ptr<juce::XmlElement> parseSafeXml(const char* text, size_t numBytes)
{
    if (!isSafeXml(text, numBytes) || numBytes == 0)
        return nullptr;

    // A zero byte ends the text for the parser, so what comes before it must pass on its own.
    const auto* zero = static_cast<const char*>(std::memchr(text, 0, numBytes));
    const size_t length = zero != nullptr ? static_cast<size_t>(zero - text) : numBytes;
    if (length < numBytes && !isSafeXml(text, length))
        return nullptr;

    // The framework's parser steps over a multi-byte sequence by its lead byte alone, and over the
    // character after a malformed entity, so a truncated sequence or a dangling "&#x" at the end would
    // carry it past the text. It gets well-formed UTF-8 only, followed by a run of zero bytes.
    if (!juce::CharPointer_UTF8::isValidString(text, static_cast<int>(length)))
        return nullptr;

    constexpr size_t zeroPadding = 16;
    juce::HeapBlock<char> padded(length + zeroPadding, true);
    std::memcpy(padded.get(), text, length);
    return juce::parseXML(juce::String::fromUTF8(padded.get(), static_cast<int>(length + zeroPadding)));
}
