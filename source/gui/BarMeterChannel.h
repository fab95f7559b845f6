#pragma once

// Ballistics of one bar of the IN or OUT column, advanced once per 33 ms tick.
struct BarMeterChannel
{
    float barDb = -100.0f;  // the bar's level in dBFS
    float holdDb = -100.0f; // peak hold in dBFS
    float rmsDb = -100.0f;  // smoothed RMS in dBFS
    int holdTicks = 0;      // ticks since the hold was last raised
    bool clipped = false;   // latched until a click

    static constexpr float fallPerTick = 1.5f;
    static constexpr int holdDurationTicks = 28;
    static constexpr float holdFallPerTick = 0.8f;
    static constexpr float holdFloorDb = -60.0f;

    // One tick with this block's peak and RMS (finite, in dBFS).
    void advance(float peakDb, float rmsDbIn);

    // A click clears the clip latch and drops the hold to the floor; bars and RMS are left alone.
    void resetHoldAndClip()
    {
        clipped = false;
        holdDb = holdFloorDb;
    }
};
