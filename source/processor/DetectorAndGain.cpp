#include "processor/BlockContext.h"
#include "processor/DetectorChain.h"

void VelloxProcessor::runDetectorAndGain(juce::AudioBuffer<float>& main, BlockContext& block)
{
    const int n = block.numSamples;
    const bool stereo = block.numChannels > 1;
    const bool dual = block.dual;
    const bool oversampled = block.oversampledDetector;

    float* mainL = main.getWritePointer(0);
    float* mainR = stereo ? main.getWritePointer(1) : nullptr;
    float* dryL = dryBuffer.getWritePointer(0);
    float* dryR = dryBuffer.getWritePointer(1);
    float* detectorL = detectorBuffer.getWritePointer(0);
    float* detectorR = detectorBuffer.getWritePointer(1);

    const float* sidechainL = block.external ? block.sidechain[0] : nullptr;
    const float* sidechainR = block.external ? block.sidechain[1] : nullptr;

    float* detectorLineL = detectorDelayLines[0].data();
    float* detectorLineR = detectorDelayLines[1].data();
    float* mainLineL = mainDelayLines[0].data();
    float* mainLineR = mainDelayLines[1].data();
    const int mask = delayMask;
    const int behind = lookBehindSamples;
    const int ahead = lookAheadSamples.load();
    int writeIndex = delayWriteIndex;

    int analyserIndex = analyserWriteIndex.load(std::memory_order_relaxed);
    const auto& snapA = block.snapA;
    const auto& snapB = block.snapB;

    for (int i = 0; i < n; ++i)
    {
        const float inA = channelA.inputGain.getNextValue();
        const float outA = channelA.outputGain.getNextValue();
        const float inB = channelB.inputGain.getNextValue();
        const float outB = channelB.outputGain.getNextValue();
        const float in2 = dual ? inB : inA;
        const float out2 = dual ? outB : outA;

        float dL, dR;
        if (sidechainL != nullptr)
        {
            dL = sidechainL[i];
            dR = sidechainR[i];
            if (block.midSide)
            {
                const float l = dL, r = dR;
                dL = (l + r) * 0.5f;
                dR = (l - r) * 0.5f;
            }
        }
        else
        {
            dL = mainL[i];
            dR = stereo ? mainR[i] : dL;
        }
        const float mL = mainL[i];
        const float mR = stereo ? mainR[i] : mL;

        detectorLineL[writeIndex] = dL;
        detectorLineR[writeIndex] = dR;
        mainLineL[writeIndex] = mL;
        mainLineR[writeIndex] = mR;
        const float dLd = detectorLineL[(writeIndex - behind) & mask];
        const float dRd = detectorLineR[(writeIndex - behind) & mask];
        const float mLd = mainLineL[(writeIndex - ahead) & mask];
        const float mRd = mainLineR[(writeIndex - ahead) & mask];
        writeIndex = (writeIndex + 1) & mask;

        if (oversampled)
        {
            // The gain reduction is applied inside the saturator, at the oversampled rate.
            detectorL[i] = dLd * inA;
            detectorR[i] = dRd * in2;
            mainL[i] = mLd * inA * outA;
            dryL[i] = mLd;
            if (stereo)
            {
                mainR[i] = mRd * in2 * out2;
                dryR[i] = mRd;
            }
            continue;
        }

        double yA, yB, envA, envB;
        if (dual)
        {
            yA = channelA.eq.processSample(channelA.hpf.processSample(static_cast<double>(dLd) * inA));
            envA = runGainComputer(channelA.envelope, snapA, yA, block.maxLimit[0]);
            yB = channelB.eq.processSample(channelB.hpf.processSample(static_cast<double>(dRd) * inB));
            envB = runGainComputer(channelB.envelope, snapB, yB, block.maxLimit[1]);
        }
        else
        {
            const double x = stereo ? linkedDetectorInput(dLd, dRd, block.summedSidechain) : dLd;
            yA = yB = channelA.eq.processSample(channelA.hpf.processSample(x * inA));
            envA = envB = runGainComputer(channelA.envelope, snapA, yA, block.maxLimit[0]);
            block.maxLimit[1] = block.maxLimit[0];
        }
        block.maxEnv[0] = std::max(block.maxEnv[0], envA);
        block.maxEnv[1] = std::max(block.maxEnv[1], envB);

        if (block.analyserOn)
        {
            analyserBuffers[0][static_cast<size_t>(analyserIndex)].store(static_cast<float>(yA),
                                                                         std::memory_order_relaxed);
            analyserBuffers[1][static_cast<size_t>(analyserIndex)].store(static_cast<float>(yB),
                                                                         std::memory_order_relaxed);
            analyserIndex = (analyserIndex + 1) & (analyserSize - 1);
        }

        if (block.listen)
        {
            mainL[i] = static_cast<float>(yA);
            if (stereo)
                mainR[i] = static_cast<float>(yB);
            continue;
        }

        const double gainA = reductionToGain(envA);
        mainL[i] = static_cast<float>(mLd * inA * gainA * outA);
        dryL[i] = mLd;
        if (stereo)
        {
            const double gainB = dual ? reductionToGain(envB) : gainA;
            mainR[i] = static_cast<float>(mRd * in2 * gainB * out2);
            dryR[i] = mRd;
        }
    }

    delayWriteIndex = writeIndex;
    if (block.analyserOn && !oversampled)
        analyserWriteIndex.store(analyserIndex);
}
