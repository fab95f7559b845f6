/*
 * Sets up and configures one ChannelState. initChannelState gives neutral values at 48 kHz.
 * prepareChannel sets rates and clears history once the real sample rate is known. The apply
 * functions turn a parameter snapshot into filter designs, envelope timing and saturator settings,
 * and the block processing calls them once per block.
 */
#include "processor/ChannelState.h"

#include <cmath>

namespace
{
constexpr double initialSampleRate = 48000.0;
constexpr double gainRampSeconds = 0.05;
// exp of this gives a drive of 0.05, and the makeup below becomes 20, restoring the level.
constexpr double cleanDriveLog = -2.9957323; // log(0.05)

void initSidechainHpf(SidechainHpf& hpf)
{
    hpf = SidechainHpf{};
}

void initGain(ChannelState::LinearSmoothedGain& gain)
{
    // Gains ramp linearly over 50 ms, which is 2400 steps at 48 kHz.
    gain.reset(initialSampleRate, gainRampSeconds);
    gain.setCurrentAndTargetValue(1.0f);
}
} // namespace

void initChannelState(ChannelState& state)
{
    state.envelope = GainEnvelope{};
    state.envelope.sampleRate = initialSampleRate;

    state.saturator = Saturator{};
    state.saturator.drive = std::exp(cleanDriveLog);
    state.saturator.makeup = 1.0 / state.saturator.drive;

    initSidechainHpf(state.hpf);
    initSidechainEq(state.eq);
    state.dcBlocker = DcBlocker{};
    initGain(state.inputGain);
    initGain(state.outputGain);
    initGain(state.mixAmount);
    initSidechainHpf(state.hpfOversampled);
    initSidechainEq(state.eqOversampled);
}

void prepareChannel(ChannelState& state, double sampleRate)
{
    state.envelope.sampleRate = sampleRate;
    state.envelope.updateTimingCoefficients();
    state.eq.sampleRate = sampleRate;
    state.eqOversampled.sampleRate = sampleRate;
    // A corner of 8 Hz.
    state.dcBlocker.coefficient = 1.0 - 50.26548245743669 / sampleRate;

    state.envelope.resetState();
    state.hpf.resetState();
    state.hpfOversampled.resetState();
    state.eq.resetSidechainEq();
    state.eqOversampled.resetSidechainEq();
    state.dcBlocker.x1 = 0.0;
    state.dcBlocker.y1 = 0.0;
}

void applyDetectorParameters(ChannelState& state, const ChannelParameters& parameters, double baseRate)
{
    // The high-pass is designed at baseRate, while the EQ designs at the rate stored in it, which
    // prepareChannel sets.
    state.hpf.designSidechainHpf(baseRate, parameters.scHpf);
    state.eq.updateSidechainEq(parameters.eqFreq, parameters.eqGain, parameters.eqQ);
    state.envelope.setTiming(parameters.attack, parameters.release);
}

void applyOversampledDetectorParameters(ChannelState& state, const ChannelParameters& parameters,
                                        double oversampledRate)
{
    state.hpfOversampled.designSidechainHpf(oversampledRate, parameters.scHpf);
    state.eqOversampled.updateSidechainEq(parameters.eqFreq, parameters.eqGain, parameters.eqQ);
}

void applySaturationParameters(ChannelState& state, const ChannelParameters& parameters)
{
    setSaturation(state.saturator, parameters.saturationDrive, parameters.saturationBias);
}
