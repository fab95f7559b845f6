/*
 * Holds the gain-curve, timing and drive tables to the limits the model needs. It checks finite,
 * positive and ordered values, ratios near nominal that rise with the ratio index, and a last
 * ratio that compresses hardest. It also checks that every revision differs and that attack and
 * release times rise across the control range. Curve entries are read through curveValue, which
 * indexes the flat gain-curve table. Level behaviour is checked through computeGainReduction.
 */
#include "processor/GainModel.h"
#include "processor/ModelTables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The flat table is grouped by revision, then ratio, then offset within an entry: revision 1,
// ratio 2 starts at (numModelRatios + 2) * gainCurveValuesPerEntry.
double curveValue(int revision, int ratio, int offset)
{
    return gainCurveTable()[static_cast<size_t>(
        (revision * numModelRatios + ratio) * gainCurveValuesPerEntry + offset)];
}

// Expected ratios for the first four ratio indices; each must lie within 10 % of its value.
const double nominalRatios[] = {4.0, 8.0, 12.0, 20.0};
} // namespace

TEST(ModelTables, EveryEntryMeetsTheModelsConstraints)
{
    for (const double value : gainCurveTable())
        ASSERT_TRUE(std::isfinite(value));

    for (int revision = 0; revision < numModelRevisions; ++revision)
        for (int ratio = 0; ratio < numModelRatios; ++ratio)
        {
            SCOPED_TRACE(testing::Message() << "revision " << revision << " ratio " << ratio);
            EXPECT_GT(curveValue(revision, ratio, gainCurveKneeWidth), 0.0);
            EXPECT_GE(curveValue(revision, ratio, gainCurveRatio), 1.0);
        }

    // The three breakpoints must rise strictly and cover the whole 0-to-1 control range.
    const auto& b = timingBreakpointTable();
    EXPECT_LT(b[0], b[1]);
    EXPECT_LT(b[1], b[2]);
    EXPECT_LE(b[0], 0.0) << "the whole control range lies on the maps";
    EXPECT_GE(b[2], 1.0);

    for (const auto* table :
         {&attackTimeTable(), &releaseStage1Table(), &releaseStage2Table(), &releaseDisplayTable()})
        for (const double ms : *table)
            EXPECT_GT(ms, 0.0);
    for (const double blend : releaseBlendTable())
    {
        EXPECT_GE(blend, 0.0);
        EXPECT_LE(blend, 1.0);
    }

    for (int revision = 0; revision < numModelRevisions; ++revision)
    {
        const auto r = static_cast<size_t>(revision);
        const double floor = driveFloorTable()[r];
        // The drive at the top of the range is floor + (1 - floor) * scale; with floor 0.2 and
        // scale 0.5 that is 0.6, which lies above the floor and within 1.
        const double top = (1.0 - floor) * driveScaleTable()[r] + floor;
        EXPECT_GE(floor, 0.0);
        EXPECT_GT(top, floor) << "saturation must add drive";
        EXPECT_LE(top, 1.0);
        EXPECT_GE(driveBiasTable()[r], 0.0);
        EXPECT_LE(driveBiasTable()[r], 1.0);
    }
}

TEST(ModelTables, RatiosAreNearNominalAndAllIsTheMostAggressive)
{
    for (int revision = 0; revision < numModelRevisions; ++revision)
    {
        SCOPED_TRACE(testing::Message() << "revision " << revision);
        for (int ratio = 0; ratio < 4; ++ratio)
        {
            EXPECT_NEAR(curveValue(revision, ratio, gainCurveRatio), nominalRatios[ratio],
                        0.1 * nominalRatios[ratio]);
            if (ratio > 0)
            {
                EXPECT_GT(curveValue(revision, ratio, gainCurveRatio),
                          curveValue(revision, ratio - 1, gainCurveRatio));
            }
        }
        // The last ratio index is the "All" setting. It must beat every other index on ratio and
        // knee width, and on reduction at each level from -20 to +12 dB in 1 dB steps.
        const int all = numModelRatios - 1;
        for (int ratio = 0; ratio < all; ++ratio)
        {
            EXPECT_GT(curveValue(revision, all, gainCurveRatio), curveValue(revision, ratio, gainCurveRatio));
            EXPECT_GT(curveValue(revision, all, gainCurveKneeWidth),
                      curveValue(revision, ratio, gainCurveKneeWidth));
            // "All" reduces more than any other ratio at every level that compresses.
            for (double level = -20.0; level <= 12.0; level += 1.0)
                EXPECT_GE(computeGainReduction(level, all, revision),
                          computeGainReduction(level, ratio, revision))
                    << "ratio " << ratio << " level " << level;
        }
    }
}

TEST(ModelTables, RevisionsAreDistinct)
{
    for (int a = 0; a < numModelRevisions; ++a)
        for (int b = a + 1; b < numModelRevisions; ++b)
        {
            bool differs = false;
            for (int ratio = 0; ratio < numModelRatios; ++ratio)
                differs =
                    differs || computeGainReduction(-3.0, ratio, a) != computeGainReduction(-3.0, ratio, b);
            EXPECT_TRUE(differs) << a << " vs " << b;
        }
}

TEST(ModelTables, TimingRangesSuitAFastPeakCompressor)
{
    // Attack spans about 0.01 to 0.1 ms at the bottom to about 1 ms at the top; release goes from
    // under 100 ms to over a second.
    EXPECT_LT(attackTimeMs(0.0), 0.1);
    EXPECT_GE(attackTimeMs(0.0), 0.01);
    EXPECT_NEAR(attackTimeMs(1.0), 1.0, 0.3);
    EXPECT_LT(releaseTimeMs(0.0), 100.0);
    EXPECT_GT(releaseTimeMs(1.0), 1000.0);

    double previousAttack = 0.0, previousRelease = 0.0;
    // Both times must rise at every 0.01 step, so a control move always changes the timing in one
    // direction.
    for (double x = 0.0; x <= 1.0; x += 0.01)
    {
        EXPECT_GT(attackTimeMs(x), previousAttack);
        EXPECT_GT(releaseTimeMs(x), previousRelease);
        previousAttack = attackTimeMs(x);
        previousRelease = releaseTimeMs(x);
    }
    // In each of the first three entries, stage 1 is shorter than stage 2.
    for (int k = 0; k < 3; ++k)
        EXPECT_LT(releaseStage1Table()[k], releaseStage2Table()[k]) << "stage 1 is the fast stage";
}
