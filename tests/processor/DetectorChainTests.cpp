/*
 * Compares vectorised helpers with their scalar equivalents. expInPlace, logInPlace and
 * tanhInPlace overwrite an array in place and must match std::exp, std::log and std::tanh within a
 * few ulps for every length, including zero and lengths that leave leftovers. runGainComputer
 * processes a whole buffer of filtered detector samples, writing smoothed reduction in dB and
 * reporting the largest GR Limit cut and the largest envelope value. Its output must match a
 * per-sample chain of computeGainReduction, applyGrLimit and GainEnvelope::process, including the
 * envelope state left for the next block.
 */
#include "processor/DetectorChain.h"
#include "processor/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Within a few units in the last place of the scalar result.
void expectUlpClose(double actual, double expected)
{
    // The tolerance is eight double epsilons relative to the expected value, plus a tiny absolute
    // term so an expected zero does not demand bit equality.
    EXPECT_NEAR(actual, expected, 8.0 * std::abs(expected) * 2.220446049250313e-16 + 1e-300) << expected;
}
} // namespace

TEST(VectorMath, EveryCountMatchesTheScalarFunctions)
{
    // Counts that leave tails after the four- and two-wide calls.
    for (const int count : {0, 1, 2, 3, 5, 7, 9, 258})
    {
        SCOPED_TRACE(count);
        std::vector<double> exps(static_cast<size_t>(count)), logs(exps), tanhs(exps), inputs(exps);
        for (int i = 0; i < count; ++i)
            inputs[static_cast<size_t>(i)] = 0.013 * (i + 1) * (i % 2 == 0 ? 1.0 : -1.0) * (1 + i % 5);
        for (int i = 0; i < count; ++i)
        {
            const auto k = static_cast<size_t>(i);
            exps[k] = inputs[k];
            logs[k] = std::abs(inputs[k]);
            tanhs[k] = inputs[k];
        }
        expInPlace(exps.data(), count);
        logInPlace(logs.data(), count);
        tanhInPlace(tanhs.data(), count);
        for (int i = 0; i < count; ++i)
        {
            const auto k = static_cast<size_t>(i);
            expectUlpClose(exps[k], std::exp(inputs[k]));
            expectUlpClose(logs[k], std::log(std::abs(inputs[k])));
            expectUlpClose(tanhs[k], std::tanh(inputs[k]));
        }
    }
}

TEST(DetectorChain, ChunkedGainComputerFollowsTheSampleBySampleChain)
{
    ChannelParameters parameters;
    parameters.ratio = 2;
    parameters.revision = 3;
    parameters.grLimit = 60.0;
    // Ratio 2, revision 3 and a GR Limit of 60 select one curve entry with the limiter stage
    // active.
    const GainComputer computer = makeGainComputer(parameters);

    GainEnvelope chunked, reference;
    for (auto* envelope : {&chunked, &reference})
        envelope->setTiming(0.2, 0.6);

    // Longer than one internal chunk and not a multiple of the vector width.
    constexpr int count = 1001;
    std::vector<double> filtered(count), reduction(count), gains(count);
    for (int i = 0; i < count; ++i)
        filtered[static_cast<size_t>(i)] = 1.5 * std::sin(0.01 * i) * (i < 600 ? 1.0 : 0.05);

    double maxLimit = 0.0, maxEnv = 0.0;
    // maxLimit and maxEnv are outputs and start at zero, like the reference maxima.
    runGainComputer(chunked, computer, filtered.data(), reduction.data(), count, maxLimit, maxEnv);
    std::copy(reduction.begin(), reduction.end(), gains.begin());
    // Converts dB of reduction to linear gain as 10^(-dB/20): 6 dB gives about 0.501.
    reductionsToGains(gains.data(), count);

    double referenceLimit = 0.0, referenceEnv = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const auto k = static_cast<size_t>(i);
        // The 1e-9 floor keeps the level finite on zero samples, where log10 would return minus
        // infinity.
        const double level = 20.0 * std::log10(std::abs(filtered[k]) + 1e-9);
        const double raw = computeGainReduction(level, parameters.ratio, parameters.revision);
        const double limited = applyGrLimit(raw, parameters.grLimit);
        // referenceLimit tracks the most the GR Limit removed from the raw reduction on any
        // sample.
        referenceLimit = std::max(referenceLimit, raw - limited);
        const double envelope = reference.process(limited);
        referenceEnv = std::max(referenceEnv, envelope);
        ASSERT_NEAR(reduction[k], envelope, 1e-9) << i;
        ASSERT_NEAR(gains[k], std::pow(10.0, -envelope / 20.0), 1e-12) << i;
    }
    EXPECT_GT(referenceLimit, 0.5) << "the input must reach the GR Limit stage";
    EXPECT_NEAR(maxLimit, referenceLimit, 1e-9);
    EXPECT_NEAR(maxEnv, referenceEnv, 1e-9);
    EXPECT_NEAR(chunked.envelopeDb, reference.envelopeDb, 1e-9) << "the state carries on to the next block";
    EXPECT_NEAR(chunked.stage1, reference.stage1, 1e-9);
    EXPECT_NEAR(chunked.stage2, reference.stage2, 1e-9);
}
