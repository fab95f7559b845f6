/*
 * Finishes each block in the processor. It mixes the dry signal with the DC-blocked wet signal
 * under the output trim and the oversampling fade, decodes mid/side, and gathers peaks and square
 * sums into BlockContext for publishMeters. It then crossfades to the saved input, delayed by the
 * published latency, through a ring whose write index, current delay and fade level persist across
 * blocks.
 */
#include "processor/BlockContext.h"
#include "processor/DspHelpers.h"
#include "processor/SmoothedRamp.h"

#include <cmath>

namespace
{
constexpr int outputChunk = 256;
} // namespace

void VelloxProcessor::runOutputStage(juce::AudioBuffer<float>& main, BlockContext& block)
{
    const int n = block.numSamples;
    const bool stereo = block.numChannels > 1;
    const bool midSide = block.midSide;
    float* left = main.getWritePointer(0);
    float* right = stereo ? main.getWritePointer(1) : nullptr;
    const float* dryL = dryBuffer.getReadPointer(0);
    const float* dryR = dryBuffer.getReadPointer(1);

    float peakL = 0.0f, peakR = 0.0f;
    double sumL = 0.0, sumR = 0.0;

    // The ramps run over a chunk first; then one loop per sample, in which the DC blockers' recursions and
    // the meter sums overlap.
    float gains[outputChunk], mixA[outputChunk], mixB[outputChunk];
    // In dual mode the right channel takes channel B's mix; otherwise both sides use channel A's
    // mix.
    const float* mix2 = block.dual ? mixB : mixA;
    // The blockers run on local copies and are stored back after the loop. On mono only the left
    // copy is stored, so channel B's blocker stays as it was.
    DcBlocker blockerL = channelA.dcBlocker, blockerR = channelB.dcBlocker;
    for (int start = 0; start < n; start += outputChunk)
    {
        const int count = std::min(outputChunk, n - start);
        fillOutputGains(gains, count);
        fillRamp(channelA.mixAmount, mixA, count);
        fillRamp(channelB.mixAmount, mixB, count);
        float* outL = left + start;
        const float* chunkDryL = dryL + start;

        if (!stereo)
        {
            for (int k = 0; k < count; ++k)
            {
                const auto wetL = static_cast<float>(blockerL.process(outL[k]));
                // The mix is a linear crossfade: at a mix of 0.25, a dry 1.0 and a wet 0.2 give
                // 0.75 + 0.05 = 0.8 before the gain.
                float l = ((1.0f - mixA[k]) * chunkDryL[k] + wetL * mixA[k]) * gains[k];
                // A NaN or infinite result becomes silence, so it reaches neither the host nor the
                // meters.
                l = std::isfinite(l) ? l : 0.0f;
                outL[k] = l;
                peakL = std::max(peakL, std::abs(l));
                sumL += static_cast<double>(l) * l;
            }
            continue;
        }

        float* outR = right + start;
        const float* chunkDryR = dryR + start;
        for (int k = 0; k < count; ++k)
        {
            const auto wetL = static_cast<float>(blockerL.process(outL[k]));
            const auto wetR = static_cast<float>(blockerR.process(outR[k]));
            float l = (1.0f - mixA[k]) * chunkDryL[k] + wetL * mixA[k];
            float r = (1.0f - mix2[k]) * chunkDryR[k] + wetR * mix2[k];
            // The two mixed signals are mid and side, decoded as L = M + S and R = M - S. A mid of
            // 0.5 and a side of 0.1 give 0.6 and 0.4 before the gain.
            if (midSide)
            {
                const float m = l, s = r;
                l = (m + s) * gains[k];
                r = (m - s) * gains[k];
            }
            else
            {
                l *= gains[k];
                r *= gains[k];
            }
            l = std::isfinite(l) ? l : 0.0f;
            r = std::isfinite(r) ? r : 0.0f;
            outL[k] = l;
            outR[k] = r;
            peakL = std::max(peakL, std::abs(l));
            sumL += static_cast<double>(l) * l;
            peakR = std::max(peakR, std::abs(r));
            sumR += static_cast<double>(r) * r;
        }
    }
    channelA.dcBlocker = blockerL;
    if (stereo)
        channelB.dcBlocker = blockerR;

    block.outPeak[0] = peakL;
    block.outPeak[1] = peakR;
    block.outSumSq[0] = sumL;
    block.outSumSq[1] = sumR;
}

void VelloxProcessor::fillOutputGains(float* gains, int count)
{
    // State 0 means no oversampling switch is under way. The trim ramp is scaled by the held
    // switch gain, which a finished fade-in leaves at 1.
    if (osSwitchState == 0)
    {
        fillRamp(outputTrimGain, gains, count);
        juce::FloatVectorOperations::multiply(gains, osSwitchGain, count);
        return;
    }

    // An oversampling change fades the output out and, after the switch, in again.
    const float fadeStep = 1.0f / static_cast<float>(juce::jmax(1, static_cast<int>(sampleRate * 0.005f)));
    for (int k = 0; k < count; ++k)
    {
        // State 1 ramps down to zero, sets osFadeOutDone and then holds at zero, because this
        // method never leaves state 1. State 2 ramps up to 1 and returns to state 0.
        if (osSwitchState == 1)
        {
            osSwitchGain -= fadeStep;
            if (osSwitchGain <= 0.0f)
            {
                osSwitchGain = 0.0f;
                osFadeOutDone = true;
            }
        }
        else if (osSwitchState == 2)
        {
            osSwitchGain += fadeStep;
            if (osSwitchGain >= 1.0f)
            {
                osSwitchGain = 1.0f;
                osSwitchState = 0;
            }
        }
        gains[k] = outputTrimGain.getNextValue() * osSwitchGain;
    }
}

void VelloxProcessor::publishMeters(const BlockContext& block)
{
    const int n = block.numSamples;
    for (int c = 0; c < 2; ++c)
    {
        auto& channel = meters[c];
        if (c < block.numChannels)
        {
            channel.inPeakDb.exchange(static_cast<float>(toDecibels(block.inPeak[c])));
            channel.outPeakDb.exchange(static_cast<float>(toDecibels(block.outPeak[c])));
            channel.inRmsDb.exchange(static_cast<float>(toDecibels(block.inRms[c])));
            // Output RMS comes from the block's square sum, and jmax keeps an empty block from
            // dividing by zero.
            channel.outRmsDb.exchange(
                static_cast<float>(toDecibels(std::sqrt(block.outSumSq[c] / juce::jmax(1, n)))));
        }
        else
        {
            // Because of the 1e-9 floor in toDecibels, silence reads as about -180 dB.
            const auto silence = static_cast<float>(toDecibels(0.0));
            channel.inPeakDb.exchange(silence);
            channel.outPeakDb.exchange(silence);
            channel.inRmsDb.exchange(silence);
            channel.outRmsDb.exchange(silence);
        }
        // A channel that the bus lacks mirrors channel A's reduction.
        const int source = c < block.numChannels ? c : 0;
        channel.grDb.exchange(static_cast<float>(block.maxEnv[source]));
        channel.grLimitDb.exchange(static_cast<float>(block.maxLimit[source]));
    }

    const float hostReduction =
        block.bypass ? 0.0f : static_cast<float>(std::max(block.maxEnv[0], block.maxEnv[1]));
    gainReductionShared->exchange(hostReduction);
    // The host parameter is only notified when the reduction moves by more than 0.005 dB, and the
    // value is clamped to 0..40 dB before it is normalised.
    if (grMeterParameter != nullptr && std::abs(hostReduction - lastHostGr) > 0.005f)
    {
        lastHostGr = hostReduction;
        grMeterParameter->setValueNotifyingHost(
            grMeterParameter->getNormalisableRange().convertTo0to1(juce::jlimit(0.0f, 40.0f, hostReduction)));
    }
}

void VelloxProcessor::applyBypassCrossfade(juce::AudioBuffer<float>& main, const BlockContext& block)
{
    const int n = block.numSamples;
    const int ringLength = bypassDelayBuffer.getNumSamples();
    if (ringLength == 0)
        return;
    // The target delay is the published latency, clamped below the ring length so that a single
    // wrap of the read index is enough.
    const int target = juce::jlimit(0, ringLength - 1, bypassDelayTarget.load());
    const float fadeTarget = block.bypass ? 1.0f : 0.0f;
    const int channels = juce::jmin(main.getNumChannels(), bypassChannels);

    // On the first call the delay jumps straight to its target instead of sliding there one sample
    // at a time.
    if (!bypassDelayPrimed)
    {
        bypassDelayCurrent = target;
        bypassDelayPrimed = true;
    }

    float* const* ring = bypassDelayBuffer.getArrayOfWritePointers();
    const float* const* input = inputCopy.getArrayOfReadPointers();
    float* const* output = main.getArrayOfWritePointers();
    int writeIndex = bypassWriteIndex;

    if (bypassFade == 0.0f && fadeTarget == 0.0f && bypassDelayCurrent == target)
    {
        // Steadily processing: the ring only records the input, span by span up to its end.
        int done = 0;
        while (done < n)
        {
            const int span = std::min(n - done, ringLength - writeIndex);
            for (int c = 0; c < channels; ++c)
                std::copy(input[c] + done, input[c] + done + span, ring[c] + writeIndex);
            done += span;
            writeIndex = writeIndex + span == ringLength ? 0 : writeIndex + span;
        }
    }
    else if (bypassFade == fadeTarget && bypassDelayCurrent == target)
    {
        const int delay = bypassDelayCurrent;
        const bool replace = fadeTarget >= 1.0f;
        for (int i = 0; i < n; ++i)
        {
            // The ring is written before it is read, so a delay of 0 returns the current input
            // sample.
            int readIndex = writeIndex - delay;
            readIndex += readIndex < 0 ? ringLength : 0;
            for (int c = 0; c < channels; ++c)
            {
                ring[c][writeIndex] = input[c][i];
                if (replace)
                    output[c][i] = ring[c][readIndex];
            }
            writeIndex = writeIndex + 1 == ringLength ? 0 : writeIndex + 1;
        }
    }
    else
    {
        // During a transition the fade moves by bypassFadeStep and the delay by one sample per
        // sample toward their targets, so a latency change slides instead of jumping.
        for (int i = 0; i < n; ++i)
        {
            if (bypassFade < fadeTarget)
                bypassFade = std::min(fadeTarget, bypassFade + bypassFadeStep);
            else if (bypassFade > fadeTarget)
                bypassFade = std::max(fadeTarget, bypassFade - bypassFadeStep);
            if (bypassDelayCurrent != target)
                bypassDelayCurrent += bypassDelayCurrent < target ? 1 : -1;

            int readIndex = writeIndex - bypassDelayCurrent;
            readIndex += readIndex < 0 ? ringLength : 0;
            for (int c = 0; c < channels; ++c)
            {
                ring[c][writeIndex] = input[c][i];
                const float delayed = ring[c][readIndex];
                const float processed = output[c][i];
                // Between 0 and 1 the output is a linear crossfade; at 0 the processed sample is
                // left untouched.
                if (bypassFade >= 1.0f)
                    output[c][i] = delayed;
                else if (bypassFade > 0.0f)
                    output[c][i] = processed + (delayed - processed) * bypassFade;
            }
            writeIndex = writeIndex + 1 == ringLength ? 0 : writeIndex + 1;
        }
    }
    bypassWriteIndex = writeIndex;
}
