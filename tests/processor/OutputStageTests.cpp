#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

using namespace vellox::testing;

namespace
{
std::unique_ptr<VelloxProcessor> makeProcessor(int osMode,
                                               const std::function<void(VelloxProcessor&)>& setup = {})
{
    auto processor = std::make_unique<VelloxProcessor>();
    setLayout(*processor, Set::stereo());
    processor->osMode = osMode;
    if (setup)
        setup(*processor);
    processor->prepareToPlay(48000.0, 512);
    return processor;
}

// A counter-like signal: every sample differs, so a delay shows exactly.
juce::AudioBuffer<float> makeRamp(int samples)
{
    juce::AudioBuffer<float> buffer(2, samples);
    for (int i = 0; i < samples; ++i)
    {
        buffer.setSample(0, i, static_cast<float>(i % 5000) * 1e-4f);
        buffer.setSample(1, i, -static_cast<float>(i % 3000) * 1e-4f);
    }
    return buffer;
}

void processInBlocks(VelloxProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int n = std::min(blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> view(audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
        processor.processBlock(view, midi);
    }
}
} // namespace

TEST(OutputStage, BypassedOutputIsTheInputDelayedByTheReportedLatency)
{
    for (int osMode = 0; osMode < 4; ++osMode)
        for (const int lookMode : {0, 1, 5})
        {
            auto processor = makeProcessor(osMode,
                                           [&](VelloxProcessor& p)
                                           {
                                               setParameter(p, "bypass", 1.0f);
                                               setParameter(p, "lookMode", static_cast<float>(lookMode));
                                               setParameter(p, "inputTrim", 6.0f);
                                           });
            const int latency = processor->getLatencySamples();
            const auto input = makeRamp(9600);
            const auto output = render(*processor, input);
            // The first 15 ms fade in the bypass; from then on the output is the delayed input.
            for (int c = 0; c < 2; ++c)
                for (int i = std::max(720, latency); i < input.getNumSamples(); ++i)
                    ASSERT_EQ(output.getSample(c, i), input.getSample(c, i - latency))
                        << osMode << " " << lookMode << " " << i;
        }
}

TEST(OutputStage, MixZeroIsTheDryPathWithTheWetPathsLatency)
{
    // The dry signal takes the same oversampler stages as the wet one; a twin built here shows the
    // output is exactly the look-ahead-delayed input through those filters and the output trim.
    for (int osMode = 0; osMode < 4; ++osMode)
    {
        auto processor = makeProcessor(osMode,
                                       [](VelloxProcessor& p)
                                       {
                                           setParameter(p, "mix", 0.0f);
                                           setParameter(p, "lookMode", 3.0f);
                                           setParameter(p, "outputTrim", -6.0f);
                                       });
        const auto input = makeSine(2, 4096, 700.0, 0.5f);
        const auto output = render(*processor, input);

        const int ahead = processor->lookAheadSamples.load();
        juce::AudioBuffer<float> expected(2, input.getNumSamples());
        expected.clear();
        for (int c = 0; c < 2; ++c)
            expected.copyFrom(c, ahead, input, c, 0, input.getNumSamples() - ahead);
        if (osMode > 0)
        {
            auto twin = VelloxProcessor::createOversampler(2, osMode);
            twin->initProcessing(512);
            juce::dsp::AudioBlock<float> all(expected);
            for (size_t start = 0; start < all.getNumSamples(); start += 512)
            {
                auto block = all.getSubBlock(start, 512);
                twin->processSamplesUp(block);
                twin->processSamplesDown(block);
            }
        }
        const float trim = juce::Decibels::decibelsToGain(-6.0f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_NEAR(output.getSample(c, i), expected.getSample(c, i) * trim, 1e-6f)
                    << osMode << " " << i;
    }
}

TEST(OutputStage, HalfMixDoesNotCombFilter)
{
    // Without compression the wet and dry paths carry the same signal at the same delay, so mixing
    // them keeps the level, also high up where a one-sample mismatch would cancel.
    for (int osMode = 1; osMode < 4; ++osMode)
        for (const double frequency : {5000.0, 15000.0})
        {
            double levels[3];
            const float mixes[] = {0.0f, 50.0f, 100.0f};
            for (int k = 0; k < 3; ++k)
            {
                auto processor =
                    makeProcessor(osMode, [&](VelloxProcessor& p) { setParameter(p, "mix", mixes[k]); });
                const auto output = render(*processor, makeSine(2, 9600, frequency, 0.01f));
                levels[k] = rmsDb(output, 0, 4800, 4800);
            }
            EXPECT_NEAR(levels[1], levels[0], 0.05) << osMode << " " << frequency;
            EXPECT_NEAR(levels[1], levels[2], 0.05) << osMode << " " << frequency;
        }
}

TEST(OutputStage, BypassCrossfadesOver15MillisecondsBothWays)
{
    // Mix 0 at 1x: processed = input x output trim, bypassed = input.
    auto processor = makeProcessor(0,
                                   [](VelloxProcessor& p)
                                   {
                                       setParameter(p, "mix", 0.0f);
                                       setParameter(p, "outputTrim", -6.0f);
                                   });
    EXPECT_FLOAT_EQ(processor->bypassFadeStep, 1.0f / 720.0f);
    auto audio = makeConstant(2, 2048, 0.5f);
    processInBlocks(*processor, audio, 512);
    const float processed = audio.getSample(0, 2047);
    ASSERT_NEAR(processed, 0.5f * juce::Decibels::decibelsToGain(-6.0f), 1e-6f);

    for (const bool on : {true, false})
    {
        setParameter(*processor, "bypass", on ? 1.0f : 0.0f);
        auto fade = makeConstant(2, 2048, 0.5f);
        processInBlocks(*processor, fade, 256);
        for (int i = 0; i < 2048; ++i)
        {
            const float position =
                on ? std::min(1.0f, (i + 1) / 720.0f) : std::max(0.0f, 1.0f - (i + 1) / 720.0f);
            ASSERT_NEAR(fade.getSample(0, i), processed + (0.5f - processed) * position, 2e-4f)
                << on << " " << i;
        }
        EXPECT_EQ(processor->bypassFade, on ? 1.0f : 0.0f);
    }
}

TEST(OutputStage, LatencyChangeWhileBypassedSlidesOneSamplePerSample)
{
    auto processor = makeProcessor(0, [](VelloxProcessor& p) { setParameter(p, "bypass", 1.0f); });
    auto warmUp = makeRamp(2048);
    processInBlocks(*processor, warmUp, 512);
    ASSERT_EQ(processor->bypassDelayCurrent, 0);

    setParameter(*processor, "lookMode", 3.0f); // "Ahead 5 ms": 240 samples
    auto input = makeRamp(1024);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1024; ++i)
            input.setSample(c, i, (c == 0 ? 1.0f : -1.0f) * static_cast<float>(2048 + i) * 1e-4f);
    auto output = input;
    processInBlocks(*processor, output, 512);
    EXPECT_EQ(processor->getLatencySamples(), 240);
    // The delay grows by one each sample: the delayed input holds still while it slides.
    for (int i = 0; i < 1024; ++i)
    {
        const int delay = std::min(i + 1, 240);
        const float expected = static_cast<float>(2048 + i - delay) * 1e-4f;
        ASSERT_FLOAT_EQ(output.getSample(0, i), expected) << i;
    }
}

TEST(OutputStage, OversamplingChangeFadesOutAndIn)
{
    // Mix 0 of a constant at 1x: the output is the fade gain itself. A detector-oversampling change
    // switches without oversampler transients.
    auto processor = makeProcessor(0, [](VelloxProcessor& p) { setParameter(p, "mix", 0.0f); });
    auto steady = makeConstant(2, 1024, 0.5f);
    processInBlocks(*processor, steady, 512);

    processor->detOs = 1;
    auto audio = makeConstant(2, 1024, 0.5f);
    processInBlocks(*processor, audio, 512);
    // 5 ms with 0.005 as a float: 239 samples at 48 kHz. Fade out, the rest of the block silent, then
    // back in from the next block.
    const auto fadeLength = static_cast<float>(static_cast<int>(48000.0 * 0.005f));
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR(audio.getSample(0, i), 0.5f * std::max(0.0f, 1.0f - (i + 1) / fadeLength), 1e-5f) << i;
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR(audio.getSample(1, 512 + i), 0.5f * std::min(1.0f, (i + 1) / fadeLength), 1e-5f) << i;
    EXPECT_EQ(processor->activeDetOs, 1);
    EXPECT_EQ(processor->osSwitchState, 0);
}

TEST(OutputStage, TwoChangesDuringOneFadeEndInTheLastAfterOneFade)
{
    auto processor = makeProcessor(1, [](VelloxProcessor& p) { setParameter(p, "mix", 0.0f); });
    auto steady = makeConstant(2, 2048, 0.5f);
    processInBlocks(*processor, steady, 64);

    processor->osMode = 2;
    processor->updateLatency();
    juce::AudioBuffer<float> audio = makeConstant(2, 4096, 0.5f);
    juce::MidiBuffer midi;
    int silentRuns = 0;
    bool wasSilent = false;
    for (int start = 0; start < audio.getNumSamples(); start += 64)
    {
        if (start == 128)
        {
            processor->osMode = 3; // while still fading out
            processor->updateLatency();
        }
        juce::AudioBuffer<float> view(audio.getArrayOfWritePointers(), 2, start, 64);
        processor->processBlock(view, midi);
        for (int i = 0; i < 64; ++i)
        {
            const bool silent = view.getSample(0, i) == 0.0f;
            silentRuns += silent && !wasSilent ? 1 : 0;
            wasSilent = silent;
        }
    }
    EXPECT_EQ(processor->activeOsIndex, 3);
    EXPECT_EQ(silentRuns, 1);
    EXPECT_EQ(processor->getLatencySamples(), 5);
    EXPECT_NEAR(audio.getSample(0, 4095), 0.5f, 1e-3f);
}

TEST(OutputStage, MetersAndHostGainReduction)
{
    // A constant level settles the envelope exactly, so the reduction stops moving.
    auto processor = makeProcessor(0, [](VelloxProcessor& p) { setParameter(p, "ratio", 4.0f); });
    auto* meter = processor->grMeterParameter;
    ASSERT_NE(meter, nullptr);

    // The first block always reports, even 0 dB.
    auto quiet = makeConstant(2, 512, 0.001f);
    processInBlocks(*processor, quiet, 512);
    EXPECT_EQ(processor->lastHostGr, 0.0f);
    EXPECT_EQ(meter->get(), 0.0f);

    // A heavy reduction is clamped to the meter's 40 dB.
    setParameter(*processor, "inputTrim", 18.0f);
    setParameter(*processor, "input", 24.0f);
    auto loud = makeConstant(2, 96000, 1.0f);
    processInBlocks(*processor, loud, 512);
    const float reduction = processor->gainReductionShared->load();
    ASSERT_GT(reduction, 40.0f);
    EXPECT_EQ(meter->get(), 40.0f);
    EXPECT_EQ(processor->lastHostGr, reduction);

    // A reduction within 0.005 dB of the last one sent sends nothing; a larger move does.
    meter->setValueNotifyingHost(0.0f);
    processor->lastHostGr = reduction + 0.004f;
    auto same = makeConstant(2, 512, 1.0f);
    processInBlocks(*processor, same, 512);
    EXPECT_EQ(meter->get(), 0.0f);
    processor->lastHostGr = reduction + 0.006f;
    same = makeConstant(2, 512, 1.0f);
    processInBlocks(*processor, same, 512);
    EXPECT_EQ(meter->get(), 40.0f);
    EXPECT_EQ(processor->lastHostGr, reduction);

    // Bypassed: the host hears of no reduction, the panel keeps showing the hidden processing.
    setParameter(*processor, "bypass", 1.0f);
    auto sine = makeSine(2, 4096, 100.0, 0.5f);
    processInBlocks(*processor, sine, 512);
    EXPECT_EQ(processor->gainReductionShared->load(), 0.0f);
    EXPECT_EQ(meter->get(), 0.0f);
    EXPECT_GT(processor->meters[0].grDb.load(), 20.0f);
    EXPECT_GT(processor->meters[1].grDb.load(), 20.0f);
    EXPECT_LT(processor->meters[0].outPeakDb.load(), processor->meters[0].inPeakDb.load());
}

TEST(OutputStage, BypassFadeStartsFromTheInputRecordedWhileProcessing)
{
    // Mix 0 at 1x with look-ahead: processed and bypassed output are both the input delayed by the
    // latency, so the crossfade between them must be too, from its first sample on. That needs the
    // delayed input the ring recorded while processing, here in blocks longer than the ring itself.
    auto processor = makeProcessor(0,
                                   [](VelloxProcessor& p)
                                   {
                                       setParameter(p, "mix", 0.0f);
                                       setParameter(p, "lookMode", 3.0f); // "Ahead 5 ms": 240 samples
                                   });
    const int latency = processor->getLatencySamples();
    ASSERT_EQ(latency, 240);
    const int ringLength = processor->bypassDelayBuffer.getNumSamples();
    const int processed = 3 * ringLength + 77;

    const auto input = makeRamp(processed + 1024);
    auto output = input;
    juce::AudioBuffer<float> before(output.getArrayOfWritePointers(), 2, 0, processed);
    processInBlocks(*processor, before, ringLength + 301);
    setParameter(*processor, "bypass", 1.0f);
    juce::AudioBuffer<float> after(output.getArrayOfWritePointers(), 2, processed, 1024);
    processInBlocks(*processor, after, 512);

    for (int c = 0; c < 2; ++c)
        for (int i = processed; i < processed + 1024; ++i)
            ASSERT_NEAR(output.getSample(c, i), input.getSample(c, i - latency), 1e-6f) << c << " " << i;
}
