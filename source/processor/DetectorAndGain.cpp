#include "processor/BlockContext.h"
#include "processor/DetectorChain.h"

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

    // One sample through the look delays: the detector input behind, the main signal ahead.
    struct Delayed
    {
        float detectorL, detectorR, mainL, mainR;
    };
    auto delaySample = [&](int i)
    {
        float dL, dR;
        if (sidechainL != nullptr)
        {
            dL = sidechainL[i];
            dR = sidechainR[i];
            if (midSide)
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
        const Delayed delayed{detectorLineL[(writeIndex - behind) & mask],
                              detectorLineR[(writeIndex - behind) & mask],
                              mainLineL[(writeIndex - ahead) & mask], mainLineR[(writeIndex - ahead) & mask]};
        writeIndex = (writeIndex + 1) & mask;
        return delayed;
    };

    if (block.oversampledDetector)
    {
        // The gain reduction is applied inside the saturator, at the oversampled rate.
        for (int i = 0; i < n; ++i)
        {
            const float inA = channelA.inputGain.getNextValue();
            const float outA = channelA.outputGain.getNextValue();
            const float inB = channelB.inputGain.getNextValue();
            const float outB = channelB.outputGain.getNextValue();
            const float in2 = dual ? inB : inA;
            const float out2 = dual ? outB : outA;
            const Delayed d = delaySample(i);
            detectorL[i] = d.detectorL * inA;
            detectorR[i] = d.detectorR * in2;
            mainL[i] = d.mainL * inA * outA;
            dryL[i] = d.mainL;
            if (stereo)
            {
                mainR[i] = d.mainR * in2 * out2;
                dryR[i] = d.mainR;
            }
        }
        delayWriteIndex = writeIndex;
        return;
    }

    int analyserIndex = analyserWriteIndex.load(std::memory_order_relaxed);
    const GainComputer computerA = makeGainComputer(block.snapA);
    const GainComputer computerB = makeGainComputer(block.snapB);

    // The delays and the recursive filters run sample by sample; the gain computer, the gains and their
    // application then run over the chunk.
    float inGainA[detectorChunk], outGainA[detectorChunk], inGain2[detectorChunk], outGain2[detectorChunk];
    float delayedL[detectorChunk], delayedR[detectorChunk];
    double filteredA[detectorChunk], filteredB[detectorChunk], gainsA[detectorChunk], gainsB[detectorChunk];

    for (int start = 0; start < n; start += detectorChunk)
    {
        const int count = std::min(detectorChunk, n - start);
        for (int k = 0; k < count; ++k)
        {
            const float inA = channelA.inputGain.getNextValue();
            const float outA = channelA.outputGain.getNextValue();
            const float inB = channelB.inputGain.getNextValue();
            const float outB = channelB.outputGain.getNextValue();
            inGainA[k] = inA;
            outGainA[k] = outA;
            inGain2[k] = dual ? inB : inA;
            outGain2[k] = dual ? outB : outA;

            const Delayed d = delaySample(start + k);
            delayedL[k] = d.mainL;
            delayedR[k] = d.mainR;
            if (dual)
            {
                filteredA[k] = channelA.eq.processSample(
                    channelA.hpf.processSample(static_cast<double>(d.detectorL) * inA));
                filteredB[k] = channelB.eq.processSample(
                    channelB.hpf.processSample(static_cast<double>(d.detectorR) * inB));
            }
            else
            {
                const double x = stereo ? linkedDetectorInput(d.detectorL, d.detectorR, block.summedSidechain)
                                        : d.detectorL;
                filteredA[k] = channelA.eq.processSample(channelA.hpf.processSample(x * inA));
            }
        }
        const double* filtered2 = dual ? filteredB : filteredA;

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
                analyserIndex = (analyserIndex + 1) & (analyserSize - 1);
            }
        }

        float* outL = mainL + start;
        float* outR = stereo ? mainR + start : nullptr;
        if (block.listen)
        {
            for (int k = 0; k < count; ++k)
                outL[k] = static_cast<float>(filteredA[k]);
            if (stereo)
                for (int k = 0; k < count; ++k)
                    outR[k] = static_cast<float>(filtered2[k]);
            continue;
        }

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
    if (block.analyserOn)
        analyserWriteIndex.store(analyserIndex);
}
