/*
 * Runs the look delays, the sidechain detector and the gain stage for one block, in chunks of at
 * most 256 samples so every scratch array fits on the stack. Each chunk fills the per-sample gain
 * ramps and pushes the detector source and the main signal through ring buffers with separate
 * delays. It then either leaves compression to the oversampled saturator, or runs the high-pass,
 * EQ and gain computer at the base rate and applies the gains. The ring write position and the
 * analyser index persist in processor members between blocks.
 */
#include "processor/BlockContext.h"
#include "processor/DetectorChain.h"
#include "processor/LookDelay.h"
#include "processor/SmoothedRamp.h"

namespace
{
constexpr int detectorChunk = 256;

} // namespace

void VelloxProcessor::runDetectorAndGain(juce::AudioBuffer<float>& main, BlockContext& block)
{
    const int n = block.numSamples;
    const bool stereo = block.numChannels > 1;
    const bool dual = block.dual;
    const bool midSide = block.midSide;

    float* mainL = main.getWritePointer(0);
    float* mainR = stereo ? main.getWritePointer(1) : nullptr;
    float* dryL = dryBuffer.getWritePointer(0);
    // detectorR is written even for mono input, so dryBuffer and detectorBuffer need two channels.
    float* dryR = dryBuffer.getWritePointer(1);
    float* detectorL = detectorBuffer.getWritePointer(0);
    float* detectorR = detectorBuffer.getWritePointer(1);

    // Null unless the sidechain is external, in which case the main signal is the detector source.
    const float* sidechainL = block.external ? block.sidechain[0] : nullptr;
    const float* sidechainR = block.external ? block.sidechain[1] : nullptr;

    float* detectorLineL = detectorDelayLines[0].data();
    float* detectorLineR = detectorDelayLines[1].data();
    float* mainLineL = mainDelayLines[0].data();
    float* mainLineR = mainDelayLines[1].data();
    const int mask = delayMask;
    const int behind = lookBehindSamples;
    const int ahead = lookAheadSamples.load();
    // A local copy that every chunk advances. It is stored back once the block ends.
    int writeIndex = delayWriteIndex;

    // A chunk through the look delays: the detector input behind, the main signal ahead.
    float detectorSourceL[detectorChunk], detectorSourceR[detectorChunk];
    float delayedDetectorL[detectorChunk], delayedDetectorR[detectorChunk];
    float delayedL[detectorChunk], delayedR[detectorChunk];
    auto delayChunk = [&](int start, int count)
    {
        const float* sourceL = mainL + start;
        // In mono the right source aliases the left.
        const float* sourceR = stereo ? mainR + start : sourceL;
        const float* inputL = sourceL;
        const float* inputR = sourceR;
        if (sidechainL != nullptr)
        {
            sourceL = sidechainL + start;
            sourceR = sidechainR + start;
            // The main input was already converted to mid/side in the input stage, so an external
            // sidechain is converted here to match.
            if (midSide)
            {
                for (int k = 0; k < count; ++k)
                {
                    const float l = sourceL[k], r = sourceR[k];
                    detectorSourceL[k] = (l + r) * 0.5f;
                    detectorSourceR[k] = (l - r) * 0.5f;
                }
                sourceL = detectorSourceL;
                sourceR = detectorSourceR;
            }
        }

        // All four rings share one write index, which advances only after all four have taken the
        // chunk.
        delayThroughRing(detectorLineL, mask, writeIndex, behind, sourceL, delayedDetectorL, count);
        delayThroughRing(detectorLineR, mask, writeIndex, behind, sourceR, delayedDetectorR, count);
        delayThroughRing(mainLineL, mask, writeIndex, ahead, inputL, delayedL, count);
        delayThroughRing(mainLineR, mask, writeIndex, ahead, inputR, delayedR, count);
        writeIndex = (writeIndex + count) & mask;
    };

    float inGainA[detectorChunk], outGainA[detectorChunk], inGainB[detectorChunk], outGainB[detectorChunk];
    // Linked mode uses channel A's ramps for the right channel. Channel B's ramps are still filled
    // every chunk.
    const float* inGain2 = dual ? inGainB : inGainA;
    const float* outGain2 = dual ? outGainB : outGainA;
    auto fillRamps = [&](int count)
    {
        fillRamp(channelA.inputGain, inGainA, count);
        fillRamp(channelA.outputGain, outGainA, count);
        fillRamp(channelB.inputGain, inGainB, count);
        fillRamp(channelB.outputGain, outGainB, count);
    };

    if (block.oversampledDetector)
    {
        // The gain reduction is applied inside the saturator, at the oversampled rate.
        for (int start = 0; start < n; start += detectorChunk)
        {
            const int count = std::min(detectorChunk, n - start);
            fillRamps(count);
            delayChunk(start, count);
            for (int k = 0; k < count; ++k)
            {
                const int i = start + k;
                // The detector gets only the input gain. The main signal gets input and output
                // gain here, and the compression gain is applied later in the saturator.
                detectorL[i] = delayedDetectorL[k] * inGainA[k];
                detectorR[i] = delayedDetectorR[k] * inGain2[k];
                mainL[i] = delayedL[k] * inGainA[k] * outGainA[k];
                // dry holds the delayed signal, so it stays aligned with the delayed main signal.
                dryL[i] = delayedL[k];
            }
            if (stereo)
            {
                for (int k = 0; k < count; ++k)
                {
                    const int i = start + k;
                    mainR[i] = delayedR[k] * inGain2[k] * outGain2[k];
                    dryR[i] = delayedR[k];
                }
            }
        }
        delayWriteIndex = writeIndex;
        return;
    }

    int analyserIndex = analyserWriteIndex.load(std::memory_order_relaxed);
    const GainComputer computerA = makeGainComputer(block.snapA);
    const GainComputer computerB = makeGainComputer(block.snapB);

    // Each stage runs over a chunk before the next: the delays and the recursive filters stay sequential
    // within their own loops, and the gain computer, the gains and their application follow.
    double filteredA[detectorChunk], filteredB[detectorChunk], gainsA[detectorChunk], gainsB[detectorChunk];
    const double* filtered2 = dual ? filteredB : filteredA;

    for (int start = 0; start < n; start += detectorChunk)
    {
        const int count = std::min(detectorChunk, n - start);
        fillRamps(count);
        delayChunk(start, count);

        if (dual)
        {
            for (int k = 0; k < count; ++k)
            {
                // In dual mode each side feeds its own detector, scaled by its own channel's input
                // gain.
                filteredA[k] = static_cast<double>(delayedDetectorL[k]) * inGainA[k];
                filteredB[k] = static_cast<double>(delayedDetectorR[k]) * inGainB[k];
            }
            channelB.hpf.processBlock(filteredB, count);
            channelB.eq.processBlock(filteredB, count);
        }
        else if (stereo)
        {
            // Linked stereo combines both sides through linkedDetectorInput into one detector,
            // scaled by channel A's input gain.
            for (int k = 0; k < count; ++k)
                filteredA[k] =
                    linkedDetectorInput(delayedDetectorL[k], delayedDetectorR[k], block.summedSidechain) *
                    inGainA[k];
        }
        else
        {
            for (int k = 0; k < count; ++k)
                filteredA[k] = static_cast<double>(delayedDetectorL[k]) * inGainA[k];
        }
        channelA.hpf.processBlock(filteredA, count);
        channelA.eq.processBlock(filteredA, count);
        // Writes channel A's gain reductions into gainsA and raises the block's limit and envelope
        // maxima for the meters.
        runGainComputer(channelA.envelope, computerA, filteredA, gainsA, count, block.maxLimit[0],
                        block.maxEnv[0]);
        if (dual)
            runGainComputer(channelB.envelope, computerB, filteredB, gainsB, count, block.maxLimit[1],
                            block.maxEnv[1]);

        if (block.analyserOn)
        {
            for (int k = 0; k < count; ++k)
            {
                const auto at = static_cast<size_t>(analyserIndex);
                analyserBuffers[0][at].store(static_cast<float>(filteredA[k]), std::memory_order_relaxed);
                analyserBuffers[1][at].store(static_cast<float>(filtered2[k]), std::memory_order_relaxed);
                // The analyser ring wraps with a mask, so analyserSize must be a power of two.
                analyserIndex = (analyserIndex + 1) & (analyserSize - 1);
            }
        }

        float* outL = mainL + start;
        float* outR = stereo ? mainR + start : nullptr;
        // Listening writes the filtered detector signal to the output and leaves dry untouched. In
        // linked mode both outputs carry the same filtered signal.
        if (block.listen)
        {
            for (int k = 0; k < count; ++k)
                outL[k] = static_cast<float>(filteredA[k]);
            if (stereo)
                for (int k = 0; k < count; ++k)
                    outR[k] = static_cast<float>(filtered2[k]);
            continue;
        }

        // Turns the reductions into linear gains in place before they multiply the delayed signal.
        reductionsToGains(gainsA, count);
        if (dual)
            reductionsToGains(gainsB, count);
        const double* gains2 = dual ? gainsB : gainsA;

        for (int k = 0; k < count; ++k)
        {
            outL[k] = static_cast<float>(delayedL[k] * inGainA[k] * gainsA[k] * outGainA[k]);
            dryL[start + k] = delayedL[k];
        }
        if (stereo)
        {
            for (int k = 0; k < count; ++k)
            {
                outR[k] = static_cast<float>(delayedR[k] * inGain2[k] * gains2[k] * outGain2[k]);
                dryR[start + k] = delayedR[k];
            }
        }
    }

    if (!dual)
    {
        // Linked: channel B's meters follow the shared detector.
        block.maxLimit[1] = block.maxLimit[0];
        block.maxEnv[1] = block.maxEnv[0];
    }

    delayWriteIndex = writeIndex;
    // Publishes the advanced analyser index only when samples were written this block.
    if (block.analyserOn)
        analyserWriteIndex.store(analyserIndex);
}
