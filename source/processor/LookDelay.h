#pragma once

#include <algorithm>

// One chunk through a power-of-two ring delay line: delayed[k] is the sample `delay` before source[k],
// taken from the ring where it predates the chunk; then the chunk is recorded, starting at writeIndex.
// delay must be less than the ring's length (mask + 1).
inline void delayThroughRing(float* line, int mask, int writeIndex, int delay, const float* source,
                             float* delayed, int count)
{
    const int fromRing = std::min(delay, count);
    for (int k = 0; k < fromRing; ++k)
        delayed[k] = line[(writeIndex + k - delay) & mask];
    std::copy(source, source + count - fromRing, delayed + fromRing);

    const int length = mask + 1;
    int done = 0;
    while (done < count)
    {
        const int span = std::min(count - done, length - writeIndex);
        std::copy(source + done, source + done + span, line + writeIndex);
        done += span;
        writeIndex = (writeIndex + span) & mask;
    }
}
