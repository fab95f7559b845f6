/*
 * Tests the text formatters and display maps used for knob values. Rounding and threshold cases
 * cover the gain, side-chain high-pass, ceiling, mix and drive texts. Attack and release texts are
 * checked against the timing model's own maps. Display-to-parameter conversions are round-tripped,
 * and non-finite inputs must not throw. A bisection helper finds the parameter value giving a
 * chosen attack time, so those expectations follow attackTimeMs rather than fixed numbers.
 */
#include "editor/KnobValueTexts.h"
#include "processor/GainModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// One formatter case. The name labels the failure output.
struct TextCase
{
    const char* name;
    std::function<juce::String(float)> format;
    float value;
    const char* expected;
};

// The value at which attackTimeMs reads ms (bisection on the monotonic display map).
float attackValueForMs(double ms)
{
    float lo = 0.0f, hi = 1.0f;
    // The direction is detected so the bisection works whichever way the map runs.
    const bool rising = attackTimeMs(1.0) > attackTimeMs(0.0);
    for (int i = 0; i < 60; ++i)
    {
        const float mid = 0.5f * (lo + hi);
        // lo always stays on the side whose time is below ms. After 60 halvings the interval is
        // far below float resolution, so the returned lo gives a time just under ms.
        if ((attackTimeMs(mid) < ms) == rising)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}
} // namespace

TEST(KnobValueTexts, TextsFollowRoundingAndThresholds)
{
    // Gain shows a sign only away from exact zero, so 0.04 reads "+0.0". The ceiling reads 20 - v
    // / 5 dB rounded half to even: 2.5 gives 19.5 and reads 20, 7.5 gives 18.5 and reads 18, and
    // 97.5 gives 0.5 and reads 0. Values above 97.5 read AMP. Mix rounds half to even too, so 50.5
    // reads 50 and 51.5 reads 52.
    const TextCase cases[] = {
        {"gain zero", formatGainDb, 0.0f, "0.0 dB"},
        {"gain tiny positive", formatGainDb, 0.04f, "+0.0 dB"},
        {"gain negative", formatGainDb, -3.5f, "-3.5 dB"},
        {"gain bottom", formatGainDb, -24.0f, "-24.0 dB"},
        {"gain top", formatGainDb, 24.0f, "+24.0 dB"},
        {"gain whole", formatGainDb, 2.0f, "+2.0 dB"},
        {"hpf at floor", formatScHpf, 20.0f, "OFF"},
        {"hpf at threshold", formatScHpf, 20.5f, "OFF"},
        {"hpf above threshold", formatScHpf, 20.6f, "21 Hz"},
        {"hpf top", formatScHpf, 250.0f, "250 Hz"},
        {"limit zero", formatGrLimitKnob, 0.0f, "OFF"},
        {"limit at threshold", formatGrLimitKnob, 0.5f, "OFF"},
        {"limit just on", formatGrLimitKnob, 0.6f, "20 dB"},
        {"limit 2.5", formatGrLimitKnob, 2.5f, "20 dB"},
        {"limit tie to even", formatGrLimitKnob, 7.5f, "18 dB"},
        {"limit half", formatGrLimitKnob, 50.0f, "10 dB"},
        {"limit half dB", formatGrLimitKnob, 97.5f, "0 dB"},
        {"limit amp", formatGrLimitKnob, 97.6f, "AMP"},
        {"limit top", formatGrLimitKnob, 100.0f, "AMP"},
        {"limit beyond range", formatGrLimitKnob, 250.0f, "AMP"},
        {"mix rounds down", formatMixPercent, 0.4f, "0 %"},
        {"mix tie to even up", formatMixPercent, 99.5f, "100 %"},
        {"mix tie to even down", formatMixPercent, 50.5f, "50 %"},
        {"mix tie odd", formatMixPercent, 51.5f, "52 %"},
        {"drive zero", formatDrivePercent, 0.0f, "0 %"},
        {"drive full", formatDrivePercent, 1.0f, "100 %"},
        {"drive part", formatDrivePercent, 0.333f, "33 %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.format(c.value), juce::String(c.expected)) << c.name;
}

TEST(KnobValueTexts, AttackSwitchesToMicrosecondsBelowOneMillisecond)
{
    // The texts follow the timing model's own map: whatever value gives a time, the text shows that time.
    for (float v : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f})
    {
        const double ms = attackTimeMs(v);
        const auto text = formatAttack(v);
        // Under one millisecond the text shows whole microseconds; otherwise it shows milliseconds
        // with one decimal.
        if (ms < 1.0)
            EXPECT_EQ(text, juce::String(juce::roundToInt(ms * 1000.0)) + " us") << v;
        else
            EXPECT_EQ(text, juce::String(ms, 1) + " ms") << v;
    }

    // A time just below one millisecond rounds up to "1000 us" rather than switching unit.
    const float justBelow = attackValueForMs(0.9997);
    // A time in [0.9995, 1) ms rounds to 1000 whole microseconds.
    ASSERT_LT(attackTimeMs(justBelow), 1.0);
    ASSERT_GE(attackTimeMs(justBelow), 0.9995);
    EXPECT_EQ(formatAttack(justBelow), "1000 us");
    // The slowest setting is exactly one millisecond and reads in milliseconds.
    EXPECT_EQ(formatAttack(1.0f), "1.0 ms");
    // The fastest setting reads 20 us.
    EXPECT_EQ(formatAttack(0.0f), "20 us");
}

TEST(KnobValueTexts, ReleaseShowsWholeMillisecondsOfTheDisplayMap)
{
    // Release is rounded to whole milliseconds of releaseTimeMs.
    for (float v : {0.0f, 0.3f, 0.5f, 1.0f})
        EXPECT_EQ(formatRelease(v), juce::String(juce::roundToInt(releaseTimeMs(v))) + " ms") << v;
}

TEST(KnobValueTexts, DetentMapsConvertBetweenParameterAndDisplayUnits)
{
    struct MapCase
    {
        const char* name;
        std::function<double(float)> toDisplay;
        float value;
        double expected;
    };
    const MapCase cases[] = {
        {"limit off is 20 dB", grLimitToDisplay, 0.0f, 20.0},
        {"limit middle", grLimitToDisplay, 50.0f, 10.0},
        {"limit top", grLimitToDisplay, 100.0f, 0.0},
        {"limit clamps below", grLimitToDisplay, -10.0f, 20.0},
        {"limit clamps above", grLimitToDisplay, 140.0f, 0.0},
        {"drive percent", drivePercent, 0.25f, 25.0},
        {"attack in ms", attackToDisplay, 0.5f, attackTimeMs(0.5)},
        {"release in ms", releaseToDisplay, 0.5f, releaseTimeMs(0.5)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.toDisplay(c.value), c.expected, 1e-5) << c.name;

    const GrLimitFromDisplay fromCeiling{20.0, 0.0};
    // Each value survives the trip to dB and back within 1e-4. On these numbers the inverse is v =
    // (20 - dB) * 5, so the 25 dB checked next maps to -25.
    for (float v : {0.0f, 12.5f, 50.0f, 97.5f, 100.0f})
        EXPECT_NEAR(fromCeiling(grLimitToDisplay(v)), v, 1e-4) << v;
    // Neither way back clamps: the knob's parameter range does.
    EXPECT_FLOAT_EQ(fromCeiling(25.0), -25.0f);
    // 150 % gives 1.5 with no clamping.
    EXPECT_FLOAT_EQ(driveFromPercent(150.0), 1.5f);
    EXPECT_FLOAT_EQ(driveFromPercent(drivePercent(0.37f)), 0.37f);
}

TEST(KnobValueTexts, NonFiniteValuesNeverThrow)
{
    // Only the absence of an exception is checked, not the text produced.
    const float specials[] = {std::nanf(""), INFINITY, -INFINITY};
    for (float v : specials)
    {
        EXPECT_NO_THROW(formatGainDb(v));
        EXPECT_NO_THROW(formatAttack(v));
        EXPECT_NO_THROW(formatRelease(v));
        EXPECT_NO_THROW(formatMixPercent(v));
        EXPECT_NO_THROW(formatScHpf(v));
        EXPECT_NO_THROW(formatGrLimitKnob(v));
        EXPECT_NO_THROW(formatDrivePercent(v));
    }
}
