#pragma once

// Look offsets by "lookMode" index: "Ahead" delays the audio against the detector (and adds latency),
// "Behind" delays the detector against the audio.
struct LookOffsets
{
    double aheadMs, behindMs;
};

inline constexpr LookOffsets lookOffsetTable[] = {
    {0.0, 0.0},  // "Off"
    {0.0, 5.0},  // "Behind 5 ms"
    {0.0, 10.0}, // "Behind 10 ms"
    {5.0, 0.0},  // "Ahead 5 ms"
    {10.0, 0.0}, // "Ahead 10 ms"
    {20.0, 0.0}, // "Ahead 20 ms"
};

inline constexpr int numLookModes = static_cast<int>(sizeof(lookOffsetTable) / sizeof(lookOffsetTable[0]));
