/*
 * Pins the per-tick meter functions: cleaning gain-reduction readings, the ceiling lamp's target
 * and fade, and the key that tells whether a needle needs repainting.
 */
#include "editor/MeterBallistics.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MeterBallistics, GainReductionReadingsThatMeanNoReduction)
{
    // Non-finite, negative and sub-0.001 readings become 0; 0.001 itself passes through.
    const float cases[][2] = {{std::nanf(""), 0.0f}, {INFINITY, 0.0f}, {-INFINITY, 0.0f}, {0.0005f, 0.0f},
                              {-3.0f, 0.0f},         {0.001f, 0.001f}, {6.5f, 6.5f},      {40.0f, 40.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(sanitiseGainReduction(c[0]), c[1]) << c[0];
}

TEST(MeterBallistics, LampTargetIsTheCeilingReductionOverSixDb)
{
    // The target is dB / 6 clamped to [0, 1]: 1.5 gives 0.25, and 12 gives 1.
    const float cases[][2] = {{3.0f, 0.5f},  {6.0f, 1.0f},          {12.0f, 1.0f},    {0.0f, 0.0f},
                              {-2.0f, 0.0f}, {std::nanf(""), 0.0f}, {INFINITY, 0.0f}, {1.5f, 0.25f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(grLimitLampTarget(c[0]), c[1]) << c[0];
}

TEST(MeterBallistics, LampLightsAtOnceAndFadesByTwelvePercent)
{
    // A higher target is taken at once.
    EXPECT_FLOAT_EQ(nextGrLimitLampLevel(0.0f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(nextGrLimitLampLevel(0.2f, 1.0f), 1.0f);

    float level = 0.5f;
    float expected = 0.5f;
    int ticks = 0;
    while (level > 0.0f && ticks < 200)
    {
        level = nextGrLimitLampLevel(level, 0.0f);
        expected *= 0.88f;
        ++ticks;
        // Once the 12 % decay falls below 0.002, the level must be exactly 0.
        if (expected < 0.002f)
            EXPECT_FLOAT_EQ(level, 0.0f);
        else
            EXPECT_NEAR(level, expected, 1e-6f);
    }
    // 0.5 * 0.88^n falls below 0.002 after 44 ticks.
    EXPECT_EQ(ticks, 44);

    // Falling towards a lit target lands on it once within 0.002.
    EXPECT_FLOAT_EQ(nextGrLimitLampLevel(0.5021f, 0.5f), 0.5f);
}

TEST(MeterBallistics, NeedleKeyChangesWithEveryShownProperty)
{
    // The key is built from four shown properties; even a one-step nextafter change of the float
    // alters it, and it is never negative.
    const auto base = makeNeedleKey(3, false, true, -0.5f);
    EXPECT_EQ(base, makeNeedleKey(3, false, true, -0.5f));
    EXPECT_NE(base, makeNeedleKey(4, false, true, -0.5f));
    EXPECT_NE(base, makeNeedleKey(3, true, true, -0.5f));
    EXPECT_NE(base, makeNeedleKey(3, false, false, -0.5f));
    EXPECT_NE(base, makeNeedleKey(3, false, true, std::nextafter(-0.5f, 0.0f)));
    EXPECT_GE(base, 0);
}
