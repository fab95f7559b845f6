/*
 * End-to-end checks that the latency the processor reports matches the delay its output really
 * has. configure prepares a VelloxProcessor for one combination of real-time oversampling, offline
 * oversampling, offline rendering, look mode and detector oversampling. measureDelay renders an
 * impulse and a sine through fresh processors and combines the two delays. Further tests cover how
 * look modes split into look-ahead and look-behind, delay-line sizing, the oversampler set,
 * updateLatency racing prepareToPlay, and blocks longer than the prepared size.
 */
#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vellox::testing;

namespace
{
// At 48 kHz one period of 1 kHz is 48 samples, the span the sine measurement can resolve without
// ambiguity.
constexpr double testFrequency = 1000.0;

struct LatencyCase
{
    int osMode, osOffline;
    bool offline;
    int lookMode;
    int detOs;
};

std::string describe(const LatencyCase& c)
{
    return "osMode " + std::to_string(c.osMode) + " osOffline " + std::to_string(c.osOffline) +
           (c.offline ? " offline" : " realtime") + " lookMode " + std::to_string(c.lookMode) + " detOs " +
           std::to_string(c.detOs);
}

void configure(VelloxProcessor& processor, const LatencyCase& c, float mix, double rate = 48000.0)
{
    // Every field and parameter is set before prepareToPlay, so preparation sees the final
    // configuration when it computes latency.
    setLayout(processor, Set::stereo());
    processor.osMode = c.osMode;
    processor.osOffline = c.osOffline;
    processor.detOs = c.detOs;
    processor.setNonRealtime(c.offline);
    setParameter(processor, "lookMode", static_cast<float>(c.lookMode));
    setParameter(processor, "mix", mix);
    processor.prepareToPlay(rate, 512);
}

// Position of the largest magnitude of channel 0.
int peakIndex(const juce::AudioBuffer<float>& buffer)
{
    // Ties keep the earliest index, because only a strictly larger magnitude moves the peak.
    int peak = 0;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (std::abs(buffer.getSample(0, i)) > std::abs(buffer.getSample(0, peak)))
            peak = i;
    return peak;
}

// Delay of the processor's output: coarse from an impulse, fine from the phase of a steady sine.
double measureDelay(const LatencyCase& c, float mix)
{
    VelloxProcessor impulseRun;
    configure(impulseRun, c, mix);
    juce::AudioBuffer<float> impulse(2, 8192);
    impulse.clear();
    // Starting at 2000 leaves room in the 8192-sample buffer for the delayed peak.
    const int impulseAt = 2000;
    impulse.setSample(0, impulseAt, 0.01f);
    impulse.setSample(1, impulseAt, 0.01f);
    const int coarse = peakIndex(render(impulseRun, impulse)) - impulseAt;

    // A second fresh processor keeps state from the impulse run out of the sine measurement.
    VelloxProcessor sineRun;
    configure(sineRun, c, mix);
    const auto sine = makeSine(2, 24000, testFrequency, 0.01f);
    const double fine = measureSineDelay(sine, render(sineRun, sine), 0, testFrequency, 48000.0, 12000, 9600);
    const double period = 48000.0 / testFrequency;
    // The sine phase gives the delay only modulo one 48-sample period, and the impulse gives whole
    // samples, so the nearest whole number of periods is added. For example, coarse 53 and fine
    // 5.02 give 5.02 + 48 * round(47.98 / 48) = 53.02.
    return fine + period * std::round((coarse - fine) / period);
}
} // namespace

TEST(Latency, ReportedLatencyMatchesTheMeasuredDelayOfEveryConfiguration)
{
    // 4 oversampling modes times 6 look modes times 2 detector settings give 48 real-time cases;
    // with 5 offline cases and one extra, there are 54 in all.
    std::vector<LatencyCase> cases;
    for (int os = 0; os < 4; ++os)
        for (int look = 0; look < 6; ++look)
            for (int det = 0; det < 2; ++det)
                cases.push_back({os, 0, false, look, det});
    // Offline rendering: its own factor, or the real-time one with "Same as Realtime".
    for (int offline = 0; offline < 5; ++offline)
        cases.push_back({1, offline, true, 4, 0});
    cases.push_back({3, 1, false, 0, 0}); // the offline setting does not apply in real time

    for (const auto& c : cases)
    {
        VelloxProcessor processor;
        configure(processor, c, 0.0f);
        const int reported = processor.getLatencySamples();
        // Offline rendering with a non-zero osOffline uses index osOffline - 1, otherwise osMode:
        // {1, 3, offline} selects index 2, and osOffline 0 falls back to osMode 1.
        const int expectedIndex = (c.offline && c.osOffline != 0) ? c.osOffline - 1 : c.osMode;
        EXPECT_EQ(processor.targetOsIndex(), expectedIndex) << describe(c);
        EXPECT_EQ(processor.bypassDelayTarget.load(), reported) << describe(c);

        // The dry path has no DC blocker: its delay is the true latency.
        EXPECT_NEAR(measureDelay(c, 0.0f), reported, 0.5) << describe(c);
        // The wet path's DC blocker leads by about 0.06 samples at 1 kHz.
        EXPECT_NEAR(measureDelay(c, 100.0f), reported, 0.57) << describe(c);
    }
}

TEST(Latency, LookModesSetTheDelaysAndOnlyAheadChangesTheLatency)
{
    const struct
    {
        int lookMode, ahead, behind;
    } cases[] = {{0, 0, 0}, {1, 0, 240}, {2, 0, 480}, {3, 240, 0}, {4, 480, 0}, {5, 960, 0}};

    VelloxProcessor processor;
    setLayout(processor, Set::stereo());
    processor.osMode = 0;
    processor.prepareToPlay(48000.0, 512);
    for (const auto& c : cases)
    {
        setParameter(processor, "lookMode", static_cast<float>(c.lookMode));
        // updateLookDelays is called directly after each parameter change, without re-preparing
        // the processor.
        processor.updateLookDelays();
        EXPECT_EQ(processor.lookAheadSamples.load(), c.ahead) << c.lookMode;
        EXPECT_EQ(processor.lookBehindSamples, c.behind) << c.lookMode;
        EXPECT_EQ(processor.getLatencySamples(), c.ahead) << c.lookMode;
        EXPECT_EQ(processor.bypassDelayTarget.load(), c.ahead) << c.lookMode;
    }

    // Raw values outside the list: beyond it is "Ahead 20 ms", below it "Off".
    processor.apvts.getRawParameterValue("lookMode")->store(9.0f);
    processor.updateLookDelays();
    EXPECT_EQ(processor.lookAheadSamples.load(), 960);
    processor.apvts.getRawParameterValue("lookMode")->store(-3.0f);
    processor.updateLookDelays();
    EXPECT_EQ(processor.lookAheadSamples.load(), 0);
    EXPECT_EQ(processor.lookBehindSamples, 0);
}

TEST(Latency, LookAheadDelaysTheAudioAndLookBehindDoesNot)
{
    // Mix 0 at 1x: the output is the delayed dry signal, so a counter shows the audio's delay exactly.
    for (const auto& [lookMode, audioDelay] : {std::pair{4, 480}, std::pair{2, 0}})
    {
        VelloxProcessor processor;
        configure(processor, {0, 0, false, lookMode, 0}, 0.0f);
        juce::AudioBuffer<float> ramp(2, 4096);
        for (int i = 0; i < ramp.getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                ramp.setSample(c, i, static_cast<float>(i) * 1e-4f);
        const auto output = render(processor, ramp);
        // Every 97th sample from the expected delay onward is compared: mode 4 lags 480 samples,
        // while look-behind mode 2 adds no delay.
        for (int i = audioDelay; i < ramp.getNumSamples(); i += 97)
            ASSERT_FLOAT_EQ(output.getSample(0, i), ramp.getSample(0, i - audioDelay))
                << lookMode << " " << i;
    }
}

TEST(Latency, DelayLinesArePowersOfTwoAboveTheLongestLook)
{
    // Each checked length is the smallest power of two above 20 ms at that rate: 882 gives 1024,
    // 960 gives 1024, 1920 gives 2048 and 3840 gives 4096.
    for (const auto& [rate, length] : {std::pair{44100.0, 1024}, std::pair{48000.0, 1024},
                                       std::pair{96000.0, 2048}, std::pair{192000.0, 4096}})
    {
        VelloxProcessor processor;
        processor.prepareToPlay(rate, 256);
        EXPECT_EQ(processor.delayLength, length) << rate;
        // The mask length - 1 lets an index wrap with a bitwise AND, which relies on the
        // power-of-two length.
        EXPECT_EQ(processor.delayMask, length - 1) << rate;
        for (const auto& line : processor.mainDelayLines)
            EXPECT_EQ(static_cast<int>(line.size()), length) << rate;
    }
}

TEST(Latency, OversamplersHaveExactlyTheirFactorsAndChannels)
{
    VelloxProcessor processor;
    setLayout(processor, Set::mono());
    processor.prepareToPlay(48000.0, 128);
    for (int slot = 0; slot < 3; ++slot)
    {
        // Slots 0, 1 and 2 hold factors 2, 4 and 8.
        const size_t factor = size_t{2} << slot;
        EXPECT_EQ(processor.mainOversamplers[slot]->getOversamplingFactor(), factor);
        EXPECT_EQ(processor.dryOversamplers[slot]->getOversamplingFactor(), factor);
        EXPECT_EQ(processor.detectorOversamplers[slot]->getOversamplingFactor(), factor);
        // Same stages, same latency: the dry twin never combs against the wet path.
        EXPECT_EQ(processor.dryOversamplers[slot]->getLatencyInSamples(),
                  processor.mainOversamplers[slot]->getLatencyInSamples());
    }
    // Factor 1 is requested here directly through createOversampler, not through the three slots.
    EXPECT_EQ(VelloxProcessor::createOversampler(1, 0)->getOversamplingFactor(), 1u);

    // With a mono bus the main and dry oversamplers take one channel, the detector ones two.
    juce::AudioBuffer<float> twoChannels(2, 128);
    twoChannels.clear();
    juce::dsp::AudioBlock<float> block(twoChannels);
    EXPECT_EQ(
        processor.mainOversamplers[0]->processSamplesUp(block.getSubsetChannelBlock(0, 1)).getNumChannels(),
        1u);
    EXPECT_EQ(processor.detectorOversamplers[0]->processSamplesUp(block).getNumChannels(), 2u);
    // The meter channel count follows the mono bus.
    EXPECT_EQ(processor.numMeterChannels.load(), 1);
}

TEST(Latency, UpdateLatencyOnAnotherThreadDuringPreparationEndsConsistent)
{
    VelloxProcessor processor;
    setLayout(processor, Set::stereo());
    processor.prepareToPlay(48000.0, 512);

    std::atomic<bool> running{true};
    // This thread keeps switching osMode and recomputing latency while the main thread re-prepares
    // at alternating rates.
    std::thread menuThread(
        [&]
        {
            int mode = 0;
            while (running.load())
            {
                processor.osMode = (mode++ % 4);
                processor.updateLatency();
            }
        });
    for (int i = 0; i < 50; ++i)
        processor.prepareToPlay(i % 2 == 0 ? 44100.0 : 96000.0, 256);
    running = false;
    menuThread.join();

    // After both threads stop, one last update must settle on matching values: osMode 3 at the
    // last prepared rate of 96 kHz reports 5 samples in both places.
    processor.osMode = 3;
    processor.updateLatency();
    EXPECT_EQ(processor.getLatencySamples(), 5);
    EXPECT_EQ(processor.bypassDelayTarget.load(), 5);
}

TEST(Latency, BlockLongerThanPreparedGrowsBeforeProcessing)
{
    // A zero block size prepares for one sample; a later long block is processed like short ones.
    VelloxProcessor grown, reference;
    for (auto* processor : {&grown, &reference})
    {
        setLayout(*processor, Set::stereo());
        processor->osMode = 2;
        setParameter(*processor, "ratio", 4.0f);
    }
    // A block size of 0 is raised to one sample by preparation.
    grown.prepareToPlay(48000.0, 0);
    EXPECT_EQ(grown.maxBlockSize, 1);
    reference.prepareToPlay(48000.0, 4096);

    const auto sine = makeSine(2, 8192, 440.0, 0.9f);
    RenderOptions longBlocks;
    longBlocks.blockSize = 4096;
    const auto grownOut = render(grown, sine, longBlocks);
    const auto referenceOut = render(reference, sine, longBlocks);
    // Rendering 4096-sample blocks grew maxBlockSize and the inputCopy buffer before those blocks
    // were processed.
    EXPECT_EQ(grown.maxBlockSize, 4096);
    EXPECT_GE(grown.inputCopy.getNumSamples(), 4096);
    // Channel 1 of the grown processor must equal the reference exactly at every 7th sample, so
    // growing leaves the output unchanged there.
    for (int i = 0; i < sine.getNumSamples(); i += 7)
        ASSERT_EQ(grownOut.getSample(1, i), referenceOut.getSample(1, i)) << i;
}
