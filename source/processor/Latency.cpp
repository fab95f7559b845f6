#include "processor/LookModes.h"
#include "processor/VelloxProcessor.h"

#include <cmath>

int VelloxProcessor::targetOsIndex() const
{
    const int offline = osOffline.load();
    const int index = (isNonRealtime() && offline != 0) ? offline - 1 : osMode.load();
    return juce::jlimit(0, 3, index);
}

void VelloxProcessor::updateLookDelays()
{
    const int mode =
        juce::jlimit(0, numLookModes - 1, static_cast<int>(globalSources.lookMode->load() + 0.5f));
    const auto& offsets = lookOffsetTable[mode];
    lookBehindSamples = static_cast<int>(std::lround(offsets.behindMs * sampleRate / 1000.0));

    const int ahead = static_cast<int>(std::lround(offsets.aheadMs * sampleRate / 1000.0));
    if (ahead != lookAheadSamples.load())
    {
        lookAheadSamples.store(ahead);
        updateLatency();
    }
}

void VelloxProcessor::updateLatency()
{
    latencyUpdateRequested.store(true);
    // Whoever holds the publishing flag recomputes until no request is left; a caller that finds it
    // taken returns at once, because the holder will see its request. The audio thread never waits.
    do
    {
        bool expected = false;
        if (!latencyPublishing.compare_exchange_strong(expected, true))
            return;
        while (latencyUpdateRequested.exchange(false))
            publishLatency();
        latencyPublishing.store(false);
    } while (latencyUpdateRequested.load());
}

void VelloxProcessor::publishLatency()
{
    const int index = targetOsIndex();
    const int osLatency =
        index > 0 ? static_cast<int>(std::lroundf(mainOversamplerLatency[index - 1].load())) : 0;
    const int total = osLatency + lookAheadSamples.load();
    if (total != getLatencySamples())
        setLatencySamples(total);
    bypassDelayTarget.store(juce::jmax(total, 0));
}
