#include "gui/BarMeterChannel.h"

#include <algorithm>

void BarMeterChannel::advance(float peakDb, float rmsDbIn)
{
    // The bar jumps up at once and falls at a fixed rate.
    barDb = std::max(barDb - fallPerTick, peakDb);

    if (peakDb >= holdDb)
    {
        holdDb = peakDb;
        holdTicks = 0;
    }
    else
    {
        holdTicks = std::min(holdTicks + 1, holdDurationTicks + 1); // saturates: only "past the hold" matters
        if (holdTicks > holdDurationTicks)
            holdDb = std::max(holdDb - holdFallPerTick, holdFloorDb);
    }

    if (peakDb >= 0.0f)
        clipped = true;

    // Rises fast (half the distance per tick), falls slowly (15 % per tick).
    rmsDb = rmsDbIn > rmsDb ? 0.5f * rmsDb + 0.5f * rmsDbIn : 0.85f * rmsDb + 0.15f * rmsDbIn;
}
