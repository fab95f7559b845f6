/*
 * Runs the saturation stage at the active oversampling rate. With oversampling off, or a missing
 * oversampler, each channel is shaped at the base rate with unity gain. Otherwise the main block
 * is upsampled and shaped, then downsampled back in place. When the detector is also oversampled,
 * the sidechain filters, analyser capture and gain computer run chunk by chunk at the high rate,
 * and the resulting gains are applied inside the shaper. The dry buffer then goes up and down
 * through its own oversampler of the same slot.
 */
#include "processor/BlockContext.h"
#include "processor/DetectorChain.h"
#include "processor/SaturatorBlock.h"

void VelloxProcessor::runSaturation(juce::AudioBuffer<float>& main, BlockContext& block)
{
    const auto n = static_cast<size_t>(block.numSamples);
    const auto numChannels = static_cast<size_t>(block.numChannels);
    // Index 0 means no oversampling. Values 1..3 select oversampler slot index - 1.
    const int index = activeOsIndex;

    if (index == 0 || mainOversamplers[index - 1] == nullptr)
    {
        for (size_t c = 0; c < numChannels; ++c)
            saturateBlock(c == 1 ? channelB.saturator : channelA.saturator,
                          main.getWritePointer(static_cast<int>(c)), static_cast<int>(n));
        return;
    }

    auto& mainOversampler = *mainOversamplers[index - 1];
    auto mainBlock =
        juce::dsp::AudioBlock<float>(main).getSubsetChannelBlock(0, numChannels).getSubBlock(0, n);
    auto up = mainOversampler.processSamplesUp(mainBlock);
    const size_t upSamples = up.getNumSamples();
    float* upL = up.getChannelPointer(0);
    // A mono block has no right channel, so upR stays null.
    float* upR = up.getNumChannels() > 1 ? up.getChannelPointer(1) : nullptr;

    if (block.oversampledDetector)
    {
        auto detectorBlock = juce::dsp::AudioBlock<float>(detectorBuffer).getSubBlock(0, n);
        auto detectorUp = detectorOversamplers[index - 1]->processSamplesUp(detectorBlock);
        const float* detectorL = detectorUp.getChannelPointer(0);
        // A mono detector reuses the left signal as the right.
        const float* detectorR = numChannels > 1 ? detectorUp.getChannelPointer(1) : detectorL;

        const bool dual = block.dual;
        const bool stereo = numChannels > 1;
        const bool summed = block.summedSidechain;
        // With a factor of 4 the mask is 3, so only upsampled samples 0, 4, 8 and so on reach the
        // analyser.
        const auto factorMask = static_cast<size_t>(block.factor - 1);
        // The write index is read once, advanced locally and stored back after all the chunks.
        int analyserIndex = analyserWriteIndex.load(std::memory_order_relaxed);
        const GainComputer computerA = makeGainComputer(block.snapA);
        const GainComputer computerB = makeGainComputer(block.snapB);

        // Each stage runs over a chunk before the next: the recursive filters and the envelope stay
        // sequential within their loops, the level's log and the gain's exp run vectorised, and the gains
        // are then applied inside the saturator.
        double filteredA[saturatorChunk], filteredB[saturatorChunk];
        double gainsA[saturatorChunk], gainsB[saturatorChunk];
        for (size_t chunkStart = 0; chunkStart < upSamples; chunkStart += saturatorChunk)
        {
            // The last chunk may be shorter than saturatorChunk.
            const auto count = std::min(static_cast<size_t>(saturatorChunk), upSamples - chunkStart);
            const auto chunkSize = static_cast<int>(count);
            // When linked, analyser channel 2 shows the same shared detector signal as channel 1.
            const double* yB = dual ? filteredB : filteredA;
            const float* chunkL = detectorL + chunkStart;
            const float* chunkR = detectorR + chunkStart;
            // In dual mode each side is filtered on its own. B's filters run here, and A's run
            // below for every mode.
            if (dual)
            {
                for (size_t k = 0; k < count; ++k)
                {
                    filteredA[k] = chunkL[k];
                    filteredB[k] = chunkR[k];
                }
                channelB.hpfOversampled.processBlock(filteredB, chunkSize);
                channelB.eqOversampled.processBlock(filteredB, chunkSize);
            }
            else if (stereo)
            {
                // In linked stereo both sides are combined into one detector signal through
                // linkedDetectorInput, using the summed-sidechain flag.
                for (size_t k = 0; k < count; ++k)
                    filteredA[k] = linkedDetectorInput(chunkL[k], chunkR[k], summed);
            }
            else
            {
                for (size_t k = 0; k < count; ++k)
                    filteredA[k] = chunkL[k];
            }
            channelA.hpfOversampled.processBlock(filteredA, chunkSize);
            channelA.eqOversampled.processBlock(filteredA, chunkSize);

            if (block.analyserOn)
            {
                for (size_t k = 0; k < count; ++k)
                {
                    if (((chunkStart + k) & factorMask) != 0)
                        continue;
                    const auto at = static_cast<size_t>(analyserIndex);
                    analyserBuffers[0][at].store(static_cast<float>(filteredA[k]), std::memory_order_relaxed);
                    analyserBuffers[1][at].store(static_cast<float>(yB[k]), std::memory_order_relaxed);
                    analyserIndex = (analyserIndex + 1) & (analyserSize - 1);
                }
            }

            // Gain reduction is computed sample by sample through the envelope. It is then turned
            // into linear gains in one vectorised pass.
            runGainComputer(channelA.envelope, computerA, filteredA, gainsA, chunkSize, block.maxLimit[0],
                            block.maxEnv[0]);
            reductionsToGains(gainsA, chunkSize);
            if (dual)
            {
                runGainComputer(channelB.envelope, computerB, filteredB, gainsB, chunkSize, block.maxLimit[1],
                                block.maxEnv[1]);
                reductionsToGains(gainsB, chunkSize);
            }

            saturateChunkWithGains(channelA.saturator, upL + chunkStart, gainsA, chunkSize);
            if (upR != nullptr)
                saturateChunkWithGains(channelB.saturator, upR + chunkStart, dual ? gainsB : gainsA,
                                       chunkSize);
        }

        if (!dual)
        {
            // Linked: channel B's meters follow the shared detector.
            block.maxLimit[1] = block.maxLimit[0];
            block.maxEnv[1] = block.maxEnv[0];
        }
        if (block.analyserOn)
            analyserWriteIndex.store(analyserIndex);
    }
    else
    {
        // With the detector at base rate, the upsampled signal is shaped with unity gain.
        saturateBlock(channelA.saturator, upL, static_cast<int>(upSamples));
        if (upR != nullptr)
            saturateBlock(channelB.saturator, upR, static_cast<int>(upSamples));
    }

    // Downsampling writes the processed result back into main.
    mainOversampler.processSamplesDown(mainBlock);

    // The dry signal takes the same filters, so that mixing never combs.
    auto& dryOversampler = *dryOversamplers[index - 1];
    auto dryBlock =
        juce::dsp::AudioBlock<float>(dryBuffer).getSubsetChannelBlock(0, numChannels).getSubBlock(0, n);
    // The dry block goes up and down unchanged, so it picks up the same filter delay and response
    // as the wet path.
    dryOversampler.processSamplesUp(dryBlock);
    dryOversampler.processSamplesDown(dryBlock);
}
