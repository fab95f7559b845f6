/*
 * Tests GainEnvelope, a two-stage smoother of gain reduction in dB. setTiming clamps attack and
 * release to 0..1 and derives per-sample coefficients from sampleRate. process moves both stages
 * toward the target with the attack coefficient when the target exceeds the blended output, and
 * with each stage's own release coefficient otherwise. envelopeDb is the two stages blended by
 * releaseBlend. The tests compare step responses against exponential time constants in ms given
 * per case, at three rates.
 */
#include "processor/GainEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
GainEnvelope makeEnvelope(double sampleRate, double attack, double release)
{
    GainEnvelope envelope;
    // The rate is set before setTiming so that the coefficients it computes are for this rate.
    envelope.sampleRate = sampleRate;
    envelope.setTiming(attack, release);
    return envelope;
}

int samplesFor(double ms, double sampleRate)
{
    // Rounds to the nearest whole sample: 0.2 ms at 48 kHz is 9.6 and becomes 10.
    return static_cast<int>(std::lround(ms * 0.001 * sampleRate));
}

double run(GainEnvelope& envelope, double targetDb, int samples)
{
    for (int n = 0; n < samples; ++n)
        envelope.process(targetDb);
    return envelope.envelopeDb;
}
} // namespace

TEST(GainEnvelope, SetTimingClampsBothControls)
{
    GainEnvelope envelope;
    envelope.setTiming(1.7, -0.2);
    EXPECT_EQ(envelope.attack, 1.0);
    EXPECT_EQ(envelope.release, 0.0);
    EXPECT_GT(envelope.attackCoef, 0.0);
    EXPECT_LT(envelope.attackCoef, 1.0);
}

TEST(GainEnvelope, AttackReachesTheExpectedFractionOfAStep)
{
    // Attack knob and its time constant in ms, at three rates.
    struct Case
    {
        double attack, timeMs;
    };
    const Case cases[] = {{0.0, 0.02}, {0.25, 0.11}, {0.5, 0.2}, {0.75, 0.6}, {1.0, 1.0}};
    for (const double fs : {44100.0, 48000.0, 96000.0})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << fs << " Hz, attack " << c.attack);
            auto envelope = makeEnvelope(fs, c.attack, 0.5);
            // Over a few time constants the step approaches 1 - exp(-t / tau).
            const int samples = std::max(1, samplesFor(3.0 * c.timeMs, fs));
            // The expectation uses the rounded sample count rather than exactly three time
            // constants, so rounding does not eat into the tolerance.
            const double elapsedMs = samples * 1000.0 / fs;
            EXPECT_NEAR(run(envelope, 12.0, samples), 12.0 * (1.0 - std::exp(-elapsedMs / c.timeMs)), 1e-6);
            // Both stages move together while the reduction rises.
            EXPECT_DOUBLE_EQ(envelope.stage1, envelope.stage2);
        }
}

TEST(GainEnvelope, ReleaseFollowsTheBlendOfTwoStages)
{
    // Release knob: stage times (ms) and the weight of stage 1.
    struct Case
    {
        double release, stage1Ms, stage2Ms, blend;
    };
    const Case cases[] = {{0.0, 20.0, 150.0, 0.8},
                          {0.25, 40.0, 375.0, 0.7},
                          {0.5, 60.0, 600.0, 0.6},
                          {1.0, 250.0, 2000.0, 0.45}};
    for (const double fs : {44100.0, 48000.0, 96000.0})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << fs << " Hz, release " << c.release);
            // Attack 0 has a 0.02 ms time constant, so 5 ms at 10 dB settles both stages before
            // the release starts.
            auto envelope = makeEnvelope(fs, 0.0, c.release);
            EXPECT_DOUBLE_EQ(envelope.releaseBlend, c.blend);
            ASSERT_NEAR(run(envelope, 10.0, samplesFor(5.0, fs)), 10.0, 1e-9) << "settled at 10 dB";

            double elapsedSamples = 0.0;
            for (const double checkMs : {c.stage1Ms, c.stage2Ms})
            {
                // elapsedSamples accumulates, so the second check is timed from the start of the
                // release, not from the first check.
                const int samples = samplesFor(checkMs, fs) - static_cast<int>(elapsedSamples);
                run(envelope, 0.0, samples);
                elapsedSamples += samples;
                const double t = elapsedSamples * 1000.0 / fs;
                // At release 0.5 after 60 ms: 10 * (0.6 * e^-1 + 0.4 * e^-0.1) is about 5.83 dB.
                const double expected = 10.0 * (c.blend * std::exp(-t / c.stage1Ms) +
                                                (1.0 - c.blend) * std::exp(-t / c.stage2Ms));
                EXPECT_NEAR(envelope.envelopeDb, expected, 1e-6) << "after " << checkMs << " ms";
            }
        }
}

TEST(GainEnvelope, RisingIsJudgedAgainstTheBlendedOutput)
{
    auto envelope = makeEnvelope(48000.0, 0.5, 0.5);
    run(envelope, 10.0, 4800);
    run(envelope, 0.0, 2400); // 50 ms of release: stage 1 is well below stage 2
    ASSERT_LT(envelope.stage1, envelope.envelopeDb);

    // A target above stage 1 but below the output is still a release for both stages.
    const double target = (envelope.stage1 + envelope.envelopeDb) / 2.0;
    // Stage values are captured before the call so the expected one-step update can be formed from
    // them.
    const double stage1 = envelope.stage1, stage2 = envelope.stage2;
    envelope.process(target);
    // Each stage moves by its own release coefficient even though the target is above stage 1, so
    // the attack or release choice depends on the blended output.
    EXPECT_DOUBLE_EQ(envelope.stage1, (stage1 - target) * envelope.release1Coef + target);
    EXPECT_DOUBLE_EQ(envelope.stage2, (stage2 - target) * envelope.release2Coef + target);

    // A target above the output attacks both stages.
    const double high = envelope.envelopeDb + 1.0;
    const double s1 = envelope.stage1, s2 = envelope.stage2;
    envelope.process(high);
    EXPECT_DOUBLE_EQ(envelope.stage1, (s1 - high) * envelope.attackCoef + high);
    EXPECT_DOUBLE_EQ(envelope.stage2, (s2 - high) * envelope.attackCoef + high);
}

TEST(GainEnvelope, RateChangeRetimesTheCoefficients)
{
    auto envelope = makeEnvelope(48000.0, 1.0, 0.5);
    const double at48k = envelope.attackCoef;
    envelope.sampleRate = 96000.0;
    // Coefficients follow exp(-1 / (tau * fs)); doubling fs halves the exponent, so the new
    // coefficient squared equals the old one.
    envelope.updateTimingCoefficients();
    // Twice the rate: the same time takes twice the samples.
    EXPECT_NEAR(envelope.attackCoef * envelope.attackCoef, at48k, 1e-12);
}
