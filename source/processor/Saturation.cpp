#include "processor/BlockContext.h"
#include "processor/DetectorChain.h"

namespace
{
void saturateInPlace(Saturator& saturator, float* samples, size_t numSamples)
{
    for (size_t i = 0; i < numSamples; ++i)
        samples[i] = saturator.process(samples[i], 1.0);
}
} // namespace

void VelloxProcessor::runSaturation(juce::AudioBuffer<float>& main, BlockContext& block)
{
    const auto n = static_cast<size_t>(block.numSamples);
    const auto numChannels = static_cast<size_t>(block.numChannels);
    const int index = activeOsIndex;

    if (index == 0 || mainOversamplers[index - 1] == nullptr)
    {
        for (size_t c = 0; c < numChannels; ++c)
            saturateInPlace(c == 1 ? channelB.saturator : channelA.saturator,
                            main.getWritePointer(static_cast<int>(c)), n);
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

        for (size_t j = 0; j < upSamples; ++j)
        {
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
                const double x = numChannels > 1 ? linkedDetectorInput(dL, dR, block.summedSidechain) : dL;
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

            const double gainA = reductionToGain(envA);
            upL[j] = channelA.saturator.process(upL[j], gainA);
            if (upR != nullptr)
                upR[j] = channelB.saturator.process(upR[j], dual ? reductionToGain(envB) : gainA);
        }

        if (block.analyserOn)
            analyserWriteIndex.store(analyserIndex);
    }
    else
    {
        saturateInPlace(channelA.saturator, upL, upSamples);
        if (upR != nullptr)
            saturateInPlace(channelB.saturator, upR, upSamples);
    }

    mainOversampler.processSamplesDown(mainBlock);

    // The dry signal takes the same filters, so that mixing never combs.
    auto& dryOversampler = *dryOversamplers[index - 1];
    auto dryBlock =
        juce::dsp::AudioBlock<float>(dryBuffer).getSubsetChannelBlock(0, numChannels).getSubBlock(0, n);
    dryOversampler.processSamplesUp(dryBlock);
    dryOversampler.processSamplesDown(dryBlock);
}
