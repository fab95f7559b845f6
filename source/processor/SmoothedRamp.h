#pragma once

#include <algorithm>

// The next count values of a smoothed value, as count calls of getNextValue would give; a value at rest is
// its target throughout.
template <typename Smoothed> void fillRamp(Smoothed& smoothed, float* values, int count)
{
    if (!smoothed.isSmoothing())
    {
        std::fill(values, values + count, smoothed.getTargetValue());
        return;
    }
    for (int k = 0; k < count; ++k)
        values[k] = smoothed.getNextValue();
}
