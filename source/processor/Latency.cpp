#include "processor/VelloxProcessor.h"

void VelloxProcessor::updateLatency()
{
    // Interim: only the look-ahead; the oversamplers' latency joins once they exist.
    setLatencySamples(lookAheadSamples);
}
