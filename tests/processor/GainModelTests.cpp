/*
 * Checks the static gain model. computeGainReduction looks up threshold, knee width and ratio for
 * a revision and ratio index in the flat gainCurveTable, then turns a detector level into dB of
 * reduction with a quadratic soft knee. softKneeCurve returns the output level of a soft-knee
 * curve, and applyGrLimit caps reduction with its own soft ceiling. interpolateThreePoint maps a
 * control through three breakpoints, clamped at both ends. The helpers read the tables directly,
 * so the tests hold for whatever values the tables contain.
 */
#include "processor/GainModel.h"
#include "processor/ModelTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct CurveEntry
{
    double threshold, kneeWidth, ratio;
};

CurveEntry curveEntry(int revision, int ratio)
{
    const auto& table = gainCurveTable();
    // Entries are stored revision-major with gainCurveValuesPerEntry values each; revision 1,
    // ratio 2 starts at (1 * numModelRatios + 2) * gainCurveValuesPerEntry.
    const int base = (revision * numModelRatios + ratio) * gainCurveValuesPerEntry;
    return {table[static_cast<size_t>(base + gainCurveThreshold)],
            table[static_cast<size_t>(base + gainCurveKneeWidth)],
            table[static_cast<size_t>(base + gainCurveRatio)]};
}

// Detector level at which the excess over the knee centre is e.
double levelForExcess(const CurveEntry& entry, double excess)
{
    // Excess is taken as level + 9 - threshold; solving for the level, an excess of e is reached
    // at threshold - 9 + e, dB for dB.
    return excess - 9.0 + entry.threshold;
}
} // namespace

TEST(GainModel, OutOfRangeIndicesUseTheNearestEntry)
{
    for (const double level : {-30.0, -10.0, 0.0, 6.0})
    {
        // Indices below range act as 0 and above range as 4, for ratio and revision alike.
        EXPECT_EQ(computeGainReduction(level, -1, 2), computeGainReduction(level, 0, 2));
        EXPECT_EQ(computeGainReduction(level, 7, 2), computeGainReduction(level, 4, 2));
        EXPECT_EQ(computeGainReduction(level, 1, -1), computeGainReduction(level, 1, 0));
        EXPECT_EQ(computeGainReduction(level, 1, 7), computeGainReduction(level, 1, 4));
    }
    // The clamped indices really select different entries, so the checks above can fail.
    EXPECT_NE(computeGainReduction(6.0, 0, 2), computeGainReduction(6.0, 4, 2));
}

TEST(GainModel, CurveIsZeroBelowTheKneeAndContinuousAtBothKneeEdges)
{
    for (int revision = 0; revision < numModelRevisions; ++revision)
        for (int ratio = 0; ratio < numModelRatios; ++ratio)
        {
            SCOPED_TRACE(testing::Message() << "revision " << revision << " ratio " << ratio);
            const auto entry = curveEntry(revision, ratio);
            const double half = entry.kneeWidth / 2.0;
            // Above the knee each dB adds (1 - 1/R) dB of reduction; ratio 4 gives a slope of
            // 0.75.
            const double slope = 1.0 - 1.0 / entry.ratio;

            // The lower knee edge is at -W/2 of excess: at and below it the reduction is exactly
            // zero, and just above it stays continuous with zero.
            EXPECT_EQ(computeGainReduction(levelForExcess(entry, -half), ratio, revision), 0.0);
            EXPECT_EQ(computeGainReduction(levelForExcess(entry, -half - 20.0), ratio, revision), 0.0);
            EXPECT_NEAR(computeGainReduction(levelForExcess(entry, -half + 1e-9), ratio, revision), 0.0,
                        1e-9);

            // At the upper edge W/2 the quadratic must already equal the straight line slope *
            // W/2, so the curve has no step there.
            EXPECT_NEAR(computeGainReduction(levelForExcess(entry, half), ratio, revision), slope * half,
                        1e-9);
            EXPECT_NEAR(computeGainReduction(levelForExcess(entry, half - 1e-9), ratio, revision),
                        slope * half, 1e-8);
            // Above the knee every further dB of level adds (1 - 1/R) dB of reduction.
            EXPECT_NEAR(computeGainReduction(levelForExcess(entry, half + 10.0), ratio, revision),
                        slope * (half + 10.0), 1e-9);
            // At the knee centre the quadratic gives W/8 of excess.
            EXPECT_NEAR(computeGainReduction(levelForExcess(entry, 0.0), ratio, revision),
                        slope * entry.kneeWidth / 8.0, 1e-9);
        }
}

TEST(GainModel, CurveNeverDecreasesWithLevel)
{
    for (int revision = 0; revision < numModelRevisions; ++revision)
        for (int ratio = 0; ratio < numModelRatios; ++ratio)
        {
            // Starting from 0 also asserts that no level gives negative reduction.
            double previous = 0.0;
            for (double level = -60.0; level <= 24.0; level += 0.05)
            {
                const double gr = computeGainReduction(level, ratio, revision);
                ASSERT_GE(gr, previous)
                    << "revision " << revision << " ratio " << ratio << " level " << level;
                previous = gr;
            }
        }
}

TEST(GainModel, SoftKneeCurveShape)
{
    // Threshold 10, knee 4, slope 0.5: unity below 8, quadratic 8..12, slope 0.5 above 12.
    EXPECT_EQ(softKneeCurve(5.0, 10.0, 4.0, 0.5), 5.0);
    // 8 is the lower knee edge and is still unity; the upper edge 12 gives 10 + 2 * 0.5 = 11, and
    // 20 continues to 11 + 8 * 0.5 = 15.
    EXPECT_EQ(softKneeCurve(8.0, 10.0, 4.0, 0.5), 8.0);
    EXPECT_NEAR(softKneeCurve(12.0, 10.0, 4.0, 0.5), 11.0, 1e-12);
    EXPECT_NEAR(softKneeCurve(11.999999, 10.0, 4.0, 0.5), 11.0, 1e-6);
    EXPECT_NEAR(softKneeCurve(20.0, 10.0, 4.0, 0.5), 15.0, 1e-12);
    // At the threshold the quadratic lowers the output by slope / 8 * knee = 0.25 dB, giving 9.75.
    EXPECT_NEAR(softKneeCurve(10.0, 10.0, 4.0, 0.5), 10.0 - 0.5 / 8.0 * 4.0, 1e-12);

    // Any input at or below zero returns 0 whatever the curve parameters.
    for (const double x : {-50.0, -1.0, -1e-12, 0.0})
        EXPECT_EQ(softKneeCurve(x, 10.0, 4.0, 0.5), 0.0) << x;
    // A negative result of the upper branch is also floored.
    EXPECT_EQ(softKneeCurve(-3.0, -10.0, 4.0, 0.5), 0.0);
}

TEST(GainModel, GrLimitOffCeilingAndSlope)
{
    for (const double gr : {0.0, 3.0, 25.0, 60.0})
    {
        // Limits of 0 and 0.5 both leave the reduction unchanged, so values up to 0.5 count as
        // off.
        EXPECT_EQ(applyGrLimit(gr, 0.0), gr);
        EXPECT_EQ(applyGrLimit(gr, 0.5), gr);
        EXPECT_EQ(applyGrLimit(gr, 100.0), 0.0) << "AMP removes all reduction";
        EXPECT_EQ(applyGrLimit(gr, 250.0), 0.0) << "values beyond the range act as 100";
    }

    // grLimit 50: ceiling 10 dB, knee 8..12 dB, slope 0.08 above.
    EXPECT_EQ(applyGrLimit(7.5, 50.0), 7.5);
    // Above the 10 dB ceiling the slope is 0.08: 12 dB gives 10.16, and 10 more dB of input adds
    // 0.8 dB.
    EXPECT_NEAR(applyGrLimit(12.0, 50.0), 10.0 + 2.0 * 0.08, 1e-12);
    EXPECT_NEAR(applyGrLimit(30.0, 50.0) - applyGrLimit(20.0, 50.0), 0.8, 1e-12);

    // Just above "Off" the ceiling is almost 20 dB.
    EXPECT_EQ(applyGrLimit(17.0, 0.6), 17.0);
    // The checked ceilings, 19.88 at 0.6, 10 at 50 and 1 at 95, all lie on 20 * (1 - limit / 100);
    // at 0.6, 17 dB passes unchanged.
    EXPECT_NEAR(applyGrLimit(40.0, 0.6), (40.0 - 19.88) * 0.08 + 19.88, 1e-9);

    // Ceiling 1 dB (grLimit 95): the slope shrinks with the ceiling to 0.04.
    EXPECT_NEAR(applyGrLimit(13.0, 95.0) - applyGrLimit(12.0, 95.0), 0.04, 1e-12);
}

TEST(GainModel, GrLimitNeverIncreasesTheReduction)
{
    // Across the whole limit range the limiter may only lower the reduction, within 1e-12 for
    // rounding, and never below zero.
    for (double limit = 0.0; limit <= 100.0; limit += 2.5)
        for (double gr = 0.0; gr <= 40.0; gr += 0.25)
        {
            const double limited = applyGrLimit(gr, limit);
            ASSERT_LE(limited, gr + 1e-12) << limit << " " << gr;
            ASSERT_GE(limited, 0.0);
        }
}

TEST(GainModel, ThreePointInterpolation)
{
    const double b[3] = {0.2, 0.4, 0.9};
    const double v[3] = {10.0, 30.0, 130.0};
    // Outside the breakpoints the end values hold: x up to 0.2 gives 10, and from 0.9 upward gives
    // 130.
    for (const double x : {-5.0, 0.0, 0.2})
        EXPECT_EQ(interpolateThreePoint(b, v, x), 10.0) << x;
    for (const double x : {0.9, 1.0, 7.0})
        EXPECT_EQ(interpolateThreePoint(b, v, x), 130.0) << x;
    // Between breakpoints the map is linear: 0.3 is halfway to 0.4 and gives 20; 0.65 is halfway
    // from 0.4 to 0.9 and gives 30 + 0.5 * 100 = 80.
    EXPECT_DOUBLE_EQ(interpolateThreePoint(b, v, 0.3), 20.0);
    EXPECT_DOUBLE_EQ(interpolateThreePoint(b, v, 0.4), 30.0);
    EXPECT_DOUBLE_EQ(interpolateThreePoint(b, v, 0.65), 80.0);

    // At the middle breakpoint the first segment is used: with a zero-width second segment that is the
    // only one that does not divide by zero.
    const double steep[3] = {0.0, 1.0, 1.0};
    // With breakpoints 0, 1, 1 the second segment has zero width, so x = 1 must come from the
    // first segment's end value, 30.
    EXPECT_EQ(interpolateThreePoint(steep, v, 1.0), 30.0);
    EXPECT_EQ(interpolateThreePoint(steep, v, 0.5), 20.0);
}

TEST(GainModel, TimingMapsFollowTheirTables)
{
    const auto& b = timingBreakpoints();
    // timingBreakpoints returns the same table object rather than a copy, so both names always
    // agree.
    EXPECT_EQ(&b, &timingBreakpointTable());
    for (int k = 0; k < 3; ++k)
    {
        // At each breakpoint the maps return their table entries; inputs outside the breakpoints
        // clamp to the end entries.
        EXPECT_DOUBLE_EQ(attackTimeMs(b[k]), attackTimeTable()[k]);
        EXPECT_DOUBLE_EQ(releaseTimeMs(b[k]), releaseDisplayTable()[k]);
    }
    EXPECT_DOUBLE_EQ(attackTimeMs(-1.0), attackTimeTable()[0]);
    EXPECT_DOUBLE_EQ(releaseTimeMs(2.0), releaseDisplayTable()[2]);
}
