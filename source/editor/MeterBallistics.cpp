/*
 * Holds the meter arithmetic run each tick: cleaning gain-reduction readings, the GR-limit lamp's
 * brightness and fade, and a key that packs a needle's visible state into one integer.
 */
#include "editor/MeterBallistics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

float sanitiseGainReduction(float grDb)
{
    if (!std::isfinite(grDb) || grDb < 0.001f)
        return 0.0f;
    return grDb;
}

float grLimitLampTarget(float grLimitDb)
{
    if (!std::isfinite(grLimitDb))
        return 0.0f;
    // For example, 3 dB gives 0.5, 9 dB clamps to 1, and negative readings give 0.
    const float x = grLimitDb / 6.0f;
    return x < 0.0f ? 0.0f : std::min(x, 1.0f);
}

float nextGrLimitLampLevel(float shownLevel, float targetLevel)
{
    // A rising target is reached in one step (k = 1). Falling from 1 toward 0 goes to 0.88, then
    // about 0.774, and so on.
    const float k = targetLevel > shownLevel ? 1.0f : 0.12f;
    float next = shownLevel + (targetLevel - shownLevel) * k;
    if (next < 0.002f)
        next = 0.0f;
    if (std::abs(targetLevel - next) < 0.002f)
        next = targetLevel;
    return next;
}

std::int64_t makeNeedleKey(int styleCounter, bool levelMode, bool lit, float angle)
{
    std::uint32_t angleBits = 0;
    std::memcpy(&angleBits, &angle, sizeof(angleBits));
    // Bits 0..31 hold the float's bit pattern, bit 32 lit, bit 33 levelMode, and bit 34 upward
    // styleCounter. The angle is copied bitwise, so keys compare exact float bits.
    const auto key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(styleCounter)) << 34) |
                     (levelMode ? (std::uint64_t{1} << 33) : 0) | (lit ? (std::uint64_t{1} << 32) : 0) |
                     angleBits;
    return static_cast<std::int64_t>(key);
}
