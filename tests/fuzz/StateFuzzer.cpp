// Any blob a host hands over is either refused without a change or restores a state that saves and
// restores again unchanged, with every parameter finite.

#include "processor/VelloxProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace
{
juce::ScopedJuceInitialiser_GUI* framework = nullptr;
VelloxProcessor* processor = nullptr;

juce::MemoryBlock save()
{
    juce::MemoryBlock blob;
    processor->getStateInformation(blob);
    return blob;
}

void restore(const juce::MemoryBlock& blob)
{
    processor->setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Both live until the process ends; tearing the framework down from static destructors at exit
    // would race its own shutdown order.
    framework = new juce::ScopedJuceInitialiser_GUI();
    processor = new VelloxProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(std::numeric_limits<int>::max()))
        return 0;

    const std::vector<uint8_t> input(data, data + size);
    processor->setStateInformation(input.data(), static_cast<int>(input.size()));

    for (auto* parameter : processor->getParameters())
        if (!std::isfinite(parameter->getValue()))
            std::abort();
    if (processor->osMode < 0 || processor->osMode > 3 || processor->osOffline < 0 ||
        processor->osOffline > 4 || processor->uiScale < 100 || processor->uiScale > 200 ||
        processor->detOs < 0 || processor->detOs > 1)
        std::abort();

    const auto first = save();
    restore(first);
    if (save() != first)
        std::abort();
    return 0;
}
