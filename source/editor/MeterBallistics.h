#pragma once

#include <cstdint>

// The editor's meter arithmetic, run once per 33 ms tick. Pure functions.

// A channel's gain reduction as the needle should show it: non-finite values and readings below
// 0.001 dB mean no reduction.
float sanitiseGainReduction(float grDb);

// The GR-limit lamp's target brightness: the ceiling's reduction over 6 dB, clamped to 0..1.
float grLimitLampTarget(float grLimitDb);

// The lamp's next shown level: it lights at once and fades by 12 % of the distance per tick, going
// dark below 0.002 and landing on the target within 0.002.
float nextGrLimitLampLevel(float shownLevel, float targetLevel);

// Within this angle (radians) of its target the needle counts as settled.
constexpr float needleSettleToleranceRadians = 0.00048828125f; // 2^-11

// What the needle shows: a change of this key is a change on screen.
std::int64_t makeNeedleKey(int styleCounter, bool levelMode, bool lit, float angle);
