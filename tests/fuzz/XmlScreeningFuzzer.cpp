// Screening must never read outside the given bytes (AddressSanitizer watches), and whatever it passes
// must parse without the parser running away.

#include "processor/XmlScreening.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size heap copy, so that a read one byte past the end is caught.
    std::vector<char> text(data, data + size);
    const bool safe = isSafeXml(text.data(), text.size());

    // The same bytes inside a larger buffer must get the same answer: nothing beyond the count counts.
    std::vector<char> padded(text);
    padded.insert(padded.end(), {'>', '"', '-', '-', '>', '?', '>'});
    if (isSafeXml(padded.data(), size) != safe)
        std::abort();

    // Whatever the screening lets through must parse without reading outside the text.
    parseSafeXml(text.data(), text.size());
    return 0;
}
