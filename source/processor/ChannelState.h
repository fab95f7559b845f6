#pragma once

#include "processor/ChannelParameters.h"
#include "processor/DcBlocker.h"
#include "processor/GainEnvelope.h"
#include "processor/Saturator.h"
#include "processor/SidechainEq.h"
#include "processor/SidechainHpf.h"

#include <juce_audio_basics/juce_audio_basics.h>

// One compressor channel: envelope, saturator, sidechain filters for the base rate and for the
// oversampled detector, DC blocker and the smoothed per-channel gains.
struct ChannelState
{
    using LinearSmoothedGain = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    GainEnvelope envelope;
    Saturator saturator;
    SidechainHpf hpf;
    SidechainEq eq;
    DcBlocker dcBlocker;
    LinearSmoothedGain inputGain{1.0f};
    LinearSmoothedGain outputGain{1.0f};
    LinearSmoothedGain mixAmount{1.0f}; // 1 fully wet
    SidechainHpf hpfOversampled;
    SidechainEq eqOversampled;
};

// Initial state for 48 kHz: neutral filters, clean saturator, unity gains.
void initChannelState(ChannelState& state);

// Sets the rates of the envelope, the EQs and the DC blocker and clears every filter, envelope and DC
// blocker state. Coefficients, enabled flags, the saturator and the smoothed gains are kept.
void prepareChannel(ChannelState& state, double sampleRate);

// Once-per-block designs from a snapshot: the base-rate detector filters (high-pass at baseRate, EQ at
// its own rate) and the envelope timing.
void applyDetectorParameters(ChannelState& state, const ChannelParameters& parameters, double baseRate);
// The oversampled detector filters: high-pass at oversampledRate, EQ at its own rate.
void applyOversampledDetectorParameters(ChannelState& state, const ChannelParameters& parameters,
                                        double oversampledRate);
// Drive and bias of the channel's saturator.
void applySaturationParameters(ChannelState& state, const ChannelParameters& parameters);
