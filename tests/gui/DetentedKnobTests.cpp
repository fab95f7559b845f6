/*
 * Drives DetentedKnob with synthesised mouse, wheel and timer events against a real parameter
 * tree, and checks what a host sees through HostGestureLog. A vertical drag spans the whole
 * normalised range in 160 px. A Ctrl drag steps detents that cost at least 4 px each. Each wheel
 * event moves 0.02, and a double click restores the default. Every user change is wrapped in one
 * begin/end pair. The caption flash holds for 54 ticks, fades out over 10 and fades the label back
 * in over 10.
 */
#include "ControlTestSupport.h"

#include "gui/DetentedKnob.h"

#include <gtest/gtest.h>

using namespace control_test;

namespace
{
// Declaring processor before log means it is built first and destroyed last, so the log's listener
// is removed while the processor still exists.
class DetentedKnobTest : public ::testing::Test
{
protected:
    // Three end labels plus value text with two decimals, so a flashed caption reads like "0.30".
    std::unique_ptr<DetentedKnob> makeKnob(const char* id, float labelHeight = 16.0f)
    {
        auto knob = std::make_unique<DetentedKnob>(processor.parameter(id), juce::Colours::darkgrey, 270.0f,
                                                   juce::StringArray{"0", "5", "10"}, juce::Colours::white);
        knob->setSize(80, 100);
        knob->label = "LABEL";
        knob->labelHeight = labelHeight;
        knob->valueToText = [](float v)
        {
            return juce::String(v, 2);
        };
        return knob;
    }

    // Clearing after the host-side set keeps the setup change out of the counts, so only the
    // knob's own events are checked.
    void setNormalised(const char* id, float normalised)
    {
        processor.parameter(id).setValueNotifyingHost(normalised);
        log.clear();
    }

    float normalisedOf(const char* id) { return processor.parameter(id).getValue(); }
    // Converts back to the parameter's own units; for example, gain at normalised 0.5 reads 0 dB.
    float valueOf(const char* id)
    {
        auto& p = processor.parameter(id);
        return p.convertFrom0to1(p.getValue());
    }

    // Every event uses the centre as the press point, so dragTo's dy is measured from where the
    // press began.
    void press(DetentedKnob& knob) { knob.mouseDown(mouseEventAt(knob, centre, centre)); }
    void dragTo(DetentedKnob& knob, float dy, juce::ModifierKeys mods = {})
    {
        knob.mouseDrag(mouseEventAt(knob, centre.translated(0.0f, dy), centre, mods));
    }
    void release(DetentedKnob& knob) { knob.mouseUp(mouseEventAt(knob, centre, centre)); }

    ParameterHostProcessor processor;
    HostGestureLog log{processor};
    const juce::Point<float> centre{40.0f, 50.0f};
};
} // namespace

TEST_F(DetentedKnobTest, FollowsTheParameterWithoutFlashing)
{
    auto knob = makeKnob("free");
    // A new knob starts from the parameter's default of 0.3.
    EXPECT_FLOAT_EQ(knob->getNormalisedValue(), 0.3f);

    processor.parameter("free").setValueNotifyingHost(0.8f);
    EXPECT_FLOAT_EQ(knob->getNormalisedValue(), 0.8f);
    // A change from the host side updates the knob but does not flash; only the knob's own input
    // does.
    EXPECT_FALSE(knob->isFlashActive());
    EXPECT_FALSE(knob->isFlashTimerRunning());
}

TEST_F(DetentedKnobTest, DragSpansTheRangeIn160PixelsInsideOneGesture)
{
    struct Case
    {
        float start, dy, expected;
    };
    // At 160 px per full range: 80 px up from 0.25 gives 0.75, 16 px gives +0.1, and both
    // overshoots clamp at 0 or 1. Upward movement (negative dy) raises the value.
    for (const auto& c : {Case{0.25f, -80.0f, 0.75f}, Case{0.5f, 200.0f, 0.0f}, Case{0.5f, -16.0f, 0.6f},
                          Case{0.9f, -100.0f, 1.0f}})
    {
        // setNormalised clears the log, so each case's counts cover only its own knob.
        setNormalised("free", c.start);
        auto knob = makeKnob("free");
        press(*knob);
        // Four partial moves to the same final offset must give one begin, one end and the same
        // result as a single move.
        for (float step = 1.0f; step <= 4.0f; ++step)
            dragTo(*knob, c.dy * step / 4.0f);
        release(*knob);

        EXPECT_NEAR(normalisedOf("free"), c.expected, 1e-5f) << "from " << c.start << " by " << c.dy;
        EXPECT_EQ(log.count('b'), 1);
        EXPECT_EQ(log.count('e'), 1);
        EXPECT_GE(log.count('s'), 1);
        EXPECT_TRUE(log.setsAreInsideGestures()) << log.events;
        EXPECT_FALSE(knob->isGestureOpen());
    }
}

TEST_F(DetentedKnobTest, ClickWithoutMovementOpensAndClosesAnEmptyGesture)
{
    auto knob = makeKnob("free");
    // A press alone opens the gesture and starts the flash; releasing closes it with no set in
    // between.
    press(*knob);
    EXPECT_TRUE(knob->isGestureOpen());
    EXPECT_TRUE(knob->isFlashActive());
    release(*knob);
    EXPECT_EQ(log.events, "be");
}

TEST_F(DetentedKnobTest, DestroyingTheKnobMidDragEndsItsGesture)
{
    auto knob = makeKnob("free");
    press(*knob);
    dragTo(*knob, -20.0f);
    // Destroying the knob while dragging must still send the end, so the host is not left inside a
    // gesture.
    knob.reset();

    EXPECT_EQ(log.count('b'), 1);
    EXPECT_EQ(log.count('e'), 1);
    EXPECT_TRUE(log.setsAreInsideGestures()) << log.events;
}

TEST_F(DetentedKnobTest, DragWithoutMouseDownDoesNothing)
{
    auto knob = makeKnob("free");
    // Without a press there is no open gesture, so a drag changes nothing and reports nothing.
    dragTo(*knob, -50.0f);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FLOAT_EQ(normalisedOf("free"), 0.3f);
}

TEST_F(DetentedKnobTest, CtrlDragStepsDetentsOfAtLeastFourPixels)
{
    // 0.1 dB over a 48 dB range is 0.67 pixels at 320 per unit, so each detent costs the minimum 4.
    auto knob = makeKnob("gain");
    // Without maps, detents count in the parameter's own units, here 0.1 dB.
    knob->setDetents(0.1, nullptr, nullptr);
    press(*knob);

    // 10 px at 4 px per detent gives two detents with 2 px to spare: 0 becomes 0.2 dB.
    dragTo(*knob, -10.0f, ctrl);
    EXPECT_NEAR(valueOf("gain"), 0.2f, 1e-4f);

    // The 2 pixels left over plus 2 more make a third detent.
    dragTo(*knob, -12.0f, ctrl);
    EXPECT_NEAR(valueOf("gain"), 0.3f, 1e-4f);

    // Downwards steps back.
    dragTo(*knob, -4.0f, ctrl);
    EXPECT_NEAR(valueOf("gain"), 0.1f, 1e-4f);

    release(*knob);
    EXPECT_EQ(log.count('b'), 1);
    EXPECT_EQ(log.count('e'), 1);
    EXPECT_TRUE(log.setsAreInsideGestures()) << log.events;
}

TEST_F(DetentedKnobTest, LargeDetentsNeedTheirShareOfTheDrag)
{
    // A detent of 1 on a 0..10 range is a tenth of the normalised range: about 32 pixels.
    auto knob = makeKnob("steps");
    knob->setDetents(1.0, nullptr, nullptr);
    press(*knob);
    // 31 px falls short of one 32-px detent; 33 makes one, and 97 in all makes three, reaching 8.
    dragTo(*knob, -31.0f, ctrl);
    EXPECT_FLOAT_EQ(valueOf("steps"), 5.0f);
    dragTo(*knob, -33.0f, ctrl);
    EXPECT_FLOAT_EQ(valueOf("steps"), 6.0f);
    dragTo(*knob, -97.0f, ctrl);
    EXPECT_FLOAT_EQ(valueOf("steps"), 8.0f);
    release(*knob);
}

TEST_F(DetentedKnobTest, CtrlDragStopsAtTheRangeEnd)
{
    setNormalised("gain", 1.0f);
    auto knob = makeKnob("gain");
    knob->setDetents(0.1, nullptr, nullptr);
    press(*knob);
    // Ten detents' worth upward stays pinned at 24 dB.
    dragTo(*knob, -40.0f, ctrl);
    EXPECT_FLOAT_EQ(valueOf("gain"), 24.0f);
    // The surplus was dropped: moving down 4 pixels steps once from the end.
    dragTo(*knob, -36.0f, ctrl);
    EXPECT_NEAR(valueOf("gain"), 23.9f, 1e-4f);
    release(*knob);
}

TEST_F(DetentedKnobTest, ReleasingCtrlContinuesFreelyWithoutAJump)
{
    setNormalised("free", 0.5f);
    auto knob = makeKnob("free");
    knob->setDetents(0.1, nullptr, nullptr);
    press(*knob);
    dragTo(*knob, -40.0f, ctrl); // 0.5 -> 0.6: 32 pixels, 8 left over
    ASSERT_NEAR(normalisedOf("free"), 0.6f, 1e-5f);

    // Leaving Ctrl continues the free drag from the current value, at 160 px per full range: 16 px
    // more adds 0.1.
    dragTo(*knob, -40.0f); // Ctrl released, no movement: stays
    EXPECT_NEAR(normalisedOf("free"), 0.6f, 1e-5f);
    dragTo(*knob, -56.0f); // 16 pixels further up
    EXPECT_NEAR(normalisedOf("free"), 0.7f, 1e-5f);
    release(*knob);
}

TEST_F(DetentedKnobTest, CtrlWithoutDetentsDragsFreely)
{
    setNormalised("free", 0.25f);
    auto knob = makeKnob("free");
    press(*knob);
    // With no detents set, Ctrl has no effect, and 80 px moves half the range.
    dragTo(*knob, -80.0f, ctrl);
    release(*knob);
    EXPECT_NEAR(normalisedOf("free"), 0.75f, 1e-5f);
}

TEST_F(DetentedKnobTest, NextDetentValueStepsFromOnAndBetweenDetents)
{
    struct Case
    {
        float start;
        int direction;
        float expected;
    };
    auto knob = makeKnob("free");
    knob->setDetents(0.1, nullptr, nullptr);
    // From a detent the value moves a whole step. From between detents it goes to the nearest one
    // in that direction. At either end it stays put.
    for (const auto& c :
         {Case{0.3f, 1, 0.4f}, Case{0.3f, -1, 0.2f}, Case{0.25f, 1, 0.3f}, Case{0.25f, -1, 0.2f},
          Case{0.95f, 1, 1.0f}, Case{1.0f, 1, 1.0f}, Case{0.0f, -1, 0.0f}})
    {
        processor.parameter("free").setValueNotifyingHost(c.start);
        EXPECT_NEAR(knob->nextDetentValue(c.direction), c.expected, 1e-5f)
            << "from " << c.start << " direction " << c.direction;
    }
}

TEST_F(DetentedKnobTest, DetentsCountInADecreasingDisplayUnit)
{
    // Display "remaining percent": 100 at the bottom of the range, 0 at the top; no inverse given, so
    // the knob bisects the map.
    auto knob = makeKnob("free");
    // The display falls as the value rises, yet direction 1 still raises the value: 0.3 shows 70,
    // the next detent 60 is value 0.4. Bisecting 100 - 100v = 35 gives 0.65.
    knob->setDetents(
        10.0, [](float v) { return 100.0 - 100.0 * v; }, nullptr);

    processor.parameter("free").setValueNotifyingHost(0.3f);
    EXPECT_NEAR(knob->nextDetentValue(1), 0.4f, 1e-5f);
    EXPECT_NEAR(knob->nextDetentValue(-1), 0.2f, 1e-5f);
    EXPECT_NEAR(knob->displayToValue(35.0), 0.65f, 1e-5f);

    processor.parameter("free").setValueNotifyingHost(0.95f);
    // 0.95 shows 5, so the next detent down in display terms clamps at value 1.
    EXPECT_FLOAT_EQ(knob->nextDetentValue(1), 1.0f);
}

TEST_F(DetentedKnobTest, DetentsTooFineForTheParameterAreSkipped)
{
    // Quarter-step detents on a parameter of whole steps: only a detent that moves it counts.
    auto knob = makeKnob("steps");
    // From the default of 5, a quarter step would round back to 5, so the nearest detents that
    // move it are 6 and 4.
    knob->setDetents(0.25, nullptr, nullptr);
    EXPECT_FLOAT_EQ(knob->nextDetentValue(1), 6.0f);
    EXPECT_FLOAT_EQ(knob->nextDetentValue(-1), 4.0f);
}

TEST_F(DetentedKnobTest, DisplayToValuePrefersTheGivenInverse)
{
    auto knob = makeKnob("free");
    // With no detents the display value is the value itself.
    EXPECT_FLOAT_EQ(knob->displayToValue(0.4), 0.4f);
    knob->setDetents(
        1.0, [](float v) { return v * 100.0; }, [](double d) { return static_cast<float>(d / 50.0); });
    EXPECT_FLOAT_EQ(knob->displayToValue(40.0), 0.8f);
}

TEST_F(DetentedKnobTest, WheelMovesOneStepPerEventAsCompleteGestures)
{
    setNormalised("free", 0.5f);
    auto knob = makeKnob("free");

    // A horizontal-only wheel event is ignored entirely, with no events and no flash.
    knob->mouseWheelMove(mouseEventAt(*knob, centre, centre), wheelDelta(0.5f, 0.0f));
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(knob->isFlashActive());

    // Any upward deltaY, however small, moves one step of 0.02 in its own begin, set, end.
    knob->mouseWheelMove(mouseEventAt(*knob, centre, centre), wheelDelta(0.0f, 0.01f));
    EXPECT_NEAR(normalisedOf("free"), 0.52f, 1e-5f);
    EXPECT_EQ(log.events, "bse");
    EXPECT_TRUE(knob->isFlashActive());

    // Each large event still counts as one step: 0.52 falls to 0.48.
    knob->mouseWheelMove(mouseEventAt(*knob, centre, centre), wheelDelta(0.0f, -3.0f));
    knob->mouseWheelMove(mouseEventAt(*knob, centre, centre), wheelDelta(0.0f, -3.0f));
    EXPECT_NEAR(normalisedOf("free"), 0.48f, 1e-5f);
    EXPECT_EQ(log.events, "bsebsebse");
}

TEST_F(DetentedKnobTest, WheelAtTheRangeEndSendsNothingToTheHost)
{
    setNormalised("free", 1.0f);
    auto knob = makeKnob("free");
    // Already at 1, the step changes nothing and the host hears nothing, but the flash still
    // shows.
    knob->mouseWheelMove(mouseEventAt(*knob, centre, centre), wheelDelta(0.0f, 1.0f));
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(knob->isFlashActive());
}

TEST_F(DetentedKnobTest, WheelDuringADragJoinsTheOpenGesture)
{
    setNormalised("free", 0.5f);
    auto knob = makeKnob("free");
    press(*knob);
    // During an open drag, the wheel's set joins that gesture instead of opening its own.
    knob->mouseWheelMove(mouseEventAt(*knob, centre, centre), wheelDelta(0.0f, 1.0f));
    release(*knob);
    EXPECT_EQ(log.events, "bse");
    EXPECT_NEAR(normalisedOf("free"), 0.52f, 1e-5f);
}

TEST_F(DetentedKnobTest, CtrlWheelStepsToTheNextDetent)
{
    auto knob = makeKnob("gain");
    // Ctrl wheel steps 0.5 dB detents: 0, then 0.5, then back through 0 to -0.5.
    knob->setDetents(0.5, nullptr, nullptr);
    knob->mouseWheelMove(mouseEventAt(*knob, centre, centre, ctrl), wheelDelta(0.0f, 1.0f));
    EXPECT_NEAR(valueOf("gain"), 0.5f, 1e-4f);
    knob->mouseWheelMove(mouseEventAt(*knob, centre, centre, ctrl), wheelDelta(0.0f, -1.0f));
    knob->mouseWheelMove(mouseEventAt(*knob, centre, centre, ctrl), wheelDelta(0.0f, -1.0f));
    EXPECT_NEAR(valueOf("gain"), -0.5f, 1e-4f);
    EXPECT_EQ(log.events, "bsebsebse");
}

TEST_F(DetentedKnobTest, DoubleClickSendsTheDefaultAsItsOwnGesture)
{
    setNormalised("free", 0.9f);
    auto knob = makeKnob("free");

    // JUCE delivers the double-click after the second mouse-up.
    press(*knob);
    release(*knob);
    press(*knob);
    release(*knob);
    // The two clicks each leave an empty begin/end; the double click then sends the default 0.3 as
    // its own gesture.
    knob->mouseDoubleClick(mouseEventAt(*knob, centre, centre, {}, 2));

    EXPECT_FLOAT_EQ(normalisedOf("free"), 0.3f);
    EXPECT_EQ(log.events, "bebebse");
    EXPECT_TRUE(knob->isFlashActive());
    EXPECT_EQ(knob->getCaptionText(), "0.30");
}

TEST_F(DetentedKnobTest, DoubleClickClosesAGestureStillOpen)
{
    setNormalised("free", 0.9f);
    auto knob = makeKnob("free");
    press(*knob);
    // The press's gesture is closed first ("be"), then the default is sent as "bse", and the
    // release adds nothing.
    knob->mouseDoubleClick(mouseEventAt(*knob, centre, centre, {}, 2));
    release(*knob);
    EXPECT_EQ(log.events, "bebse");
    EXPECT_FALSE(knob->isGestureOpen());
}

TEST_F(DetentedKnobTest, FlashHoldsThenFadesOutAndTheLabelFadesIn)
{
    auto knob = makeKnob("free");
    knob->flashValue();
    ASSERT_TRUE(knob->isFlashTimerRunning());
    EXPECT_EQ(knob->getCaptionText(), "0.30");

    int tick = 0;
    // Counts ticks from the flash, so targets below are absolute tick numbers.
    auto runTo = [&](int target)
    {
        while (tick < target)
        {
            knob->timerCallback();
            ++tick;
        }
    };

    runTo(54); // the hold
    EXPECT_TRUE(knob->isFlashActive());
    EXPECT_FLOAT_EQ(knob->getFlashAlpha(), 1.0f);

    runTo(59);
    EXPECT_NEAR(knob->getFlashAlpha(), 0.5f, 1e-5f);

    runTo(63);
    EXPECT_TRUE(knob->isFlashActive());
    // Tick 64 ends the ten fade-out ticks, and the caption returns to the label.
    runTo(64); // ten fade-out ticks
    EXPECT_FALSE(knob->isFlashActive());
    EXPECT_FLOAT_EQ(knob->getFlashAlpha(), 0.0f);
    EXPECT_EQ(knob->getCaptionText(), "LABEL");

    runTo(73);
    EXPECT_TRUE(knob->isFlashTimerRunning());
    // Ten fade-in ticks later, at 74, the timer stops with the label fully shown.
    runTo(74); // ten fade-in ticks
    EXPECT_FALSE(knob->isFlashTimerRunning());
    EXPECT_FLOAT_EQ(knob->getFlashAlpha(), 1.0f);
}

TEST_F(DetentedKnobTest, ANewChangeRestartsTheFlash)
{
    auto knob = makeKnob("free");
    knob->flashValue();
    for (int i = 0; i < 60; ++i)
        knob->timerCallback();
    ASSERT_LT(knob->getFlashAlpha(), 1.0f);

    // Sixty ticks into the flash, a wheel change restarts it at full alpha, so 63 ticks later it
    // is still active.
    knob->mouseWheelMove(mouseEventAt(*knob, centre, centre), wheelDelta(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(knob->getFlashAlpha(), 1.0f);
    for (int i = 0; i < 63; ++i)
        knob->timerCallback();
    EXPECT_TRUE(knob->isFlashActive());
}

TEST_F(DetentedKnobTest, WithoutACaptionRowTheKnobNeverFlashes)
{
    // A label height of 0 leaves no caption row, so neither drag nor wheel starts a flash.
    auto knob = makeKnob("free", 0.0f);
    press(*knob);
    dragTo(*knob, -30.0f);
    release(*knob);
    knob->mouseWheelMove(mouseEventAt(*knob, centre, centre), wheelDelta(0.0f, 1.0f));
    EXPECT_FALSE(knob->isFlashActive());
    EXPECT_FALSE(knob->isFlashTimerRunning());
}
