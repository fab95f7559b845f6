/*
 * Prepares the processor for a sample rate and block size. It resets the gain ramps and jumps them
 * to the current parameter values. It builds 1-, 2- and 3-stage oversamplers for the main, dry and
 * detector paths, sizes the look delay lines and the bypass ring, and then updates the latency.
 * The ring length uses the 3-stage main oversampler's latency, so the oversamplers must be built
 * first. growForBlock enlarges the oversamplers and buffers when a block is longer than the
 * prepared size.
 */
#include "processor/ChannelState.h"
#include "processor/VelloxProcessor.h"

#include <cmath>

namespace
{
constexpr double rampSeconds = 0.05;
constexpr double bypassFadeSeconds = 0.015;
constexpr double longestLookSeconds = 0.02;

// Smallest power of two strictly greater than v.
int nextPowerOfTwoAbove(int v)
{
    // Smearing the highest set bit into every lower bit and then adding 1 gives the next power of
    // two. For example, 7 gives 8, and 8 becomes 15 and then 16, so an exact power still moves up.
    auto bits = static_cast<unsigned>(v);
    bits |= bits >> 1;
    bits |= bits >> 2;
    bits |= bits >> 4;
    bits |= bits >> 8;
    bits |= bits >> 16;
    return static_cast<int>(bits + 1);
}

void setGainsWithoutRamp(ChannelState& channel, const ChannelParameters& parameters)
{
    // Setting the current and target values together skips the ramp, so playback starts at the
    // stored level instead of fading in.
    channel.inputGain.setCurrentAndTargetValue(static_cast<float>(parameters.inputGain));
    channel.outputGain.setCurrentAndTargetValue(static_cast<float>(parameters.outputGain));
    channel.mixAmount.setCurrentAndTargetValue(static_cast<float>(parameters.mix));
}

void resetRamps(ChannelState& channel, double fs)
{
    // Sets the ramp length from the rate. For example, 0.05 s at 48 kHz is 2400 samples.
    channel.inputGain.reset(fs, rampSeconds);
    channel.outputGain.reset(fs, rampSeconds);
    channel.mixAmount.reset(fs, rampSeconds);
}
} // namespace

std::unique_ptr<juce::dsp::Oversampling<float>> VelloxProcessor::createOversampler(size_t numChannels,
                                                                                   int numStages)
{
    using Filter = juce::dsp::Oversampling<float>::FilterType;
    auto oversampler = std::make_unique<juce::dsp::Oversampling<float>>(numChannels);
    // The constructor already holds a factor-1 stage; without clearing it every factor gets an extra copy.
    oversampler->clearOversamplingStages();
    // Non-integer latency is kept, so the latency read later can be fractional.
    oversampler->setUsingIntegerLatency(false);

    // Zero stages gives a pass-through stage. prepareToPlay only asks for 1 to 3 stages.
    if (numStages == 0)
    {
        oversampler->addDummyOversamplingStage();
    }
    else if (numStages == 2)
    {
        // Two stages use a fixed pair of settings. The second stage has wider transitions and
        // shallower stopbands than the first.
        oversampler->addOversamplingStage(Filter::filterHalfBandPolyphaseIIR, 0.05f, -90.0f, 0.06f, -75.0f);
        oversampler->addOversamplingStage(Filter::filterHalfBandPolyphaseIIR, 0.215f, -80.0f, 0.155f, -65.0f);
    }
    else
    {
        // For other stage counts, the first stage uses 0.05/0.06 at -90/-75 dB. Later stages use
        // 0.10/0.12, and their stopbands rise 10 dB per stage: stage k = 2 gets -70/-55 dB.
        for (int k = 0; k < numStages; ++k)
        {
            const auto extra = static_cast<float>(10 * k);
            oversampler->addOversamplingStage(Filter::filterHalfBandPolyphaseIIR, k == 0 ? 0.05f : 0.10f,
                                              -90.0f + extra, k == 0 ? 0.06f : 0.12f, -75.0f + extra);
        }
    }
    return oversampler;
}

void VelloxProcessor::prepareToPlay(double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    sampleRate = newSampleRate;
    // Clamped to at least 1, so buffers and oversamplers are never sized to zero samples.
    maxBlockSize = juce::jmax(1, maximumExpectedSamplesPerBlock);
    const int numChannels = juce::jmax(1, getChannelCountOfBus(true, 0));

    prepareChannel(channelA, newSampleRate);
    prepareChannel(channelB, newSampleRate);

    resetRamps(channelA, newSampleRate);
    resetRamps(channelB, newSampleRate);
    inputTrimGain.reset(newSampleRate, rampSeconds);
    outputTrimGain.reset(newSampleRate, rampSeconds);

    setGainsWithoutRamp(channelA, snapshotChannelParameters(*this, ""));
    setGainsWithoutRamp(channelB, snapshotChannelParameters(*this, "B"));
    // Trims are stored in dB and turned into linear gain as 10^(dB/20). For example, -6 dB gives
    // about 0.501.
    inputTrimGain.setCurrentAndTargetValue(
        std::pow(10.0f, apvts.getRawParameterValue("inputTrim")->load() / 20.0f));
    outputTrimGain.setCurrentAndTargetValue(
        std::pow(10.0f, apvts.getRawParameterValue("outputTrim")->load() / 20.0f));

    const auto mainChannels = static_cast<size_t>(numChannels);
    // The slot is the stage count minus one, so slot 2 holds the 3-stage set whose latency sizes
    // the bypass ring below. The detector oversamplers always take two channels.
    for (int stages = 1; stages <= 3; ++stages)
    {
        const auto slot = static_cast<size_t>(stages - 1);
        mainOversamplers[slot] = createOversampler(mainChannels, stages);
        dryOversamplers[slot] = createOversampler(mainChannels, stages);
        detectorOversamplers[slot] = createOversampler(2, stages);
        for (auto* oversampler :
             {mainOversamplers[slot].get(), dryOversamplers[slot].get(), detectorOversamplers[slot].get()})
            oversampler->initProcessing(static_cast<size_t>(maxBlockSize));
        // Keeps each slot's main-path latency. Slot 2's value sets longestOsLatency further down.
        mainOversamplerLatency[slot].store(mainOversamplers[slot]->getLatencyInSamples());
    }

    // These buffers take two channels whatever the bus width.
    dryBuffer.setSize(2, maxBlockSize, false, false, true);
    detectorBuffer.setSize(2, maxBlockSize, false, false, true);

    envelopeRate = newSampleRate;
    oversampledFilterRate = 0.0;
    detectorWasOversampled = false;
    activeDetOs = pendingDetOs = detOs.load();

    // The active and pending indexes start equal with the switch gain at 1, so no oversampling
    // crossfade runs at the start.
    activeOsIndex = pendingOsIndex = targetOsIndex();
    osSwitchState = 0;
    osSwitchGain = 1.0f;
    osFadeOutDone = false;

    // For example, 0.02 s at 48 kHz is 960 samples. 960 + 3 = 963 rounds up to a length of 1024,
    // so the mask is 1023 for wrapping the write index.
    const int longestLook = static_cast<int>(std::ceil(longestLookSeconds * newSampleRate));
    delayLength = nextPowerOfTwoAbove(longestLook + 3);
    delayMask = delayLength - 1;
    delayWriteIndex = 0;
    for (auto* lines : {detectorDelayLines, mainDelayLines})
        for (int c = 0; c < 2; ++c)
            lines[c].assign(static_cast<size_t>(delayLength), 0.0f);

    updateLookDelays();

    const int longestOsLatency = static_cast<int>(std::ceil(mainOversamplerLatency[2].load()));
    // The ring holds the longest look delay plus the 3-stage latency plus one, and never fewer
    // than 2 samples.
    const int ringLength = juce::jmax(2, juce::jmax(1, longestLook + longestOsLatency) + 1);
    bypassChannels = numChannels;
    bypassDelayBuffer.setSize(numChannels, ringLength);
    bypassDelayBuffer.clear();
    inputCopy.setSize(numChannels, maxBlockSize);
    bypassWriteIndex = 0;
    bypassFade = 0.0f;
    // 0.015 s at 48 kHz is 720 samples, giving a step of about 0.00139 per sample. The jmax keeps
    // the fade at least one sample long.
    bypassFadeStep = 1.0f / static_cast<float>(juce::jmax(1.0, bypassFadeSeconds * newSampleRate));
    bypassDelayCurrent = 0;
    bypassDelayPrimed = false;

    updateLatency();

    numMeterChannels.exchange(numChannels);
}

void VelloxProcessor::growForBlock(int numSamples)
{
    // Buffers only grow here and never shrink. Slots that were never built are skipped.
    if (numSamples > maxBlockSize)
    {
        for (auto* group : {mainOversamplers, dryOversamplers, detectorOversamplers})
            for (int slot = 0; slot < 3; ++slot)
                if (group[slot] != nullptr)
                    group[slot]->initProcessing(static_cast<size_t>(numSamples));
        dryBuffer.setSize(dryBuffer.getNumChannels(), numSamples, false, false, true);
        detectorBuffer.setSize(detectorBuffer.getNumChannels(), numSamples, false, false, true);
        maxBlockSize = numSamples;
    }
    // inputCopy is checked separately because it sizes itself to bypassChannels and may lag
    // maxBlockSize.
    if (numSamples > inputCopy.getNumSamples())
        inputCopy.setSize(bypassChannels, numSamples, false, false, true);
}
