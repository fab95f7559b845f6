#include "processor/BlockContext.h"
#include "processor/DetectorChain.h"
#include "processor/SaturatorBlock.h"

void VelloxProcessor::runSaturation(juce::AudioBuffer<float>& main, BlockContext& block)
{
    const auto n = static_cast<size_t>(block.numSamples);
    const auto numChannels = static_cast<size_t>(block.numChannels);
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
    float* upR = up.getNumChannels() > 1 ? up.getChannelPointer(1) : nullptr;

    if (block.oversampledDetector)
    {
        auto detectorBlock = juce::dsp::AudioBlock<float>(detectorBuffer).getSubBlock(0, n);
        auto detectorUp = detectorOversamplers[index - 1]->processSamplesUp(detectorBlock);
        const float* detectorL = detectorUp.getChannelPointer(0);
        const float* detectorR = numChannels > 1 ? detectorUp.getChannelPointer(1) : detectorL;

        const bool dual = block.dual;
        const auto factorMask = static_cast<size_t>(block.factor - 1);
        int analyserIndex = analyserWriteIndex.load(std::memory_order_relaxed);

        // The detector runs sample by sample; the gains it yields are applied a chunk at a time.
        double gainsA[saturatorChunk], gainsB[saturatorChunk];
        for (size_t chunkStart = 0; chunkStart < upSamples; chunkStart += saturatorChunk)
        {
            const auto count = std::min(static_cast<size_t>(saturatorChunk), upSamples - chunkStart);
            for (size_t k = 0; k < count; ++k)
            {
                const size_t j = chunkStart + k;
                const double dL = detectorL[j];
                const double dR = detectorR[j];
                double yA, yB, envA, envB;
                if (dual)
                {
                    yA = channelA.eqOversampled.processSample(channelA.hpfOversampled.processSample(dL));
                    envA = runGainComputer(channelA.envelope, block.snapA, yA, block.maxLimit[0]);
                    yB = channelB.eqOversampled.processSample(channelB.hpfOversampled.processSample(dR));
                    envB = runGainComputer(channelB.envelope, block.snapB, yB, block.maxLimit[1]);
                }
                else
                {
                    const double x =
                        numChannels > 1 ? linkedDetectorInput(dL, dR, block.summedSidechain) : dL;
                    yA = yB = channelA.eqOversampled.processSample(channelA.hpfOversampled.processSample(x));
                    envA = envB = runGainComputer(channelA.envelope, block.snapA, yA, block.maxLimit[0]);
                    block.maxLimit[1] = block.maxLimit[0];
                }
                block.maxEnv[0] = std::max(block.maxEnv[0], envA);
                block.maxEnv[1] = std::max(block.maxEnv[1], envB);

                if (block.analyserOn && (j & factorMask) == 0)
                {
                    const auto at = static_cast<size_t>(analyserIndex);
                    analyserBuffers[0][at].store(static_cast<float>(yA), std::memory_order_relaxed);
                    analyserBuffers[1][at].store(static_cast<float>(yB), std::memory_order_relaxed);
                    analyserIndex = (analyserIndex + 1) & (analyserSize - 1);
                }

                gainsA[k] = reductionToGain(envA);
                gainsB[k] = dual ? reductionToGain(envB) : gainsA[k];
            }

            const auto chunkSize = static_cast<int>(count);
            saturateChunkWithGains(channelA.saturator, upL + chunkStart, gainsA, chunkSize);
            if (upR != nullptr)
                saturateChunkWithGains(channelB.saturator, upR + chunkStart, gainsB, chunkSize);
        }

        if (block.analyserOn)
            analyserWriteIndex.store(analyserIndex);
    }
    else
    {
        saturateBlock(channelA.saturator, upL, static_cast<int>(upSamples));
        if (upR != nullptr)
            saturateBlock(channelB.saturator, upR, static_cast<int>(upSamples));
    }

    mainOversampler.processSamplesDown(mainBlock);

    // The dry signal takes the same filters, so that mixing never combs.
    auto& dryOversampler = *dryOversamplers[index - 1];
    auto dryBlock =
        juce::dsp::AudioBlock<float>(dryBuffer).getSubsetChannelBlock(0, numChannels).getSubBlock(0, n);
    dryOversampler.processSamplesUp(dryBlock);
    dryOversampler.processSamplesDown(dryBlock);
}
