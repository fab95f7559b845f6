/*
 * Tests the per-tick ballistics of one meter channel. Each advance call takes a peak and an RMS
 * level in dB. The bar falls 1.5 dB per tick. The hold waits 28 ticks, then falls 0.8 dB per tick
 * and stops at a -60 floor. Clip latches at or above 0 dB until a reset. RMS moves half the way up
 * toward its input and 15 percent of the way down.
 */
#include "gui/BarMeterChannel.h"

#include <gtest/gtest.h>

TEST(BarMeterBallistics, BarFallsAndHoldWaitsThenFallsToTheFloor)
{
    BarMeterChannel channel;
    channel.advance(-10.0f, -100.0f);
    EXPECT_FLOAT_EQ(channel.barDb, -10.0f);
    EXPECT_FLOAT_EQ(channel.holdDb, -10.0f);

    // For 28 quiet ticks the hold stays put while the bar falls; at tick 28 the bar is at -10 - 42
    // = -52.
    for (int tick = 1; tick <= 28; ++tick)
    {
        channel.advance(-100.0f, -100.0f);
        EXPECT_NEAR(channel.barDb, -10.0f - 1.5f * (float)tick, 1.0e-4f) << "tick " << tick;
        EXPECT_FLOAT_EQ(channel.holdDb, -10.0f) << "tick " << tick;
    }

    // After the wait the hold falls 0.8 per tick, so 62 ticks reach -10 - 49.6 = -59.6.
    for (int tick = 1; tick <= 62; ++tick)
    {
        channel.advance(-100.0f, -100.0f);
        EXPECT_NEAR(channel.holdDb, -10.0f - 0.8f * (float)tick, 1.0e-3f) << "falling tick " << tick;
    }

    // A further 0.8 would give -60.4, so the hold stops at the -60 floor.
    channel.advance(-100.0f, -100.0f);
    EXPECT_FLOAT_EQ(channel.holdDb, -60.0f);
    for (int tick = 0; tick < 100; ++tick)
        channel.advance(-100.0f, -100.0f);
    EXPECT_FLOAT_EQ(channel.holdDb, -60.0f);
    EXPECT_FLOAT_EQ(channel.barDb, -100.0f) << "the bar itself falls past the hold floor";
}

TEST(BarMeterBallistics, APeakAtOrAboveTheHoldRestartsTheHold)
{
    BarMeterChannel channel;
    channel.advance(-10.0f, -100.0f);
    for (int tick = 0; tick < 40; ++tick)
        channel.advance(-100.0f, -100.0f);
    ASSERT_LT(channel.holdDb, -10.0f);

    const auto fallen = channel.holdDb;
    // A peak equal to the fallen hold counts as reaching it, so the 28-tick wait starts over.
    channel.advance(fallen, -100.0f);
    EXPECT_EQ(channel.holdTicks, 0);
    channel.advance(-100.0f, -100.0f);
    EXPECT_FLOAT_EQ(channel.holdDb, fallen) << "held again for 28 ticks";
}

TEST(BarMeterBallistics, ClipLatchesAtZeroDecibelsAndStays)
{
    const struct
    {
        float peak;
        bool clipped;
    } cases[] = {{0.0f, true}, {-0.01f, false}, {3.0f, true}, {-100.0f, false}};

    for (const auto& c : cases)
    {
        BarMeterChannel channel;
        channel.advance(c.peak, -100.0f);
        EXPECT_EQ(channel.clipped, c.clipped) << c.peak;
    }

    BarMeterChannel channel;
    channel.advance(0.0f, -100.0f);
    channel.advance(-50.0f, -100.0f);
    EXPECT_TRUE(channel.clipped);

    channel.resetHoldAndClip();
    EXPECT_FALSE(channel.clipped);
    EXPECT_FLOAT_EQ(channel.holdDb, -60.0f);
    // The bar went from 0 to -1.5 on the quiet tick, and the reset leaves it there.
    EXPECT_FLOAT_EQ(channel.barDb, -1.5f) << "a reset leaves the bar alone";
}

TEST(BarMeterBallistics, RmsRisesHalfwayAndFallsByFifteenPercent)
{
    BarMeterChannel channel;
    channel.rmsDb = -40.0f;

    channel.advance(-100.0f, -20.0f);
    // Rising from -40 toward -20 covers half the gap: -30, then -25.
    EXPECT_FLOAT_EQ(channel.rmsDb, -30.0f);
    channel.advance(-100.0f, -20.0f);
    EXPECT_FLOAT_EQ(channel.rmsDb, -25.0f);

    channel.advance(-100.0f, -45.0f);
    // Falling mixes 0.85 of the old level with 0.15 of the input: -21.25 - 6.75 = -28, then -23.8
    // - 6.75 = -30.55.
    EXPECT_FLOAT_EQ(channel.rmsDb, -25.0f * 0.85f - 45.0f * 0.15f);
    channel.advance(-100.0f, -45.0f);
    EXPECT_FLOAT_EQ(channel.rmsDb, -28.0f * 0.85f - 45.0f * 0.15f);
}
