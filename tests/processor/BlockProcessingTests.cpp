/*
 * Runs the processor end to end on synthetic buffers and checks its gain reduction, channel
 * routing and robustness against the analytic gain model and the processor's meters. makeProcessor
 * sets the bus layout, oversampling mode and rate and then prepares; tests set parameters
 * afterwards, render through the runner's helpers, and read the meters once the render is done.
 * RMS is taken over a late window, such as samples 38400 to 48000 of a one-second 48 kHz sine, so
 * the envelope has settled first. Meter channels 0 and 1 hold the reduction per processing
 * channel: left and right, or mid and side, depending on the stereo mode.
 */
#include "processor/GainModel.h"
#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

using namespace vellox::testing;

namespace
{
// osMode is assigned before prepareToPlay so the preparation sees it; a test that changes detOs
// afterwards calls prepareToPlay again.
std::unique_ptr<VelloxProcessor> makeProcessor(const Set& main, const Set& sidechain = Set::disabled(),
                                               int osMode = 0, double rate = 48000.0)
{
    auto processor = std::make_unique<VelloxProcessor>();
    setLayout(*processor, main, sidechain);
    processor->osMode = osMode;
    processor->prepareToPlay(rate, 512);
    return processor;
}

// Latest reduction in dB published for one meter channel; the tests treat positive values as
// reduction.
float meterGr(const VelloxProcessor& processor, int channel)
{
    return processor.meters[channel].grDb.load();
}

bool allFinite(const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite(buffer.getSample(c, i)))
                return false;
    return true;
}
} // namespace

// A constant external sidechain holds the detector level still, so the envelope settles exactly on the
// static curve; a quiet main sine then shows that gain in the audio. Tolerance 0.05 dB: at -40 dBFS the
// saturator's curvature stays below 0.01 dB for every revision's drive floor and bias, the DC blocker
// takes less than 0.001 dB at 1 kHz, and the RMS spans whole periods.
TEST(BlockProcessing, StaticCurveThroughTheProcessorMatchesTheGainModel)
{
    const float levelsDb[] = {-30.0f, -12.0f, -6.0f, 0.0f};
    // Five revisions by five ratios by two limits gives 50 fresh processors, each fed all four
    // sidechain levels; both limit values pass through applyGrLimit for the expected figure.
    for (int revision = 0; revision < 5; ++revision)
        for (int ratio = 0; ratio < 5; ++ratio)
            for (const float grLimit : {0.0f, 60.0f})
            {
                auto processor = makeProcessor(Set::stereo(), Set::stereo());
                setParameter(*processor, "scSource", 1.0f);
                setParameter(*processor, "revision", static_cast<float>(revision));
                setParameter(*processor, "ratio", static_cast<float>(ratio));
                setParameter(*processor, "grLimit", grLimit);

                const auto sine = makeSine(2, 48000, 1000.0, 0.01f);
                // Input RMS over the last 9600 samples (38400 to 48000), the final 200 ms of the
                // one-second sine.
                const double inputDb = rmsDb(sine, 0, 38400, 9600);
                for (const float levelDb : levelsDb)
                {
                    const float level = juce::Decibels::decibelsToGain(levelDb);
                    const auto sidechain = makeConstant(2, sine.getNumSamples(), level);
                    RenderOptions options;
                    options.sidechain = &sidechain;
                    const auto output = render(*processor, sine, options);

                    // The 1e-9 keeps log10 finite for a zero level. At 0 dBFS the level is 1.0, so
                    // the model sees 20·log10(1) = 0 dB.
                    const double model =
                        computeGainReduction(20.0 * std::log10(level + 1e-9), ratio, revision);
                    const double expected = applyGrLimit(model, grLimit);
                    const auto what = "rev " + std::to_string(revision) + " ratio " + std::to_string(ratio) +
                                      " grLimit " + std::to_string(grLimit) + " level " +
                                      std::to_string(levelDb);
                    EXPECT_NEAR(inputDb - rmsDb(output, 0, 38400, 9600), expected, 0.05) << what;
                    EXPECT_NEAR(inputDb - rmsDb(output, 1, 38400, 9600), expected, 0.05) << what;
                    EXPECT_NEAR(meterGr(*processor, 0), expected, 1e-3) << what;
                    // grLimitDb meters the share of the model's reduction that the limit took
                    // away, which is model minus applied.
                    EXPECT_NEAR(processor->meters[0].grLimitDb.load(), model - expected, 1e-3) << what;
                }
            }
}

TEST(BlockProcessing, OversampledDetectorAppliesTheSameStaticGain)
{
    auto processor = makeProcessor(Set::stereo(), Set::stereo(), 2);
    // Changing the detector oversampling after preparing requires a second prepareToPlay, done on
    // the next line.
    processor->detOs = 1;
    processor->prepareToPlay(48000.0, 512);
    setParameter(*processor, "scSource", 1.0f);
    setParameter(*processor, "ratio", 4.0f);

    const auto sine = makeSine(2, 48000, 1000.0, 0.01f);
    const auto sidechain = makeConstant(2, sine.getNumSamples(), 0.5f);
    RenderOptions options;
    options.sidechain = &sidechain;
    const auto output = render(*processor, sine, options);
    // The model is evaluated with revision 4, the revision this processor keeps since none is set
    // here. A level of 0.5 is about -6.02 dBFS.
    const double expected = computeGainReduction(20.0 * std::log10(0.5 + 1e-9), 4, 4);
    // Makes sure the level actually compresses by more than 3 dB, so the comparison below is not
    // met by a silent detector.
    ASSERT_GT(expected, 3.0);
    EXPECT_NEAR(rmsDb(sine, 0, 38400, 9600) - rmsDb(output, 0, 38400, 9600), expected, 0.05);
    EXPECT_NEAR(meterGr(*processor, 1), expected, 0.01);
}

TEST(BlockProcessing, LinkedDualAndMidSideDetection)
{
    // A loud signal on the right only.
    juce::AudioBuffer<float> rightOnly(2, 24000);
    rightOnly.clear();
    rightOnly.copyFrom(1, 0, makeSine(1, 24000, 200.0, 0.9f), 0, 0, 24000);

    const struct
    {
        int stereoMode;
        bool leftCompressed, rightCompressed;
    } cases[] = {{0, true, true}, {1, false, true}};
    for (const auto& c : cases)
    {
        auto processor = makeProcessor(Set::stereo());
        setParameter(*processor, "stereoMode", static_cast<float>(c.stereoMode));
        setParameter(*processor, "ratio", 4.0f);
        render(*processor, rightOnly);
        EXPECT_EQ(meterGr(*processor, 0) > 3.0f, c.leftCompressed) << c.stereoMode;
        EXPECT_EQ(meterGr(*processor, 1) > 3.0f, c.rightCompressed) << c.stereoMode;
        if (c.stereoMode == 0)
        {
            // Linked detection must give both channels the same reduction value, not just similar
            // ones.
            EXPECT_EQ(meterGr(*processor, 0), meterGr(*processor, 1));
        }
    }

    // In M/S an identical left and right is all mid: only channel A (mid) compresses.
    auto midSide = makeProcessor(Set::stereo());
    setParameter(*midSide, "stereoMode", 2.0f);
    setParameter(*midSide, "ratio", 4.0f);
    // Identical channels give a side signal of exactly zero, so channel B's meter must read
    // exactly 0.
    render(*midSide, makeSine(2, 24000, 200.0, 0.9f));
    EXPECT_GT(meterGr(*midSide, 0), 3.0f);
    EXPECT_EQ(meterGr(*midSide, 1), 0.0f);
}

TEST(BlockProcessing, DualModesRunChannelBOnItsOwnParameters)
{
    // Quiet enough not to compress: the output gains show which set drives each channel.
    const auto sine = makeSine(2, 24000, 1000.0, 0.01f);
    for (const int stereoMode : {0, 1})
    {
        auto processor = makeProcessor(Set::stereo());
        setParameter(*processor, "stereoMode", static_cast<float>(stereoMode));
        // Channel B gets its own output and mix values; only a mode that runs B on its own set can
        // show them.
        setParameter(*processor, "outputB", -12.0f);
        setParameter(*processor, "mixB", 0.0f);
        const auto output = render(*processor, sine);
        const double difference = rmsDb(output, 0, 19200, 4800) - rmsDb(output, 1, 19200, 4800);
        // Dual Mono: channel B is dry (mixB 0), so its output gain does not show; Stereo ignores "B".
        EXPECT_NEAR(difference, 0.0, 0.02) << stereoMode;
    }

    auto processor = makeProcessor(Set::stereo());
    setParameter(*processor, "stereoMode", 1.0f);
    setParameter(*processor, "outputB", -12.0f);
    const auto output = render(*processor, sine);
    // In mode 1 with mixB at its default, channel B's -12 dB output appears as a 12 dB difference
    // between the channels.
    EXPECT_NEAR(rmsDb(output, 0, 19200, 4800) - rmsDb(output, 1, 19200, 4800), 12.0, 0.02);
}

TEST(BlockProcessing, MidSideRoundTripIsTransparentAtUnity)
{
    auto processor = makeProcessor(Set::stereo());
    setParameter(*processor, "stereoMode", 2.0f);
    // Both mixes at 0 leave the output dry, so mid/side encoding followed by decoding must return
    // the input sample for sample.
    setParameter(*processor, "mix", 0.0f);
    setParameter(*processor, "mixB", 0.0f);
    processor->prepareToPlay(48000.0, 512); // start at the new mix, without a ramp
    auto input = makeSine(2, 4800, 300.0, 0.25f);
    // The right channel is scaled by 0.3, so the side signal is non-zero and the round trip has to
    // rebuild two different channels.
    input.applyGain(1, 0, 4800, 0.3f);
    const auto output = render(*processor, input);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_NEAR(output.getSample(c, i), input.getSample(c, i), 1e-7f) << c << " " << i;
}

TEST(BlockProcessing, SidechainBusVariants)
{
    // Quiet main signal, loud sidechain: only a sidechain that is present and selected compresses.
    const auto quiet = makeSine(2, 24000, 1000.0, 0.01f);
    const auto loud = makeConstant(2, 24000, 0.9f);
    const struct
    {
        Set sidechainBus;
        int stereoMode;
        bool external;
        // Only the sign of these matters: each is compared as greater than 0.
        float expectedA, expectedB; // > 0: compressed, 0: not
    } cases[] = {
        {Set::disabled(), 0, true, 0.0f, 0.0f}, // external without a bus: the detector stays on the main
        {Set::stereo(), 0, false, 0.0f, 0.0f},  // bus present but "Internal"
        {Set::stereo(), 0, true, 1.0f, 1.0f},   {Set::mono(), 1, true, 1.0f, 1.0f},
        {Set::mono(), 2, true, 1.0f, 0.0f}, // a mono sidechain in M/S is mid only
    };
    for (const auto& c : cases)
    {
        auto processor = makeProcessor(Set::stereo(), c.sidechainBus);
        setParameter(*processor, "scSource", c.external ? 1.0f : 0.0f);
        setParameter(*processor, "stereoMode", static_cast<float>(c.stereoMode));
        RenderOptions options;
        options.sidechain = &loud;
        render(*processor, quiet, options);
        const auto what = c.sidechainBus.getDescription() + " mode " + juce::String(c.stereoMode);
        // A 1 dB threshold separates real compression from the quiet main sine's own small
        // reduction.
        EXPECT_EQ(meterGr(*processor, 0) > 1.0f, c.expectedA > 0.0f) << what;
        EXPECT_EQ(meterGr(*processor, 1) > 1.0f, c.expectedB > 0.0f) << what;
    }
}

TEST(BlockProcessing, MonoBusProcessesChannelZeroAndMirrorsTheReduction)
{
    auto processor = makeProcessor(Set::mono(), Set::disabled(), 1);
    setParameter(*processor, "ratio", 4.0f);
    const auto output = render(*processor, makeSine(1, 24000, 200.0, 0.9f));
    EXPECT_EQ(output.getNumChannels(), 1);
    EXPECT_TRUE(allFinite(output));
    EXPECT_GT(meterGr(*processor, 0), 3.0f);
    // With one channel, the reduction from channel 0 is copied to meter channel 1.
    EXPECT_EQ(meterGr(*processor, 1), meterGr(*processor, 0));
    // The other level meters of the unused channel sit at the -180 dB floor.
    EXPECT_FLOAT_EQ(processor->meters[1].inPeakDb.load(), -180.0f);
    EXPECT_FLOAT_EQ(processor->meters[1].outRmsDb.load(), -180.0f);
    EXPECT_EQ(processor->numMeterChannels.load(), 1);
}

TEST(BlockProcessing, SampleRatesFrom44kTo192kCompressAlike)
{
    float reductionAt48k = 0.0f;
    for (const double rate : {48000.0, 44100.0, 88200.0, 96000.0, 176400.0, 192000.0})
    {
        auto processor = makeProcessor(Set::stereo(), Set::disabled(), 1, rate);
        setParameter(*processor, "ratio", 4.0f);
        // One second of audio at each rate, so every run covers the same length of time.
        const auto output = render(*processor, makeSine(2, static_cast<int>(rate), 200.0, 0.9f, rate));
        EXPECT_TRUE(allFinite(output)) << rate;
        // With osMode 1 the reported latency is 3 samples at every rate tested.
        EXPECT_EQ(processor->getLatencySamples(), 3) << rate;
        // The envelope is timed in milliseconds, so the reduction does not depend on the rate.
        if (rate == 48000.0)
            reductionAt48k = meterGr(*processor, 0);
        // 48 kHz comes first in the list, so reductionAt48k is set before any other rate is
        // compared with it.
        EXPECT_GT(reductionAt48k, 3.0f);
        EXPECT_NEAR(meterGr(*processor, 0), reductionAt48k, 0.05f) << rate;
    }
}

TEST(BlockProcessing, NonFiniteAndHugeInputNeverLeaveThePlugIn)
{
    for (const int osMode : {0, 3})
    {
        auto processor = makeProcessor(Set::stereo(), Set::stereo(), osMode);
        setParameter(*processor, "scSource", 1.0f);
        // Trim and input push the gain high, so the huge and non-finite values are amplified
        // further inside the chain.
        setParameter(*processor, "inputTrim", 18.0f);
        setParameter(*processor, "input", 24.0f);
        auto input = makeSine(2, 4096, 500.0, 0.5f);
        auto sidechain = makeSine(2, 4096, 500.0, 0.5f);
        const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(), 3.0e38f};
        for (int k = 0; k < 4; ++k)
        {
            // The specials land at samples 100, 800, 1500 and 2200, alternating channels; the
            // sidechain ones land at 300, 1000, 1700 and 2400.
            input.setSample(k % 2, 100 + 700 * k, specials[k]);
            sidechain.setSample(k % 2, 300 + 700 * k, specials[k]);
        }
        RenderOptions options;
        options.sidechain = &sidechain;
        const auto output = render(*processor, input, options);
        EXPECT_TRUE(allFinite(output)) << osMode;
        // The state survives: a clean signal afterwards is processed normally.
        const auto after = render(*processor, makeSine(2, 4096, 500.0, 0.01f));
        EXPECT_TRUE(allFinite(after)) << osMode;
        // A 0.01 sine is about -43 dB RMS before gain; the output must stay above -60 dB, so the
        // state after the bad input did not silence it.
        EXPECT_GT(rmsDb(after, 0, 2048, 2048), -60.0) << osMode;
        EXPECT_TRUE(std::isfinite(processor->meters[0].grDb.load())) << osMode;
    }
}

TEST(BlockProcessing, EmptyBlockChangesNothing)
{
    auto processor = makeProcessor(Set::stereo());
    juce::AudioBuffer<float> empty(2, 0);
    juce::MidiBuffer midi;
    processor->processBlock(empty, midi);
    // The input peak meter keeps the -60 dB it holds after preparing, since an empty block
    // publishes nothing.
    EXPECT_FLOAT_EQ(processor->meters[0].inPeakDb.load(), -60.0f);
    EXPECT_EQ(processor->delayWriteIndex, 0);
    // lastHostGr stays at -1, the value it holds after preparing.
    EXPECT_EQ(processor->lastHostGr, -1.0f);
}

TEST(BlockProcessing, ListeningOutputsTheFilteredDetectorAndFeedsTheAnalyser)
{
    auto processor = makeProcessor(Set::stereo());
    processor->sidechainListen = true;
    processor->analyserEnabled = true;
    auto input = makeSine(2, 1024, 300.0, 0.5f);
    // The right channel is inverted and scaled by 0.25, so the left always has the larger
    // magnitude; rectifying has to remove the sign.
    input.applyGain(1, 0, 1024, -0.25f);
    const auto output = render(*processor, input);
    // Linked "Stereo" with the filters off: the rectified larger channel, in both outputs.
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        // With left at 0.5·s and right at -0.125·s, the larger absolute value is 0.5·|s|, taken
        // from the left.
        const float expected = std::max(std::abs(input.getSample(0, i)), std::abs(input.getSample(1, i)));
        ASSERT_FLOAT_EQ(output.getSample(0, i), expected) << i;
        ASSERT_FLOAT_EQ(output.getSample(1, i), expected) << i;
    }
    // Each listened sample is written to the analyser, so 1024 samples move the write index to
    // 1024.
    EXPECT_EQ(processor->analyserWriteIndex.load(), 1024);
    EXPECT_FLOAT_EQ(processor->analyserBuffers[0][1023].load(), output.getSample(0, 1023));

    processor->analyserEnabled = false;
    render(*processor, input);
    // With the analyser disabled, the write index does not move.
    EXPECT_EQ(processor->analyserWriteIndex.load(), 1024);
}

TEST(BlockProcessing, LookBehindDelaysTheDetector)
{
    // A burst after silence: with "Behind 10 ms" the reduction starts 480 samples later.
    juce::AudioBuffer<float> burst(2, 2048);
    burst.clear();
    for (int c = 0; c < 2; ++c)
        for (int i = 1024; i < 2048; ++i)
            burst.setSample(c, i, 0.9f);
    // Renders in 16-sample blocks, so the first block start with metered reduction places the
    // onset to within 16 samples.
    auto firstReduction = [&](int lookMode)
    {
        auto processor = makeProcessor(Set::stereo());
        setParameter(*processor, "lookMode", static_cast<float>(lookMode));
        setParameter(*processor, "ratio", 4.0f);
        for (int start = 0; start < 2048; start += 16)
        {
            juce::AudioBuffer<float> block(2, 16);
            block.copyFrom(0, 0, burst, 0, start, 16);
            block.copyFrom(1, 0, burst, 1, start, 16);
            juce::MidiBuffer midi;
            processor->processBlock(block, midi);
            if (meterGr(*processor, 0) > 0.01f)
                return start;
        }
        return -1;
    };
    // Without look-behind, reduction appears in the very block where the burst starts.
    EXPECT_EQ(firstReduction(0), 1024);
    // 10 ms at 48 kHz is 480 samples, a multiple of 16, so the delayed onset falls exactly on a
    // block start.
    EXPECT_EQ(firstReduction(2), 1024 + 480);
}

TEST(BlockProcessing, GrLimitAtAmpRemovesAllReduction)
{
    auto processor = makeProcessor(Set::stereo());
    setParameter(*processor, "ratio", 4.0f);
    // A limit of 100 removes every dB of reduction, so the applied reduction must be zero.
    setParameter(*processor, "grLimit", 100.0f);
    render(*processor, makeSine(2, 24000, 200.0, 0.9f));
    EXPECT_NEAR(meterGr(*processor, 0), 0.0f, 1e-6f);
    // The reduction the model would have applied shows up entirely on the limit meter instead.
    EXPECT_GT(processor->meters[0].grLimitDb.load(), 3.0f);
}
