/*
 * Tests how VelloxDisplay turns processor state into its snapshot, histories and spectrum on each
 * timer tick. The areas covered are construction defaults, the fields captureState fills in each
 * view, NaN-aware State comparison, the analyser and listen flags the timer sets, the scrolling
 * gain-reduction and level histories, and FFT levels with their decay. The helpers write meter
 * atomics and analyser rings straight into a VelloxProcessor. The tests then call timerCallback by
 * hand, so every step happens at a known tick.
 */
#include "gui/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace display_test;

namespace
{
// Each call is one timer tick; tests count ticks to check hold times and settling.
void tick(VelloxDisplay& display, int times = 1)
{
    for (int i = 0; i < times; ++i)
        display.timerCallback();
}

// Writes the per-channel meter atomics that each tick reads.
void setMeters(VelloxProcessor& processor, int channel, float grDb, float inRmsDb)
{
    processor.meters[channel].grDb.store(grDb);
    processor.meters[channel].inRmsDb.store(inRmsDb);
}

// Fills a ring with a full-scale sine centred on FFT bin `bin`, ending just before writeIndex.
void writeTone(VelloxProcessor& processor, int ring, int bin, int writeIndex)
{
    // Indices wrap with a mask, which relies on analyserSize being a power of two. With writeIndex
    // 0 the first sample lands at (0 - analyserSize) & (analyserSize - 1) = 0 and the last at
    // analyserSize - 1, so the tone runs in order and ends just before the write position.
    for (int i = 0; i < VelloxProcessor::analyserSize; ++i)
    {
        const int position =
            (writeIndex - VelloxProcessor::analyserSize + i) & (VelloxProcessor::analyserSize - 1);
        // The phase advances by bin/fftSize cycles per sample, so an FFT frame holds a whole
        // number of cycles and the tone sits exactly on one bin.
        const double phase = juce::MathConstants<double>::twoPi * bin * i / VelloxDisplay::fftSize;
        processor.analyserBuffers[ring][static_cast<size_t>(position)].store(
            static_cast<float>(std::sin(phase)));
    }
    processor.analyserWriteIndex.store(writeIndex);
}

// Zeroes every sample of every ring so an earlier tone cannot carry into a later case.
void silenceRings(VelloxProcessor& processor)
{
    for (auto& ring : processor.analyserBuffers)
        for (auto& sample : ring)
            sample.store(0.0f);
}

int loudestBin(const float* spectrum)
{
    // The search starts at index 1, which leaves the DC bin out.
    return static_cast<int>(std::max_element(spectrum + 1, spectrum + VelloxDisplay::spectrumBins) -
                            spectrum);
}
} // namespace

TEST(VelloxDisplayState, ConstructionStartsFromEmptyHistoriesAndTheParameterView)
{
    VelloxProcessor processor;
    setRaw(processor, "dispMode", 1.0f);
    VelloxDisplay display(processor);

    // The display starts from the dispMode parameter, is active, and is not opaque.
    EXPECT_EQ(display.getState().displayMode, 1);
    EXPECT_TRUE(display.getState().active);
    EXPECT_FALSE(display.isOpaque());
    // Every history slot starts at 0 dB of reduction and -40 dB of level, and every spectrum bin
    // at the -90 dB floor.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < VelloxDisplay::historyLength; ++i)
        {
            EXPECT_EQ(display.getGrHistory(c)[i], 0.0f);
            EXPECT_EQ(display.getLevelHistory(c)[i], -40.0f);
        }
    for (int k = 0; k < VelloxDisplay::spectrumBins; ++k)
        EXPECT_EQ(display.getSpectrumDb()[k], -90.0f);
}

TEST(VelloxDisplayState, CaptureFillsOnlyTheShownViewsFields)
{
    VelloxProcessor processor;
    setRaw(processor, "grLimit", 50.0f);
    setRaw(processor, "ratio", 3.0f);
    setRaw(processor, "scEqGain2", 4.5f);
    processor.meters[0].inPeakDb.store(-12.0f);
    VelloxDisplay display(processor);

    // In the default COMP CURVE view the capture takes the ratio, grLimit and the input peak as
    // levelDb, and leaves the SC EQ fields at their defaults.
    auto state = display.captureState();
    EXPECT_EQ(state.ratio, 3);
    EXPECT_EQ(state.grLimit, 50.0f);
    EXPECT_EQ(state.levelDb, -12.0f);
    EXPECT_EQ(state.eqGain[0][1], 0.0f) << "SC EQ fields stay default in the COMP CURVE view";

    // -1000 marks that there is no level point; both -59.5 dB and NaN produce it.
    processor.meters[0].inPeakDb.store(-59.5f);
    EXPECT_EQ(display.captureState().levelDb, -1000.0f) << "no level point at or below -59.5 dB";
    processor.meters[0].inPeakDb.store(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(display.captureState().levelDb, -1000.0f);

    // After a switch to SC EQ, one tick recaptures: both sets' EQ fields fill, an unknown sample
    // rate reads as 48 kHz, and the COMP CURVE fields go back to their defaults.
    setView(processor, DisplayMode::scEq);
    tick(display);
    state = display.getState();
    EXPECT_EQ(state.displayMode, 2);
    EXPECT_EQ(state.eqGain[0][1], 4.5f);
    EXPECT_FLOAT_EQ(state.eqFreq[1][3], 6000.0f) << "set B is captured too";
    EXPECT_EQ(state.sampleRate, 48000.0) << "an unknown sample rate counts as 48 kHz";
    EXPECT_EQ(state.grLimit, 0.0f) << "COMP CURVE fields stay default in the SC EQ view";

    display.active = false;
    state = display.captureState();
    EXPECT_FALSE(state.active);
    EXPECT_EQ(state.displayMode, 2);
    EXPECT_EQ(state.eqGain[0][1], 0.0f) << "an inactive display captures only the always-filled fields";
}

TEST(VelloxDisplayState, NanInTheSnapshotAlwaysCountsAsAChange)
{
    // Default snapshots compare equal and one differing field makes them unequal. A NaN field
    // makes them unequal even when both sides hold NaN in the same place.
    VelloxDisplay::State a, b;
    EXPECT_EQ(a, b);
    b.eqQ[1][2] = 0.5f;
    EXPECT_NE(a, b);
    a.grLimit = b.grLimit = std::numeric_limits<float>::quiet_NaN();
    b.eqQ[1][2] = 0.0f;
    EXPECT_NE(a, b);
}

TEST(VelloxDisplayState, TimerDrivesTheAnalyserFeedAndEndsListeningOutsideTheEqView)
{
    VelloxProcessor processor;
    setView(processor, DisplayMode::scEq);
    VelloxDisplay display(processor);
    // Constructing the display does not enable the analyser feed; the first tick in the SC EQ view
    // does.
    EXPECT_FALSE(processor.analyserEnabled.load()) << "the feed starts with the first tick";

    tick(display);
    EXPECT_TRUE(processor.analyserEnabled.load());
    processor.sidechainListen.store(true);
    tick(display, 3);
    EXPECT_TRUE(processor.sidechainListen.load()) << "listening holds while the SC EQ view is shown";

    // Leaving the SC EQ view turns off both the analyser feed and sidechain listening on the next
    // tick, and listening set again while in another view is cleared as well.
    setView(processor, DisplayMode::compCurve);
    tick(display);
    EXPECT_FALSE(processor.analyserEnabled.load());
    EXPECT_FALSE(processor.sidechainListen.load());

    processor.sidechainListen.store(true);
    setView(processor, DisplayMode::grHistory);
    tick(display);
    EXPECT_FALSE(processor.sidechainListen.load());
    EXPECT_EQ(display.getState().displayMode, 1);
}

TEST(VelloxDisplayState, DestructionEndsTheDragGesturesAndClearsBothFlags)
{
    DisplayFixture f;
    HostRecorder host(f.processor);
    f.processor.sidechainListen.store(true);
    f.display->mouseDown(mouseEvent(*f.display, f.nodePosition(2)));
    ASSERT_EQ(f.display->getDragNode(), 2);

    // Destroying the display in the middle of a drag ends both open gestures in order and clears
    // analyserEnabled and sidechainListen.
    f.display.reset();

    EXPECT_FALSE(f.processor.analyserEnabled.load());
    EXPECT_FALSE(f.processor.sidechainListen.load());
    const std::vector<std::string> expected{"begin scEqFreq3", "begin scEqGain3", "end scEqFreq3",
                                            "end scEqGain3"};
    EXPECT_EQ(host.gestures(), expected);
}

TEST(VelloxDisplayState, HistoriesScrollWithCleanedMeterValues)
{
    struct Case
    {
        float grDb, inRmsDb, storedGr, storedLevel;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The pairs show the cleaning rules. Reduction below 0.001 dB, negative or non-finite, becomes
    // 0. Level is limited to -40..0 dB, with NaN and either infinity giving -40.
    const Case cases[] = {
        {3.5f, -20.0f, 3.5f, -20.0f}, {0.0009f, -55.0f, 0.0f, -40.0f}, {0.001f, 1.0f, 0.001f, 0.0f},
        {nan, nan, 0.0f, -40.0f},     {inf, -inf, 0.0f, -40.0f},       {-2.0f, inf, 0.0f, -40.0f},
    };

    VelloxProcessor processor;
    VelloxDisplay display(processor);
    for (const auto& c : cases)
    {
        setMeters(processor, 1, c.grDb, c.inRmsDb);
        // Channel 0 gets a constant value on each tick so the last check can show that it scrolls
        // too.
        setMeters(processor, 0, 7.0f, -7.0f);
        tick(display);
        // Index 89 is the newest slot.
        EXPECT_EQ(display.getGrHistory(1)[89], c.storedGr) << c.grDb;
        EXPECT_EQ(display.getLevelHistory(1)[89], c.storedLevel) << c.inRmsDb;
    }
    // After six ticks the first case's value has moved five slots back, to 84.
    EXPECT_EQ(display.getGrHistory(1)[89 - 5], 3.5f) << "older values move toward the front";
    EXPECT_EQ(display.getGrHistory(0)[89], 7.0f) << "both channels scroll in every view";
}

TEST(VelloxDisplayState, HistorySnapshotSettlesOnceTheHistoryHoldsEqualValues)
{
    VelloxProcessor processor;
    setView(processor, DisplayMode::grHistory);
    VelloxDisplay display(processor);

    // A constant 6 dB of reduction enters the GR history snapshot one slot per tick, so the
    // snapshot changes on each of 90 ticks and then stays the same.
    setMeters(processor, 0, 6.0f, -18.0f);
    int changes = 0;
    auto previous = display.getState();
    for (int i = 0; i < 200; ++i)
    {
        tick(display);
        if (display.getState() != previous)
            ++changes;
        previous = display.getState();
    }
    EXPECT_EQ(changes, 90) << "one change per tick until the constant value fills the history";

    tick(display, 10);
    EXPECT_EQ(display.getState(), previous);
}

TEST(VelloxDisplayState, InactiveDisplayIgnoresMetersButFollowsTheView)
{
    VelloxProcessor processor;
    setView(processor, DisplayMode::grHistory);
    VelloxDisplay display(processor);
    // While inactive, the snapshot stays frozen as the meters change. The histories keep
    // scrolling, and a view change is still captured.
    display.active = false;
    display.refresh();
    const auto inactive = display.getState();

    setMeters(processor, 0, 9.0f, -3.0f);
    tick(display, 5);
    EXPECT_EQ(display.getState(), inactive);
    EXPECT_EQ(display.getGrHistory(0)[89], 9.0f) << "the histories stay current while inactive";

    setView(processor, DisplayMode::compCurve);
    tick(display);
    EXPECT_EQ(display.getState().displayMode, 0);
}

TEST(VelloxDisplayState, ChannelFallsBackToSetAOnceStereoReturnsUnlessANodeIsDragged)
{
    DisplayFixture f;
    setRaw(f.processor, "stereoMode", 1.0f);
    f.display->refresh();
    // Offset 24 from the title's left lands in the second tab, which stereoMode 1 shows.
    const auto secondTab =
        f.display->getTitleArea().getTopLeft() + juce::Point<float>(2.0f + 17.0f + 5.0f, 6.0f);
    f.display->mouseDown(mouseEvent(*f.display, secondTab));
    ASSERT_EQ(f.display->getSelectedChannel(), 1);

    // Grabbing set B's node pins the selected channel. With stereoMode back at 0 the channel still
    // falls back to set A only on the first tick after the drag ends.
    f.display->mouseDown(mouseEvent(*f.display, f.nodePosition(0, "B")));
    ASSERT_EQ(f.display->getDragNode(), 0);
    setRaw(f.processor, "stereoMode", 0.0f);
    tick(*f.display, 3);
    EXPECT_EQ(f.display->getSelectedChannel(), 1) << "held during the drag";

    f.display->mouseUp(mouseEvent(*f.display, f.nodePosition(0, "B")));
    tick(*f.display);
    EXPECT_EQ(f.display->getSelectedChannel(), 0);
    EXPECT_EQ(f.display->getState().channel, 0);
}

TEST(VelloxDisplayAnalyser, BinCentredFullScaleSineReadsZeroDbAtItsBin)
{
    VelloxProcessor processor;
    setView(processor, DisplayMode::scEq);
    for (const int bin : {5, 100, 437, 1000})
    {
        silenceRings(processor);
        // The mask keeps the write index within 0..4095; for example, bin 100 gives 3700 and bin
        // 437 gives 16169 & 4095 = 3881.
        writeTone(processor, 0, bin, (bin * 37) & 4095); // a write index anywhere in the ring
        VelloxDisplay fresh(processor);
        tick(fresh);
        EXPECT_NEAR(fresh.getSpectrumDb()[bin], 0.0f, 0.01f) << "bin " << bin;
        EXPECT_EQ(loudestBin(fresh.getSpectrumDb()), bin);
        EXPECT_LT(fresh.getSpectrumDb()[bin + 3], -60.0f) << "the Hann window keeps the leakage local";
    }
}

TEST(VelloxDisplayAnalyser, AnalysesTheSelectedChannelsRing)
{
    DisplayFixture f;
    setRaw(f.processor, "stereoMode", 2.0f);
    // Each ring holds a tone at its own bin: channel 0 at bin 50 and channel 1 at bin 300.
    writeTone(f.processor, 0, 50, 0);
    writeTone(f.processor, 1, 300, 0);
    f.display->refresh();
    f.display->timerCallback();
    EXPECT_EQ(loudestBin(f.display->getSpectrumDb()), 50);

    const auto secondTab =
        f.display->getTitleArea().getTopLeft() + juce::Point<float>(2.0f + 17.0f + 5.0f, 6.0f);
    f.display->mouseDown(mouseEvent(*f.display, secondTab));
    // Many ticks are needed because bin 50's 0 dB peak falls only 8% of the way to the floor per
    // tick, while bin 300 rises at once.
    for (int i = 0; i < 200; ++i)
        f.display->timerCallback();
    EXPECT_EQ(loudestBin(f.display->getSpectrumDb()), 300);
}

TEST(VelloxDisplayAnalyser, LevelsRiseAtOnceAndFallByEightPercentPerTick)
{
    // A rise is taken whole, while a fall moves 8% toward the target: -20 falling toward -90 reads
    // -25.6 after one step.
    EXPECT_EQ(nextSpectrumLevel(-90.0f, -20.0f), -20.0f);
    EXPECT_FLOAT_EQ(nextSpectrumLevel(-20.0f, -90.0f), -90.0f * 0.08f + -20.0f * 0.92f);
    EXPECT_EQ(nextSpectrumLevel(-89.9995f, -90.0f), -90.0f) << "snaps within 0.001 dB";
    // Zero and very small magnitudes clamp to the -90 dB floor, and a magnitude of 512 reads as 0
    // dB.
    EXPECT_EQ(spectrumLevelDb(0.0f), -90.0f);
    EXPECT_EQ(spectrumLevelDb(512.0f), 0.0f);
    EXPECT_EQ(spectrumLevelDb(1.0e-9f), -90.0f);

    VelloxProcessor processor;
    setView(processor, DisplayMode::scEq);
    VelloxDisplay display(processor);
    writeTone(processor, 0, 200, 0);
    tick(display);
    const float peak = display.getSpectrumDb()[200];
    // spectrumCount is kept so that later checks can show it grows while the spectrum changes and
    // stops once the spectrum settles.
    const int countAtPeak = display.getState().spectrumCount;

    silenceRings(processor);
    tick(display);
    // One silent tick after the peak gives 0.92 of the old level plus 0.08 of -90.
    EXPECT_FLOAT_EQ(display.getSpectrumDb()[200], 0.08f * -90.0f + 0.92f * peak);

    int ticks = 1;
    // Without the 0.001 dB snap the level would only approach -90 geometrically; the 1000-tick cap
    // stops the loop if it never lands.
    while (display.getSpectrumDb()[200] > -90.0f && ticks < 1000)
    {
        tick(display);
        ++ticks;
    }
    EXPECT_EQ(display.getSpectrumDb()[200], -90.0f) << "reaches the floor exactly";
    EXPECT_GT(ticks, 50);
    const int settledCount = display.getState().spectrumCount;
    EXPECT_GT(settledCount, countAtPeak);
    tick(display, 3);
    EXPECT_EQ(display.getState().spectrumCount, settledCount) << "a settled spectrum causes no repaint";
}

TEST(VelloxDisplayAnalyser, HannWindowIsSymmetricAndZeroAtBothEnds)
{
    std::vector<float> window(VelloxDisplay::fftSize);
    // The window peaks near 1 at index 1023 and is zero at both ends, and each sample equals its
    // mirror at fftSize - 1 - i.
    fillHannWindow(window.data(), VelloxDisplay::fftSize);
    EXPECT_NEAR(window.front(), 0.0f, 1.0e-7f);
    EXPECT_NEAR(window.back(), 0.0f, 1.0e-7f);
    EXPECT_NEAR(window[1023], 1.0f, 1.0e-5f);
    for (int i = 0; i < VelloxDisplay::fftSize; ++i)
        EXPECT_NEAR(window[static_cast<size_t>(i)],
                    window[static_cast<size_t>(VelloxDisplay::fftSize - 1 - i)], 1.0e-6f);
}
