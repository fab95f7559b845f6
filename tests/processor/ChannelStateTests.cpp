/*
 * Exercises the per-channel DSP state. initChannelState resets every block to a neutral 48 kHz
 * state, and prepareChannel sets the working rate and clears signal history while keeping filter
 * designs. The apply functions then copy a ChannelParameters snapshot into the envelope, sidechain
 * filters and saturator. The base-rate and oversampled copies of the high-pass filter and EQ are
 * configured by separate calls, so the tests check which copy each call touches. makeUsedChannel
 * supplies a channel with every field moved, so any value a reset fails to restore shows up.
 */
#include "processor/ChannelState.h"
#include "processor/GainModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A channel with every state and coefficient moved away from its initial value.
ChannelState makeUsedChannel()
{
    ChannelState state;
    initChannelState(state);
    // Driving the envelope at 8 dB for 100 samples leaves non-zero stage values for the reset
    // checks to clear.
    state.envelope.setTiming(0.9, 0.1);
    for (int n = 0; n < 100; ++n)
        state.envelope.process(8.0);
    setSaturation(state.saturator, 0.5, 0.5);
    state.hpf.designSidechainHpf(48000.0, 100.0);
    state.hpfOversampled.designSidechainHpf(96000.0, 100.0);
    const double freqs[4] = {80.0, 300.0, 1500.0, 6000.0};
    const double gains[4] = {3.0, 0.0, -3.0, 0.0};
    state.eq.updateSidechainEq(freqs, gains, nullptr);
    state.eqOversampled.updateSidechainEq(freqs, gains, nullptr);
    // Ten samples of an offset sine fill the filter histories and the DC blocker's x1 and y1.
    for (int n = 0; n < 10; ++n)
    {
        const double x = std::sin(n * 0.3) + 0.2;
        state.hpf.processSample(x);
        state.hpfOversampled.processSample(x);
        state.eq.processSample(x);
        state.eqOversampled.processSample(x);
        state.dcBlocker.process(x);
    }
    // One smoothed value is left mid-ramp (output only gets a new target) and two are settled, so
    // both kinds of smoother state are covered.
    state.inputGain.setCurrentAndTargetValue(2.0f);
    state.outputGain.setTargetValue(0.5f);
    state.mixAmount.setCurrentAndTargetValue(0.3f);
    return state;
}
} // namespace

TEST(ChannelState, InitialStateIsNeutralAt48k)
{
    ChannelState state = makeUsedChannel();
    // Re-initialising a used channel must give the same neutral values as a fresh one.
    initChannelState(state);

    EXPECT_EQ(state.envelope.sampleRate, 48000.0);
    EXPECT_EQ(state.envelope.attack, 0.5);
    EXPECT_EQ(state.envelope.release, 0.5);
    EXPECT_EQ(state.envelope.attackCoef, 0.0);
    EXPECT_EQ(state.envelope.release1Coef, 0.0);
    EXPECT_EQ(state.envelope.release2Coef, 0.0);
    EXPECT_EQ(state.envelope.releaseBlend, 1.0);
    EXPECT_EQ(state.envelope.envelopeDb, 0.0);
    EXPECT_EQ(state.envelope.stage1, 0.0);
    EXPECT_EQ(state.envelope.stage2, 0.0);

    // Neutral saturation uses a small drive of about 0.05, with makeup set to its reciprocal.
    EXPECT_NEAR(state.saturator.drive, 0.05, 1e-6);
    EXPECT_DOUBLE_EQ(state.saturator.makeup, 1.0 / state.saturator.drive);
    EXPECT_EQ(state.saturator.bias, 0.0);
    EXPECT_EQ(state.saturator.tanhBias, 0.0);

    for (const auto* hpf : {&state.hpf, &state.hpfOversampled})
    {
        EXPECT_FALSE(hpf->enabled);
        // A neutral biquad passes its input: b0 is 1, the other coefficients and all history are
        // zero, and the block is disabled.
        EXPECT_EQ(hpf->b0, 1.0);
        EXPECT_EQ(hpf->a1, 0.0);
        EXPECT_EQ(hpf->y1, 0.0);
    }
    for (const auto* eq : {&state.eq, &state.eqOversampled})
    {
        EXPECT_EQ(eq->sampleRate, 48000.0);
        for (size_t band = 0; band < 4; ++band)
        {
            EXPECT_FALSE(eq->enabled[band]);
            EXPECT_EQ(eq->sections[band].b0, 1.0);
            EXPECT_EQ(eq->sections[band].a2, 0.0);
            EXPECT_EQ(eq->state[band].y1, 0.0);
        }
    }
    // The DC blocker starts at coefficient 0.999; prepareChannel retunes it for the actual rate.
    EXPECT_EQ(state.dcBlocker.coefficient, 0.999);
    EXPECT_EQ(state.dcBlocker.x1, 0.0);
    EXPECT_EQ(state.dcBlocker.y1, 0.0);
    for (auto* gain : {&state.inputGain, &state.outputGain, &state.mixAmount})
    {
        EXPECT_EQ(gain->getCurrentValue(), 1.0f);
        EXPECT_EQ(gain->getTargetValue(), 1.0f);
        EXPECT_FALSE(gain->isSmoothing());
    }
}

TEST(ChannelState, PrepareSetsRatesAndClearsStateButKeepsDesigns)
{
    ChannelState state = makeUsedChannel();
    const auto hpfB0 = state.hpf.b0;
    const auto eqSection = state.eq.sections[0];
    const auto drive = state.saturator.drive;

    // 44.1 kHz differs from the 48 kHz set by init, so any rate-dependent value that
    // prepareChannel skipped would be caught.
    prepareChannel(state, 44100.0);

    // The coefficient is 1 minus a fixed constant divided by the rate, so it approaches 1 as the
    // rate rises.
    EXPECT_EQ(state.dcBlocker.coefficient, 1.0 - 50.26548245743669 / 44100.0);
    EXPECT_EQ(state.eq.sampleRate, 44100.0);
    // Both EQ copies take the base rate here; the oversampled EQ's rate is assigned separately, as
    // SnapshotDesignsReachTheBlocks does by hand.
    EXPECT_EQ(state.eqOversampled.sampleRate, 44100.0);
    EXPECT_EQ(state.envelope.sampleRate, 44100.0);
    // The envelope keeps its attack setting of 0.9 and recomputes the coefficient for the new rate
    // as exp(-1 / attack time in samples).
    EXPECT_DOUBLE_EQ(state.envelope.attackCoef, std::exp(-1.0 / (attackTimeMs(0.9) * 0.001 * 44100.0)));
    EXPECT_EQ(state.envelope.attack, 0.9);

    EXPECT_EQ(state.envelope.envelopeDb, 0.0);
    EXPECT_EQ(state.envelope.stage1, 0.0);
    EXPECT_EQ(state.envelope.stage2, 0.0);
    for (const auto* hpf : {&state.hpf, &state.hpfOversampled})
    {
        EXPECT_EQ(hpf->x1, 0.0);
        EXPECT_EQ(hpf->x2, 0.0);
        EXPECT_EQ(hpf->y1, 0.0);
        EXPECT_EQ(hpf->y2, 0.0);
        EXPECT_TRUE(hpf->enabled);
    }
    for (const auto* eq : {&state.eq, &state.eqOversampled})
        for (const auto& s : eq->state)
        {
            EXPECT_EQ(s.x1, 0.0);
            EXPECT_EQ(s.y2, 0.0);
        }
    EXPECT_EQ(state.dcBlocker.x1, 0.0);
    EXPECT_EQ(state.dcBlocker.y1, 0.0);

    // Only history is cleared: coefficients, enabled flags, drive and smoothed gain values stay as
    // makeUsedChannel left them.
    EXPECT_EQ(state.hpf.b0, hpfB0);
    EXPECT_EQ(state.eq.sections[0].b0, eqSection.b0);
    EXPECT_TRUE(state.eq.enabled[0]);
    EXPECT_EQ(state.saturator.drive, drive);
    EXPECT_EQ(state.inputGain.getCurrentValue(), 2.0f);
    EXPECT_EQ(state.outputGain.getTargetValue(), 0.5f);
    EXPECT_EQ(state.mixAmount.getCurrentValue(), 0.3f);
}

TEST(ChannelState, DcBlockerRemovesOffsetAndPassesAudio)
{
    for (const double fs : {44100.0, 96000.0})
    {
        ChannelState state;
        initChannelState(state);
        prepareChannel(state, fs);
        double sum = 0.0, peak = 0.0;
        // One second of input: the first half lets the blocker settle and only the second half is
        // measured.
        const int total = static_cast<int>(fs);
        for (int n = 0; n < total; ++n)
        {
            const double x = 0.5 + 0.25 * std::sin(2.0 * 3.141592653589793 * 1000.0 * n / fs);
            const double y = state.dcBlocker.process(x);
            if (n >= total / 2)
            {
                sum += y;
                peak = std::max(peak, std::abs(y));
            }
        }
        // The mean of the measured half must be near zero, showing the 0.5 offset is gone, and the
        // peak near 0.25, showing the 1 kHz sine passes.
        EXPECT_NEAR(sum / (total - total / 2), 0.0, 1e-3) << fs;
        EXPECT_NEAR(peak, 0.25, 0.005) << fs;
    }
}

TEST(ChannelState, SnapshotDesignsReachTheBlocks)
{
    ChannelState state;
    initChannelState(state);
    prepareChannel(state, 48000.0);

    ChannelParameters parameters;
    parameters.scHpf = 120.0;
    parameters.attack = 0.2;
    parameters.release = 0.8;
    parameters.eqFreq[2] = 1500.0;
    parameters.eqGain[2] = 6.0;
    parameters.eqQ[2] = 2.0;
    parameters.saturationDrive = 0.4;
    parameters.saturationBias = 0.1;

    // applyDetectorParameters designs only the base-rate filters and sets the envelope timing; the
    // oversampled high-pass stays disabled until its own call.
    applyDetectorParameters(state, parameters, 48000.0);
    EXPECT_TRUE(state.hpf.enabled);
    EXPECT_FALSE(state.hpfOversampled.enabled);
    EXPECT_EQ(state.envelope.attack, 0.2);
    EXPECT_EQ(state.envelope.release, 0.8);
    EXPECT_TRUE(state.eq.enabled[2]);
    EXPECT_EQ(state.eq.sections[2].b0, designEqBand(2, 48000.0, 1500.0, 6.0, 2.0).b0);

    // prepareChannel gave the oversampled EQ the base rate, so it is set to 192 kHz here before
    // the oversampled designs are applied.
    state.eqOversampled.sampleRate = 192000.0;
    applyOversampledDetectorParameters(state, parameters, 192000.0);
    SidechainHpf reference;
    reference.designSidechainHpf(192000.0, 120.0);
    EXPECT_EQ(state.hpfOversampled.b1, reference.b1);
    EXPECT_EQ(state.eqOversampled.sections[2].a1, designEqBand(2, 192000.0, 1500.0, 6.0, 2.0).a1);

    // Saturation has its own apply call; the result must equal setSaturation with the snapshot's
    // drive and bias.
    applySaturationParameters(state, parameters);
    Saturator expected;
    setSaturation(expected, 0.4, 0.1);
    EXPECT_EQ(state.saturator.drive, expected.drive);
    EXPECT_EQ(state.saturator.bias, expected.bias);
}
