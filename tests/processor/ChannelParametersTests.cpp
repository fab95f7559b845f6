/*
 * Checks snapshotChannelParameters, which turns a processor's raw parameter values for one channel
 * suffix into a ChannelParameters record. Along the way, decibel gains become linear factors,
 * percentages become fractions, and choice values are rounded and clamped to 0..4. EQ frequencies
 * are held below 0.49 of the processor's rate, and the unsuffixed revision and saturation feed the
 * drive and bias tables. Each test builds its own VelloxProcessor, writes raw values through
 * setRaw and then takes a snapshot, so no state passes between tests. Suffix "" reads channel A
 * and "B" channel B.
 */
#include "processor/ChannelParameters.h"
#include "processor/ChannelState.h"
#include "processor/ModelTables.h"
#include "processor/VelloxProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Hosts and tests may push any float through the raw value; the snapshot must round and clamp it.
void setRaw(VelloxProcessor& processor, const char* id, float raw)
{
    // ASSERT_NE in a void helper returns only from setRaw, so the calling test goes on after a
    // failed lookup; the test is still marked failed and the message names the id.
    auto* value = processor.apvts.getRawParameterValue(id);
    ASSERT_NE(value, nullptr) << id;
    value->store(raw);
}
} // namespace

TEST(ChannelParameters, DefaultsOfAFreshProcessor)
{
    VelloxProcessor processor;
    for (const char* suffix : {"", "B"})
    {
        SCOPED_TRACE(suffix);
        const auto p = snapshotChannelParameters(processor, suffix);
        EXPECT_EQ(p.inputGain, 1.0);
        EXPECT_EQ(p.outputGain, 1.0);
        EXPECT_EQ(p.mix, 1.0);
        EXPECT_EQ(p.scHpf, 20.0);
        EXPECT_EQ(p.grLimit, 0.0);
        EXPECT_EQ(p.attack, 0.5);
        EXPECT_EQ(p.release, 0.5);
        EXPECT_EQ(p.ratio, 0);
        EXPECT_EQ(p.revision, 4);
        EXPECT_EQ(p.saturationDrive, driveFloorTable()[4]);
        EXPECT_EQ(p.saturationBias, driveBiasTable()[4]);
        const double freqs[4] = {80.0, 300.0, 1500.0, 6000.0};
        const double qs[4] = {0.707, 0.9, 0.9, 0.707};
        for (size_t band = 0; band < 4; ++band)
        {
            EXPECT_EQ(p.eqFreq[band], freqs[band]);
            EXPECT_EQ(p.eqGain[band], 0.0);
            EXPECT_NEAR(p.eqQ[band], qs[band], 1e-6);
        }
    }
}

TEST(ChannelParameters, ReadsItsOwnSetAndConvertsUnits)
{
    VelloxProcessor processor;
    // Every value here belongs to the "B" set except revision and saturation, which carry no
    // suffix and so apply to both channels.
    setRaw(processor, "inputB", 6.0f);
    setRaw(processor, "outputB", -12.0f);
    setRaw(processor, "mixB", 40.0f);
    setRaw(processor, "attackB", 0.25f);
    setRaw(processor, "releaseB", 0.75f);
    setRaw(processor, "scHpfB", 150.0f);
    setRaw(processor, "grLimitB", 50.0f);
    setRaw(processor, "ratioB", 2.6f);
    setRaw(processor, "scEqGain3B", -4.5f);
    setRaw(processor, "scEqQ3B", 3.0f);
    setRaw(processor, "scEqFreq1B", 200.0f);
    setRaw(processor, "revision", 1.4f);
    setRaw(processor, "saturation", 0.5f);

    const auto b = snapshotChannelParameters(processor, "B");
    // Decibels convert as 10^(dB/20): 6 dB gives about 1.995 and -12 dB about 0.251.
    EXPECT_NEAR(b.inputGain, std::pow(10.0, 6.0 / 20.0), 1e-9);
    EXPECT_NEAR(b.outputGain, std::pow(10.0, -12.0 / 20.0), 1e-9);
    // mix is stored in percent, so 40 becomes 0.4.
    EXPECT_NEAR(b.mix, 0.4, 1e-6);
    EXPECT_EQ(b.attack, 0.25);
    EXPECT_EQ(b.release, 0.75);
    EXPECT_EQ(b.scHpf, 150.0);
    EXPECT_EQ(b.grLimit, 50.0);
    // Choices round to the nearest index: ratio 2.6 becomes 3 and revision 1.4 becomes 1.
    EXPECT_EQ(b.ratio, 3);
    EXPECT_EQ(b.revision, 1);
    EXPECT_NEAR(b.eqGain[2], -4.5, 1e-6);
    EXPECT_EQ(b.eqQ[2], 3.0);
    EXPECT_EQ(b.eqFreq[0], 200.0);
    // Drive places the raw saturation between the revision's floor and its scale: with saturation
    // 0.5 the result is floor + 0.5 * (1 - floor) * scale, all read from entry 1 because revision
    // rounded to 1.
    const double floor = driveFloorTable()[1];
    EXPECT_NEAR(b.saturationDrive, (1.0 - floor) * 0.5 * driveScaleTable()[1] + floor, 1e-12);
    EXPECT_EQ(b.saturationBias, driveBiasTable()[1]);

    // Channel A keeps its own values but shares the global revision and drive.
    const auto a = snapshotChannelParameters(processor, "");
    EXPECT_EQ(a.inputGain, 1.0);
    EXPECT_EQ(a.ratio, 0);
    EXPECT_EQ(a.eqGain[2], 0.0);
    EXPECT_EQ(a.revision, 1);
    EXPECT_EQ(a.saturationDrive, b.saturationDrive);
}

TEST(ChannelParameters, ChoiceIndicesAreRoundedAndClamped)
{
    VelloxProcessor processor;
    const struct
    {
        float raw;
        int expected;
    } cases[] = {{-3.0f, 0}, {0.49f, 0}, {0.5f, 1}, {3.49f, 3}, {4.6f, 4}, {9.0f, 4}};
    for (const auto& c : cases)
    {
        setRaw(processor, "ratio", c.raw);
        setRaw(processor, "revision", c.raw);
        const auto p = snapshotChannelParameters(processor, "");
        EXPECT_EQ(p.ratio, c.expected) << c.raw;
        EXPECT_EQ(p.revision, c.expected) << c.raw;
    }
}

TEST(ChannelParameters, FrequenciesStayBelowNyquistOfTheBaseRate)
{
    VelloxProcessor processor;
    // The snapshot clamps against processor.sampleRate, so setting the field is enough without
    // preparing the processor.
    processor.sampleRate = 32000.0;
    setRaw(processor, "scEqFreq4", 18000.0f);
    setRaw(processor, "scEqGain4", 6.0f);
    const auto p = snapshotChannelParameters(processor, "");
    // 18000 Hz is above 0.49 * 32000 = 15680 Hz and is clamped, while band 2 keeps its 1500 Hz
    // default.
    EXPECT_EQ(p.eqFreq[3], 0.49 * 32000.0);
    EXPECT_EQ(p.eqFreq[3], 15680.0);
    EXPECT_EQ(p.eqFreq[2], 1500.0);

    ChannelState state;
    initChannelState(state);
    prepareChannel(state, 32000.0);
    // The clamped frequency reaches the EQ design: section 3 must equal a band designed directly
    // at 15680 Hz, 6 dB and the default Q of 0.707.
    applyDetectorParameters(state, p, 32000.0);
    const auto designed = designEqBand(3, 32000.0, 15680.0, 6.0, 0.707);
    EXPECT_EQ(state.eq.sections[3].b0, designed.b0);
    EXPECT_EQ(state.eq.sections[3].a1, designed.a1);
}

TEST(ChannelParameters, MissingParametersKeepTheirStandIns)
{
    VelloxProcessor processor;
    // getChannelParameterValue returns the supplied fallback when the suffixed id does not exist.
    EXPECT_EQ(getChannelParameterValue(processor, "input", "C", -99.0f), -99.0f);
    const auto p = snapshotChannelParameters(processor, "C");
    EXPECT_EQ(p.inputGain, 1.0);
    EXPECT_EQ(p.scHpf, 20.0);
    EXPECT_EQ(p.attack, 0.5);
    EXPECT_EQ(p.eqFreq[0], 0.0);
    EXPECT_EQ(p.revision, 4) << "globals are still read";
}

TEST(ChannelParameters, NonFiniteValuesKeepTheStandIns)
{
    VelloxProcessor processor;
    const ChannelParameters standIns;
    // NaN and both infinities are rejected: the fields keep the values of a default-constructed
    // ChannelParameters instead of being clamped to an extreme.
    setRaw(processor, "inputB", std::numeric_limits<float>::quiet_NaN());
    setRaw(processor, "scHpfB", std::numeric_limits<float>::infinity());
    setRaw(processor, "ratioB", -std::numeric_limits<float>::infinity());
    const auto p = snapshotChannelParameters(processor, "B");
    EXPECT_EQ(p.inputGain, standIns.inputGain);
    EXPECT_EQ(p.scHpf, standIns.scHpf);
    EXPECT_EQ(p.ratio, standIns.ratio);
}
