/*
 * Checks VelloxBarMeters, which shows per-channel input, output and gain-reduction bars taken from
 * a VelloxProcessor's meter values on each timer tick. The fixture writes the processor's meter
 * fields and the stereoMode parameter directly, stops the timer and calls timerCallback by hand,
 * so each call is one tick. Results are read through the channel accessors, through captureState
 * (a flat array whose indices the tests pin down), through RepaintSpy and through painted pixels.
 * The tests expect a repaint only when that array changes.
 */
#include "gui/RepaintSpy.h"
#include "gui/VelloxBarMeters.h"
#include "processor/VelloxProcessor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class BarMetersTest : public ::testing::Test
{
protected:
    // Both channels start silent at -100 dB with no reduction, on a two-channel bus in stereo mode
    // 0.
    void SetUp() override
    {
        setChannel(0, -100.0f, -100.0f, 0.0f);
        setChannel(1, -100.0f, -100.0f, 0.0f);
        processor.numMeterChannels = 2;
        setStereoMode(0);
    }

    // Input and output get the same peak and RMS, so either side can be checked.
    void setChannel(int channel, float peakDb, float rmsDb, float grDb)
    {
        auto& m = processor.meters[channel];
        m.inPeakDb = peakDb;
        m.outPeakDb = peakDb;
        m.inRmsDb = rmsDb;
        m.outRmsDb = rmsDb;
        m.grDb = grDb;
    }

    // The raw parameter value is stored directly, and the meters pick it up on their next tick.
    void setStereoMode(int mode) { processor.apvts.getRawParameterValue("stereoMode")->store((float)mode); }

    std::unique_ptr<VelloxBarMeters> makeMeters()
    {
        auto meters = std::make_unique<VelloxBarMeters>(processor);
        // The real timer is stopped so it cannot add ticks between the test's calls.
        meters->stopTimer(); // ticks are driven by hand
        meters->setBounds(0, 0, 124, 134);
        meters->setVisible(true);
        return meters;
    }

    VelloxProcessor processor;
};

juce::Image paintMeters(VelloxBarMeters& meters)
{
    juce::Image image(juce::Image::ARGB, meters.getWidth(), meters.getHeight(), true,
                      juce::SoftwareImageType());
    juce::Graphics g(image);
    meters.paint(g);
    return image;
}
} // namespace

TEST_F(BarMetersTest, NonFiniteLevelsCountAsSilenceAndReductionsAsNone)
{
    auto meters = makeMeters();
    setChannel(0, -10.0f, -20.0f, 6.0f);
    meters->timerCallback();

    const float nonFinite[] = {std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};
    int tick = 1;
    for (auto value : nonFinite)
    {
        setChannel(0, value, value, value);
        meters->timerCallback();
        // Non-finite input counts as silence, so the bar falls from -10 by 1.5 dB a tick: -11.5,
        // -13, -14.5. Meanwhile the hold stays at -10.
        EXPECT_NEAR(meters->getInChannel(0).barDb, -10.0f - 1.5f * (float)tick, 1.0e-4f) << value;
        EXPECT_FLOAT_EQ(meters->getOutChannel(0).holdDb, -10.0f) << value;
        EXPECT_FALSE(meters->getOutChannel(0).clipped) << value;
        EXPECT_EQ(meters->getGainReductionDb(0), 0.0f) << value;
        ++tick;
    }
    EXPECT_LT(meters->getInChannel(0).rmsDb, -40.0f) << "RMS fell toward -100";

    // 0.0005 dB is under the 0.001 dB threshold.
    processor.meters[0].grDb = 0.0005f;
    meters->timerCallback();
    EXPECT_EQ(meters->getGainReductionDb(0), 0.0f) << "below 0.001 dB counts as none";
}

TEST_F(BarMetersTest, StereoDualAndMonoVariants)
{
    auto meters = makeMeters();
    setChannel(0, -12.0f, -18.0f, 4.0f);
    setChannel(1, -3.0f, -9.0f, 7.0f);

    struct Case
    {
        int channels, stereoMode;
        bool two, dual, midSide;
        float grB, shownGrB, flags;
    };
    // In the flags, 1 means two channels, 2 dual, 4 mid/side letters, and 8 is set in every case
    // here. In mode 0, channel B's reduction reads channel A's 4 dB and the snapshot shows none
    // for B. Mid/side letters follow mode 2 even on one channel.
    const Case cases[] = {
        {2, 0, true, false, false, 4.0f, 0.0f, 1 + 8},       {2, 1, true, true, false, 7.0f, 7.0f, 1 + 2 + 8},
        {2, 2, true, true, true, 7.0f, 7.0f, 1 + 2 + 4 + 8}, {1, 1, false, false, false, 4.0f, 0.0f, 8},
        {1, 2, false, false, true, 4.0f, 0.0f, 4 + 8},
    };

    for (const auto& c : cases)
    {
        processor.numMeterChannels = c.channels;
        setStereoMode(c.stereoMode);
        meters->timerCallback();
        const auto state = meters->captureState();

        EXPECT_EQ(meters->hasTwoChannels(), c.two) << c.channels << "/" << c.stereoMode;
        EXPECT_EQ(meters->hasDualChannels(), c.dual) << c.channels << "/" << c.stereoMode;
        EXPECT_EQ(meters->showsMidSideLetters(), c.midSide) << c.channels << "/" << c.stereoMode;
        EXPECT_EQ(meters->getGainReductionDb(1), c.grB) << c.channels << "/" << c.stereoMode;
        // Channel A's reduction always sits at index 16.
        EXPECT_EQ(state[16], 4.0f);
        EXPECT_EQ(state[17], c.shownGrB) << c.channels << "/" << c.stereoMode;
        EXPECT_EQ(state[18], c.flags) << c.channels << "/" << c.stereoMode;
        // Index 8 is the first of channel B's eight values, which hold its peak only on a
        // two-channel bus.
        EXPECT_EQ(state[8], c.two ? -3.0f : 0.0f) << "channel B shown only with two channels";
    }
}

TEST_F(BarMetersTest, MonoBusLeavesChannelBUntouched)
{
    processor.numMeterChannels = 1;
    auto meters = makeMeters();
    setChannel(1, 0.0f, -3.0f, 9.0f);
    meters->timerCallback();

    // Channel B keeps its starting -100 dB and no clip, even though its processor values read a 0
    // dB peak.
    EXPECT_FLOAT_EQ(meters->getInChannel(1).barDb, -100.0f);
    EXPECT_FALSE(meters->getOutChannel(1).clipped);
    const auto state = meters->captureState();
    for (size_t i = 8; i < 16; ++i)
        EXPECT_EQ(state[i], 0.0f) << i;
}

TEST_F(BarMetersTest, RepaintsOnlyWhenTheSnapshotChanges)
{
    auto meters = makeMeters();
    auto& spy = RepaintSpy::attachTo(*meters);

    meters->timerCallback();
    // With no snapshot shown yet, the first tick repaints.
    EXPECT_EQ(spy.areas.size(), 1u) << "the first tick always paints";

    for (int tick = 0; tick < 5; ++tick)
        meters->timerCallback();
    EXPECT_EQ(spy.areas.size(), 1u) << "silence changes nothing";

    setChannel(0, -20.0f, -30.0f, 0.0f);
    meters->timerCallback();
    EXPECT_EQ(spy.areas.size(), 2u);
    // A changed snapshot repaints the whole component, not just the bars.
    EXPECT_EQ(spy.areas.back(), meters->getLocalBounds());

    // A constant reduction with the bars at rest: the first tick moves the GR bar, the next ones don't.
    setChannel(0, -100.0f, -100.0f, 3.0f);
    // 200 ticks let the bars fall back to rest, leaving only the constant reduction.
    for (int tick = 0; tick < 200; ++tick)
        meters->timerCallback();
    const auto settled = spy.areas.size();
    meters->timerCallback();
    EXPECT_EQ(spy.areas.size(), settled);

    meters->active = false;
    meters->timerCallback();
    EXPECT_EQ(spy.areas.size(), settled + 1) << "the active flag is part of the snapshot";
}

TEST_F(BarMetersTest, ClickResetsHoldsAndClipsEvenWhileInactive)
{
    auto meters = makeMeters();
    setChannel(0, 1.0f, -6.0f, 0.0f);
    setChannel(1, -2.0f, -6.0f, 0.0f);
    meters->timerCallback();
    meters->active = false;
    ASSERT_TRUE(meters->getInChannel(0).clipped);

    const auto barBefore = meters->getInChannel(1).barDb;
    const auto rmsBefore = meters->getOutChannel(0).rmsDb;
    auto& spy = RepaintSpy::attachTo(*meters);

    // A plain single click at 10, 10 with no modifiers, built by hand because there is no window.
    const juce::MouseEvent click(juce::Desktop::getInstance().getMainMouseSource(), {10.0f, 10.0f}, {}, 0.0f,
                                 0.0f, 0.0f, 0.0f, 0.0f, meters.get(), meters.get(),
                                 juce::Time::getCurrentTime(), {10.0f, 10.0f}, juce::Time::getCurrentTime(),
                                 1, false);
    meters->mouseDown(click);

    for (int i = 0; i < 2; ++i)
        for (const auto* channel : {&meters->getInChannel(i), &meters->getOutChannel(i)})
        {
            EXPECT_FALSE(channel->clipped);
            EXPECT_FLOAT_EQ(channel->holdDb, -60.0f);
        }
    // The click clears holds and clips but leaves bars and RMS where they were.
    EXPECT_FLOAT_EQ(meters->getInChannel(1).barDb, barBefore);
    EXPECT_FLOAT_EQ(meters->getOutChannel(0).rmsDb, rmsBefore);
    EXPECT_EQ(spy.areas.size(), 1u);
    // shownState is updated to the new snapshot, so the next tick will not repaint for the same
    // change.
    EXPECT_EQ(meters->shownState, meters->captureState());
}

TEST_F(BarMetersTest, PaintsLedsBarsAndReductionInTheirColumns)
{
    auto meters = makeMeters();
    setStereoMode(1);
    setChannel(0, 0.0f, -100.0f, 10.0f);
    setChannel(1, -30.0f, -100.0f, 0.0f);
    meters->timerCallback();

    const auto frame = juce::Colour(0xff0a0c0f);
    const auto track = juce::Colour(0xff181a1f);

    // 124 x 134: columns 39.33 wide; bars from y 26 (below the letter row) to 117, two 7.67 wide.
    auto image = paintMeters(*meters);
    // A 0 dB peak on channel A lights its clip LED.
    EXPECT_EQ(image.getPixelAt(5, 9), juce::Colour(0xffe05a4e)) << "channel A clip LED lit";
    EXPECT_EQ(image.getPixelAt(10, 9), juce::Colour(0xff2a2d34)) << "channel B clip LED dark";
    EXPECT_EQ(image.getPixelAt(14, 60), track) << "channel B track above -30 dB";
    EXPECT_GT(image.getPixelAt(14, 110).getGreen(), 150) << "channel B level near the bottom";
    // 10 dB of reduction on channel A fills its GR column down past y 40 but not to y 100.
    EXPECT_EQ(image.getPixelAt(49, 40), juce::Colour(0xff4fae78)) << "GR A, 10 dB from the top";
    EXPECT_EQ(image.getPixelAt(49, 100), track);
    EXPECT_EQ(image.getPixelAt(58, 40), track) << "GR B shows no reduction";

    // Inactive meters paint only their frames, even where bars or LEDs would show.
    meters->active = false;
    image = paintMeters(*meters);
    for (auto point : {juce::Point<int>(5, 9), juce::Point<int>(14, 110), juce::Point<int>(49, 40)})
        EXPECT_EQ(image.getPixelAt(point.x, point.y), frame) << "inactive: only the frames";
}
