/*
 * Tests the Saturator curve and how setSaturation maps amount and bias onto drive, makeup, bias
 * and tanhBias. For every setting the curve must have unit slope at the origin, stay finite and
 * within ±4, and be symmetric only when bias is zero.
 */
#include "processor/Saturator.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Saturator, CleanSettingIsNearLinearAndBounded)
{
    Saturator saturator;
    setSaturation(saturator, 0.0, 0.0);
    // Amount 0 gives drive 0.05 and makeup 20, which is 1/0.05, so small inputs come out almost
    // unchanged.
    EXPECT_NEAR(saturator.drive, 0.05, 1e-6);
    EXPECT_NEAR(saturator.makeup, 20.0, 1e-3);
    for (const float x : {0.001f, -0.01f, 0.1f, -0.5f})
        EXPECT_NEAR(saturator.process(x, 1.0), x, std::abs(x) * 0.01) << x;
    // For these values the second argument acts as a scale on the input: 0.5 at 0.5 gives the same
    // result as 0.25 at 1.
    EXPECT_NEAR(saturator.process(0.5f, 0.5), saturator.process(0.25f, 1.0), 1e-7);

    // Driven far beyond full scale the makeup of 20 would reach 20; the output stops at 4.
    EXPECT_EQ(saturator.process(1000.0f, 1.0), 4.0f);
    EXPECT_EQ(saturator.process(-1000.0f, 1.0), -4.0f);
}

TEST(Saturator, EverySettingHasUnitySlopeAtTheOriginAndStaysWithinFour)
{
    for (const double amount : {0.0, 0.3, 0.7, 1.0, 1.5})
        for (const double bias : {0.0, 0.2, 1.0, 3.0})
        {
            SCOPED_TRACE(testing::Message() << "amount " << amount << " bias " << bias);
            Saturator saturator;
            setSaturation(saturator, amount, bias);
            EXPECT_EQ(saturator.process(0.0f, 1.0), 0.0f);
            // A central difference over ±1e-4 estimates the slope at zero, which must be within
            // 0.2 percent of 1.
            const double slope = (saturator.process(1e-4f, 1.0) - saturator.process(-1e-4f, 1.0)) / 2e-4;
            EXPECT_NEAR(slope, 1.0, 2e-3);
            // Steps of 0.37 from -50 to 50 reach far beyond full scale.
            for (float x = -50.0f; x <= 50.0f; x += 0.37f)
            {
                const float y = saturator.process(x, 1.0);
                ASSERT_LE(std::abs(y), 4.0f) << x;
                ASSERT_TRUE(std::isfinite(y));
            }
        }
}

TEST(Saturator, DriveRangeAndBiasAsymmetry)
{
    Saturator saturator;
    setSaturation(saturator, 1.0, 0.0);
    // Full amount gives drive 7.
    EXPECT_NEAR(saturator.drive, 7.0, 1e-3);
    setSaturation(saturator, 2.0, 0.0);
    EXPECT_NEAR(saturator.drive, 7.0, 1e-3) << "amount clamps to 1";
    EXPECT_NEAR(saturator.process(0.8f, 1.0), -saturator.process(-0.8f, 1.0), 1e-6) << "no bias: symmetric";

    // A bias setting of 1.0 at amount 0.6 gives bias 0.9, and tanhBias holds tanh(0.9).
    setSaturation(saturator, 0.6, 1.0);
    EXPECT_NEAR(saturator.bias, 0.9, 1e-12);
    EXPECT_NEAR(saturator.tanhBias, std::tanh(0.9), 1e-12);
    EXPECT_GT(std::abs(saturator.process(0.8f, 1.0) + saturator.process(-0.8f, 1.0)), 0.01)
        << "bias: asymmetric";
}
