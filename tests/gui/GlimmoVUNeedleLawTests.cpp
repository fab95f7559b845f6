/*
 * Checks GlimmoVU's needle law. needleAngle turns a value into an angle in radians within
 * ±halfSweepDegrees, read either as a level in VU or as gain reduction in dB shown as negative VU;
 * vuNeedleAngle takes VU directly. An optional linear reduction scale is also covered, as is the
 * angle given for NaN. The sweepFraction helper rescales an angle to 0 at the left end and 1 at
 * the right, so the cases hold for any sweep width.
 */
#include "gui/GlimmoVU.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Degrees per radian, 180/π.
constexpr float radiansToDegrees = 57.29578f;

// Where a level sits on the sweep, 0 at the left end and 1 at the right, from the VU law's amplitude map.
struct LawCase
{
    float value;
    bool levelMode;
    float sweepFraction;
    const char* what;
};

// A needle at angle 0, straight up, gives a fraction of 0.5.
float sweepFraction(const GlimmoVU& vu, float value)
{
    const auto halfSweep = vu.style.halfSweepDegrees / radiansToDegrees;
    return (vu.needleAngle(value) + halfSweep) / (2.0f * halfSweep);
}
} // namespace

TEST(GlimmoVUNeedleLaw, EditorSweepPutsNoReductionAtTheZeroMark)
{
    GlimmoVU vu;
    vu.style.halfSweepDegrees = 48.0f;

    // Fraction 0.68571 of a 96-degree sweep is 65.83 degrees, minus the 48-degree half gives
    // 17.83.
    EXPECT_NEAR(vu.needleAngle(0.0f) * radiansToDegrees, 17.83f, 0.01f);
    // −20 and +3 VU are the two ends of the sweep.
    EXPECT_NEAR(vu.vuNeedleAngle(-20.0f) * radiansToDegrees, -48.0f, 1.0e-4f);
    EXPECT_NEAR(vu.vuNeedleAngle(3.0f) * radiansToDegrees, 48.0f, 1.0e-3f);
}

TEST(GlimmoVUNeedleLaw, LevelAndGainReductionModes)
{
    // Level mode takes VU and clamps it to −20..+3. Reduction mode reads d dB as −d VU, and a
    // negative reduction counts as none.
    const LawCase cases[] = {
        {0.0f, true, 0.68571f, "0 VU"},
        {-6.0f, true, 0.30566f, "-6 VU"},
        {-10.0f, true, 0.16474f, "-10 VU"},
        {-30.0f, true, 0.0f, "below -20 pins left"},
        {10.0f, true, 1.0f, "above +3 pins right"},
        {0.0f, false, 0.68571f, "no reduction rests on 0 VU"},
        {-5.0f, false, 0.68571f, "negative reduction rests on 0 VU"},
        {6.0f, false, 0.30566f, "6 dB reduction reads -6 VU"},
        {10.0f, false, 0.16474f, "10 dB reduction reads -10 VU"},
        {20.0f, false, 0.0f, "20 dB reduction at the left end"},
        {23.0f, false, 0.0f, "23 dB reduction at the left end"},
    };

    GlimmoVU vu; // default sweep of 52 degrees: the fractions do not depend on it
    for (const auto& c : cases)
    {
        vu.levelMode = c.levelMode;
        EXPECT_NEAR(sweepFraction(vu, c.value), c.sweepFraction, 2.0e-5f) << c.what;
    }
}

TEST(GlimmoVUNeedleLaw, LinearGainReductionScale)
{
    GlimmoVU vu;
    // In linear mode the fraction is the reduction over full scale, clamped to 0..1: 5/20 gives
    // 0.25.
    vu.style.grLinear = true;
    vu.style.grFullScaleDb = 20.0f;

    EXPECT_NEAR(sweepFraction(vu, 0.0f), 0.0f, 1.0e-6f);
    EXPECT_NEAR(sweepFraction(vu, 5.0f), 0.25f, 1.0e-6f);
    EXPECT_NEAR(sweepFraction(vu, 30.0f), 1.0f, 1.0e-6f);
    EXPECT_NEAR(sweepFraction(vu, -3.0f), 0.0f, 1.0e-6f);

    // A zero full scale counts as 0.001 dB: every positive reduction gives the full sweep.
    vu.style.grFullScaleDb = 0.0f;
    EXPECT_NEAR(sweepFraction(vu, 0.01f), 1.0f, 1.0e-6f);
    // With the 0.001 dB floor, zero reduction still gives a finite angle.
    EXPECT_TRUE(std::isfinite(vu.needleAngle(0.0f)));
}

TEST(GlimmoVUNeedleLaw, NotANumberRestsTheNeedle)
{
    GlimmoVU vu;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // NaN rests the needle where zero reduction does, and in level mode where −20 VU does.
    EXPECT_EQ(vu.needleAngle(nan), vu.needleAngle(0.0f)) << "no reduction";
    vu.levelMode = true;
    EXPECT_EQ(vu.needleAngle(nan), vu.needleAngle(-20.0f)) << "silence";
}
