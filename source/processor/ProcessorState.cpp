#include "processor/VelloxProcessor.h"

#include "processor/ParameterValueRepair.h"
#include "processor/ScopedStateReplacement.h"
#include "processor/StateBlob.h"
#include "processor/StateProperties.h"

namespace
{
struct SettingRow
{
    const char* name;
    std::atomic<int> VelloxProcessor::*setting;
    int defaultValue, minimum, maximum;
    bool changesLatency;
};

// Stored and restored in this order; the oversampling settings change the reported latency.
const SettingRow settingRows[] = {
    {"osMode", &VelloxProcessor::osMode, 1, 0, 3, true},
    {"osOffline", &VelloxProcessor::osOffline, 0, 0, 4, true},
    {"uiScale", &VelloxProcessor::uiScale, 100, 100, 200, false},
    {"detOs", &VelloxProcessor::detOs, 0, 0, 1, false},
};
constexpr auto numSettings = std::size(settingRows);
} // namespace

void VelloxProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    juce::ValueTree state;
    {
        const juce::ScopedLock lock(stateLock);
        state = apvts.copyState();
    }
    for (const auto& row : settingRows)
        state.setProperty(row.name, (this->*row.setting).load(), nullptr);

    if (auto xml = state.createXml())
        StateBlob::write(*xml, destData);
}

void VelloxProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const auto xml = StateBlob::read(data, sizeInBytes);
    if (xml == nullptr || xml->getTagName() != apvts.state.getType().toString())
        return;

    auto newState = juce::ValueTree::fromXml(*xml);
    if (!newState.isValid() || hasRepeatedPropertyNames(newState))
        return;
    repairParameterValues(newState, apvts);

    // Read before the tree is shared: once it is the live state, other threads may write its root.
    int restored[numSettings];
    for (size_t i = 0; i < numSettings; ++i)
    {
        const auto& row = settingRows[i];
        restored[i] = juce::jlimit(row.minimum, row.maximum, getIntProperty(newState, row.name, row.defaultValue));
    }

    {
        // The preset manager reads and writes the same tree on the message thread.
        const juce::ScopedLock lock(stateLock);
        const ScopedStateReplacement replacing(stateReplacementCount);
        apvts.replaceState(newState);
    }

    for (size_t i = 0; i < numSettings; ++i)
    {
        (this->*settingRows[i].setting).exchange(restored[i]);
        if (settingRows[i].changesLatency)
            updateLatency();
    }
}
