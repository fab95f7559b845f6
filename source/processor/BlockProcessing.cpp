/*
 * Runs one audio block of the compressor. It cleans the main and sidechain input and snapshots
 * both channel parameter sets into a BlockContext. The block then passes through the input stage,
 * the oversampling switch logic, the filter designs and the detector and gain stage. After that
 * comes saturation and output, or only metering when the sidechain is being listened to. The
 * BlockContext carries the block's flags, snapshots and meter sums from stage to stage. The
 * oversampling switch is a small state machine kept in processor members and advanced at most once
 * per block.
 */
#include "processor/BlockContext.h"

#include <cmath>

namespace
{
void replaceNonFinite(float* samples, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = std::isfinite(samples[i]) ? samples[i] : 0.0f;
}

void setRampTargets(ChannelState& channel, const ChannelParameters& parameters)
{
    channel.inputGain.setTargetValue(static_cast<float>(parameters.inputGain));
    channel.outputGain.setTargetValue(static_cast<float>(parameters.outputGain));
    channel.mixAmount.setTargetValue(static_cast<float>(parameters.mix));
}

// A channel B that starts running on its own parameters must not inherit the linked detector's history.
void clearDetectorHistory(ChannelState& channel)
{
    channel.envelope.resetState();
    channel.hpf.resetState();
    channel.eq.resetSidechainEq();
    channel.hpfOversampled.resetState();
    channel.eqOversampled.resetSidechainEq();
}

} // namespace

void VelloxProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Flushes denormals for the whole block, so recursive filter and envelope tails do not fall
    // into slow denormal arithmetic.
    juce::ScopedNoDenormals noDenormals;

    auto main = getBusBuffer(buffer, true, 0);
    const int numSamples = buffer.getNumSamples();
    const int numChannels = juce::jmin(main.getNumChannels(), 2);
    // An empty block, or one with no main channels, leaves the buffer and all filter, ramp and
    // delay state untouched.
    if (numSamples == 0 || numChannels == 0)
        return;

    growForBlock(numSamples);

    BlockContext block;
    block.numSamples = numSamples;
    block.numChannels = numChannels;

    // Non-finite input is zeroed first, so a NaN cannot enter the recursive filters or the
    // envelope and stay in their history.
    for (int c = 0; c < numChannels; ++c)
        replaceNonFinite(main.getWritePointer(c), numSamples);

    int sidechainChannels = 0;
    if (getBusCount(true) > 1)
    {
        auto sidechain = getBusBuffer(buffer, true, 1);
        sidechainChannels = juce::jmin(sidechain.getNumChannels(), 2);
        for (int c = 0; c < sidechainChannels; ++c)
        {
            replaceNonFinite(sidechain.getWritePointer(c), numSamples);
            block.sidechain[c] = sidechain.getReadPointer(c);
        }
        // A mono sidechain feeds both detector inputs through the same pointer.
        if (sidechainChannels == 1)
            block.sidechain[1] = block.sidechain[0];
    }

    // A copy of the cleaned input, taken before any stage changes the buffer and limited to
    // bypassChannels channels.
    const int copiedChannels = juce::jmin(main.getNumChannels(), bypassChannels);
    for (int c = 0; c < copiedChannels; ++c)
        inputCopy.copyFrom(c, 0, main, c, 0, numSamples);

    block.bypass = globalSources.bypass->load() > 0.5f;
    block.midSide = numChannels > 1 && getStereoMode() == static_cast<int>(StereoMode::midSide);
    block.dual = numChannels > 1 && isDualChannelMode();
    block.summedSidechain = globalSources.summedSidechain->load() > 0.5f;
    // The choice parameter is rounded to the nearest index. The sidechain counts as external only
    // when at least one sidechain channel exists; otherwise the detector reads the main signal.
    block.external =
        sidechainChannels > 0 && static_cast<int>(globalSources.sidechainSource->load() + 0.5f) ==
                                     static_cast<int>(SidechainSource::external);
    block.analyserOn = analyserEnabled.load();
    block.listen = sidechainListen.load();
    block.snapA = snapshotChannelParameters(*this, "");
    block.snapB = snapshotChannelParameters(*this, "B");

    setRampTargets(channelA, block.snapA);
    // In linked mode channel B ramps toward set A, so both channels get identical input, output
    // and mix gains.
    setRampTargets(channelB, block.dual ? block.snapB : block.snapA);
    // The trims are in decibels: 6 dB gives a linear target of about 1.995, and 0 dB gives 1.
    inputTrimGain.setTargetValue(std::pow(10.0f, globalSources.inputTrim->load() / 20.0f));
    outputTrimGain.setTargetValue(std::pow(10.0f, globalSources.outputTrim->load() / 20.0f));

    runInputStage(main, block);

    // Channel B's detector history is cleared only on the block where dual mode switches on. This
    // happens after the input stage and before the detector runs.
    if (block.dual && !dualWasActive)
        clearDetectorHistory(channelB);
    dualWasActive = block.dual;
    updateLookDelays();

    runBlockStartLogic(block);
    designChannelFilters(block);
    runDetectorAndGain(main, block);

    // The detector stage never oversamples while listening, so in that case it has already written
    // the filtered detector signal into the main buffer. Only that signal's meters are taken here.
    if (!block.listen)
    {
        runSaturation(main, block);
        runOutputStage(main, block);
    }
    else
    {
        for (int c = 0; c < numChannels; ++c)
        {
            // Zeroed again because the buffer now holds filter output rather than the cleaned
            // input.
            replaceNonFinite(main.getWritePointer(c), numSamples);
            const float rms = main.getRMSLevel(c, 0, numSamples);
            block.outPeak[c] = main.getMagnitude(c, 0, numSamples);
            // The sum of squares is rebuilt from the RMS as rms² × n: an RMS of 0.5 over 512
            // samples gives 128.
            block.outSumSq[c] = static_cast<double>(rms) * rms * numSamples;
        }
    }

    publishMeters(block);
    applyBypassCrossfade(main, block);
}

// Applies the global input trim, converts to mid/side when that mode is on, copies the result into
// dryBuffer and measures the input peak and RMS from that copy.
void VelloxProcessor::runInputStage(juce::AudioBuffer<float>& main, BlockContext& block)
{
    const int n = block.numSamples;
    const int numChannels = block.numChannels;

    // While ramping, the trim advances one step per sample and is shared by all channels. Once
    // settled, a unity trim skips the multiply.
    if (inputTrimGain.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const float trim = inputTrimGain.getNextValue();
            for (int c = 0; c < numChannels; ++c)
                main.getWritePointer(c)[i] *= trim;
        }
    }
    else if (const float trim = inputTrimGain.getTargetValue(); trim != 1.0f)
    {
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::multiply(main.getWritePointer(c), trim, n);
    }

    if (block.midSide)
    {
        float* left = main.getWritePointer(0);
        float* right = main.getWritePointer(1);
        for (int i = 0; i < n; ++i)
        {
            const float l = left[i], r = right[i];
            // Mid is (L+R)/2 and side is (L−R)/2: L 1 and R 0.5 give mid 0.75 and side 0.25.
            left[i] = (l + r) * 0.5f;
            right[i] = (l - r) * 0.5f;
        }
    }

    for (int c = 0; c < numChannels; ++c)
        dryBuffer.copyFrom(c, 0, main, c, 0, n);

    // Both channels in one loop, each summed in sample order.
    const float* dryL = dryBuffer.getReadPointer(0);
    // In mono the right pointer aliases the left, so the right sums are computed but never stored.
    const float* dryR = dryBuffer.getReadPointer(numChannels > 1 ? 1 : 0);
    float peakL = 0.0f, peakR = 0.0f;
    double sumL = 0.0, sumR = 0.0;
    for (int i = 0; i < n; ++i)
    {
        peakL = std::max(peakL, std::abs(dryL[i]));
        sumL += static_cast<double>(dryL[i]) * dryL[i];
        peakR = std::max(peakR, std::abs(dryR[i]));
        sumR += static_cast<double>(dryR[i]) * dryR[i];
    }
    block.inPeak[0] = peakL;
    // n is non-zero here because processBlock returns early on empty blocks.
    block.inRms[0] = static_cast<float>(std::sqrt(sumL / n));
    if (numChannels > 1)
    {
        block.inPeak[1] = peakR;
        block.inRms[1] = static_cast<float>(std::sqrt(sumR / n));
    }
}

// Advances the oversampling switch. osSwitchState 0 is idle. A change in the target factor or in
// the detector setting moves it to 1 and records the pending choice. Once osFadeOutDone is set,
// the pending choice becomes active, its oversamplers are reset and the state becomes 2. The
// detector rates, envelope timing and filter histories are then brought in line with the active
// choice.
void VelloxProcessor::runBlockStartLogic(BlockContext& block)
{
    // While listening the switch does not advance, so a pending change waits until listening ends.
    if (!block.listen)
    {
        if (osFadeOutDone)
        {
            activeOsIndex = pendingOsIndex;
            activeDetOs = pendingDetOs;
            if (activeOsIndex > 0 && mainOversamplers[activeOsIndex - 1] != nullptr)
            {
                // Resets the newly active oversamplers, so they start without history from their
                // last use.
                mainOversamplers[activeOsIndex - 1]->reset();
                dryOversamplers[activeOsIndex - 1]->reset();
                detectorOversamplers[activeOsIndex - 1]->reset();
            }
            osFadeOutDone = false;
            osSwitchState = 2;
        }

        const int target = targetOsIndex();
        const int detectorOs = detOs.load();
        if (osSwitchState == 0 && (target != activeOsIndex || detectorOs != activeDetOs))
        {
            osSwitchState = 1;
            pendingOsIndex = target;
            pendingDetOs = detectorOs;
        }
        else if (osSwitchState == 1 && !osFadeOutDone)
        {
            pendingOsIndex = target;
            pendingDetOs = detectorOs;
        }
    }

    // The factor is a power of two of the index: index 2 gives 4x.
    block.factor = 1 << activeOsIndex;
    block.oversampledDetector = !block.listen && activeDetOs != 0 && activeOsIndex > 0 &&
                                mainOversamplers[activeOsIndex - 1] != nullptr;
    // At 48 kHz with factor 4, the detector runs at 192 kHz; otherwise it runs at the base rate.
    const double detectorRate = block.oversampledDetector ? block.factor * sampleRate : sampleRate;

    if (detectorRate != envelopeRate)
    {
        for (auto* channel : {&channelA, &channelB})
        {
            channel->envelope.sampleRate = detectorRate;
            channel->envelope.updateTimingCoefficients();
        }
        envelopeRate = detectorRate;
    }

    // The oversampled filters are cleared for the new rate. Their coefficients are designed
    // afterwards in designChannelFilters from oversampledFilterRate.
    if (block.oversampledDetector && detectorRate != oversampledFilterRate)
    {
        for (auto* channel : {&channelA, &channelB})
        {
            channel->eqOversampled.sampleRate = detectorRate;
            channel->eqOversampled.resetSidechainEq();
            channel->hpfOversampled.resetState();
        }
        oversampledFilterRate = detectorRate;
    }

    // On a switch between base-rate and oversampled detection, the filters being switched to are
    // cleared, so they do not resume from stale history.
    if (block.oversampledDetector != detectorWasOversampled)
    {
        for (auto* channel : {&channelA, &channelB})
        {
            if (block.oversampledDetector)
            {
                channel->hpfOversampled.resetState();
                channel->eqOversampled.resetSidechainEq();
            }
            else
            {
                channel->hpf.resetState();
                channel->eq.resetSidechainEq();
            }
        }
        detectorWasOversampled = block.oversampledDetector;
    }
}

void VelloxProcessor::designChannelFilters(BlockContext& block)
{
    applyDetectorParameters(channelA, block.snapA, sampleRate);
    // Drive and bias are global: both saturators follow set A.
    applySaturationParameters(channelA, block.snapA);
    applySaturationParameters(channelB, block.snapA);
    // Channel B's detector filters and timing are designed only in dual mode, because linked mode
    // runs the shared detector on channel A.
    if (block.dual)
        applyDetectorParameters(channelB, block.snapB, sampleRate);

    if (block.oversampledDetector)
    {
        applyOversampledDetectorParameters(channelA, block.snapA, oversampledFilterRate);
        if (block.dual)
            applyOversampledDetectorParameters(channelB, block.snapB, oversampledFilterRate);
    }
}
