/*
 * Exercises VelloxDisplay's mouse handling through DisplayFixture and the DisplayTestSupport
 * helpers: hit testing and dragging of the sidechain EQ nodes, double-click resets, wheel edits of
 * Q, the source and listen switches, and the set A/B tabs in the title strip. Each test calls the
 * display's mouse handlers directly with synthesized events. It then reads back raw parameter
 * values, the display's captured State, or the begin/set/end log that HostRecorder collects from
 * the processor. The last group checks that an inactive display or a zero-height plot leaves every
 * parameter as it was.
 */
#include "gui/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace display_test;

namespace
{
using Mods = juce::ModifierKeys;

// Plain left-button modifiers, used for double clicks that must still count as a left press.
const Mods left = Mods::leftButtonModifier;

// Records wheel events that the display passes on to its parent.
struct WheelCatcher : juce::Component
{
    // Counts each wheel event that reaches the parent, so a test can tell whether the display used
    // the wheel or passed it on.
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++received; }
    int received = 0;
};

// Title points are measured from the strip's top-left corner, with a fixed 6-unit drop so they sit
// inside the strip.
juce::Point<float> titlePoint(const VelloxDisplay& display, float dx)
{
    return display.getTitleArea().getTopLeft() + juce::Point<float>(dx, 6.0f);
}

juce::Point<float> extSwitch(const VelloxDisplay& display)
{
    // Measured back from the title area's right edge: for a title width W the point lands at x
    // offset W - 48 from the left.
    return titlePoint(display, display.getTitleArea().getWidth() - 61.0f + 13.0f);
}

juce::Point<float> soloSwitch(const VelloxDisplay& display)
{
    // Also taken from the right edge, at offset W - 17, which puts it to the right of the
    // extSwitch point.
    return titlePoint(display, display.getTitleArea().getWidth() - 32.0f + 15.0f);
}

juce::Point<float> secondTab(const VelloxDisplay& display)
{
    // Offset 26 from the left; the tab tests use offset 9 for the first tab, so the two points
    // fall in different tabs.
    return titlePoint(display, 2.0f + 17.0f + 7.0f);
}
} // namespace

// Node 1 is hit up to, but not including, 11 units below its centre; at exactly 11 the hit test
// returns -1, meaning no node.
TEST(VelloxDisplayNodes, HitTestReachIsStrictlyUnderElevenUnitsAndPrefersTheLowerBand)
{
    DisplayFixture f;
    const auto node = f.nodePosition(1);
    EXPECT_EQ(f.display->hitTestEqNode(node), 1);
    EXPECT_EQ(f.display->hitTestEqNode(node + juce::Point<float>(0.0f, 10.9f)), 1);
    EXPECT_EQ(f.display->hitTestEqNode(node + juce::Point<float>(0.0f, 11.0f)), -1);

    // Moving band index 1 to 100 Hz puts it 3.5 units from band index 0, so the midpoint lies 1.75
    // units from each node and the tie goes to the lower index 0. A point 8 units right of node 1
    // is 11.5 units from node 0, which is out of its reach, so node 1 wins there.
    setRaw(f.processor, "scEqFreq2", 100.0f); // 3.5 units right of band 1 at 80 Hz
    const auto between = (f.nodePosition(0) + f.nodePosition(1)) * 0.5f;
    EXPECT_EQ(f.display->hitTestEqNode(between), 0);
    EXPECT_EQ(f.display->hitTestEqNode(f.nodePosition(1) + juce::Point<float>(8.0f, 0.0f)), 1);
}

TEST(VelloxDisplayNodes, DragHoldsTwoGesturesAndMapsThePointerWithClamps)
{
    DisplayFixture f;
    HostRecorder host(f.processor);
    const auto plot = f.display->getPlotArea();
    // A known plot rectangle lets the expected values below come from the same frequency and gain
    // mapping helpers.
    ASSERT_EQ(plot, juce::Rectangle<float>(7.0f, 6.0f, 110.0f, 78.0f));

    // A press on a node opens two host gestures at once, frequency first and then gain, and keeps
    // both open for the whole drag.
    f.display->mouseDown(mouseEvent(*f.display, f.nodePosition(1)));
    EXPECT_EQ(f.display->getDragNode(), 1);
    EXPECT_EQ(host.gestures(), (std::vector<std::string>{"begin scEqFreq2", "begin scEqGain2"}));

    struct Step
    {
        juce::Point<float> position;
        float frequency, gain;
    };
    // The first two steps are exact positions inside the plot. The last two lie far outside it and
    // show this band's clamps: 100 Hz and +12 dB at the top-left, 2000 Hz and -12 dB at the
    // bottom-right.
    const Step steps[] = {
        {{eqFrequencyToX(500.0, plot), eqGainToY(6.0, plot)}, 500.0f, 6.0f},
        {{eqFrequencyToX(1000.0, plot), eqGainToY(-4.5, plot)}, 1000.0f, -4.5f},
        {{-200.0f, -300.0f}, 100.0f, 12.0f},
        {{500.0f, 400.0f}, 2000.0f, -12.0f},
    };
    for (const auto& step : steps)
    {
        f.display->mouseDrag(mouseEvent(*f.display, step.position));
        EXPECT_NEAR(raw(f.processor, "scEqFreq2"), step.frequency, 1.0f);
        EXPECT_NEAR(raw(f.processor, "scEqGain2"), step.gain, 0.051f);
        EXPECT_EQ(f.display->getState().dragNode, 1) << "the dragged node shows at once";
    }
    EXPECT_EQ(host.gestures().size(), 2u) << "no gesture ends during the drag";

    // Releasing ends both gestures in the order they began and clears the drag node in both the
    // accessor and the captured State.
    f.display->mouseUp(mouseEvent(*f.display, steps[3].position));
    EXPECT_EQ(f.display->getDragNode(), -1);
    EXPECT_EQ(host.gestures(), (std::vector<std::string>{"begin scEqFreq2", "begin scEqGain2",
                                                         "end scEqFreq2", "end scEqGain2"}));
    EXPECT_EQ(f.display->getState().dragNode, -1);
}

TEST(VelloxDisplayNodes, OuterBandsClampToTheirOwnFrequencyRanges)
{
    DisplayFixture f;
    // Band index 0 dragged far left stops at 30 Hz and band index 3 dragged far right stops at 18
    // kHz, so the outer bands have limits that differ from the 100–2000 Hz seen for band index 1.
    f.display->mouseDown(mouseEvent(*f.display, f.nodePosition(0)));
    f.display->mouseDrag(mouseEvent(*f.display, {-1000.0f, 45.0f}));
    EXPECT_FLOAT_EQ(raw(f.processor, "scEqFreq1"), 30.0f);
    f.display->mouseUp(mouseEvent(*f.display, {-1000.0f, 45.0f}));

    f.display->mouseDown(mouseEvent(*f.display, f.nodePosition(3)));
    f.display->mouseDrag(mouseEvent(*f.display, {1000.0f, 45.0f}));
    EXPECT_FLOAT_EQ(raw(f.processor, "scEqFreq4"), 18000.0f);
    f.display->mouseUp(mouseEvent(*f.display, {1000.0f, 45.0f}));
}

TEST(VelloxDisplayNodes, OnlyAPlainLeftPressGrabsANode)
{
    DisplayFixture f;
    HostRecorder host(f.processor);
    // Right button and Alt+left are both refused a grab, and the drags that follow them must move
    // nothing either.
    const Mods presses[] = {Mods::rightButtonModifier, Mods(Mods::leftButtonModifier | Mods::altModifier)};
    for (const auto mods : presses)
    {
        f.display->mouseDown(mouseEvent(*f.display, f.nodePosition(2), mods));
        EXPECT_EQ(f.display->getDragNode(), -1);
        f.display->mouseDrag(mouseEvent(*f.display, {60.0f, 10.0f}, mods));
    }
    // 20 units right and 20 down is about 28 units from the node, beyond the 11-unit reach. The
    // checks after this cover all three presses: no host events, and band index 2's gain is still
    // 0.
    f.display->mouseDown(mouseEvent(*f.display, f.nodePosition(2) + juce::Point<float>(20.0f, 20.0f)));
    EXPECT_EQ(f.display->getDragNode(), -1);
    EXPECT_TRUE(host.events.empty());
    EXPECT_FLOAT_EQ(raw(f.processor, "scEqGain3"), 0.0f);
}

TEST(VelloxDisplayNodes, AnotherPressEndsAnOpenDrag)
{
    DisplayFixture f;
    HostRecorder host(f.processor);
    f.display->mouseDown(mouseEvent(*f.display, f.nodePosition(0)));
    f.display->mouseDown(mouseEvent(*f.display, {115.0f, 10.0f}, Mods::rightButtonModifier));
    EXPECT_EQ(host.gestures(), (std::vector<std::string>{"begin scEqFreq1", "begin scEqGain1",
                                                         "end scEqFreq1", "end scEqGain1"}));
}

TEST(VelloxDisplayNodes, DoubleClickResetsGainAndAltDoubleClickResetsQ)
{
    DisplayFixture f;
    setRaw(f.processor, "scEqGain3", 5.0f);
    setRaw(f.processor, "scEqQ3", 3.0f);
    // Refreshing after the raw writes brings the display's state up to date before the node is
    // clicked.
    f.display->refresh();
    HostRecorder host(f.processor);

    // A plain double click on a node resets only its gain, to 0, as one begin/set/end gesture, and
    // it shows no readout.
    f.display->mouseDoubleClick(mouseEvent(*f.display, f.nodePosition(2), left, 2));
    EXPECT_FLOAT_EQ(raw(f.processor, "scEqGain3"), 0.0f);
    EXPECT_FLOAT_EQ(raw(f.processor, "scEqQ3"), 3.0f);
    EXPECT_EQ(host.events, (std::vector<std::string>{"begin scEqGain3", "set scEqGain3", "end scEqGain3"}));
    EXPECT_EQ(f.display->getState().readoutNode, -1);

    host.events.clear();
    // Adding Alt resets Q instead, to 0.9 for this band, and opens the Q readout on that node.
    f.display->mouseDoubleClick(
        mouseEvent(*f.display, f.nodePosition(2), Mods(left.getRawFlags() | Mods::altModifier), 2));
    EXPECT_NEAR(raw(f.processor, "scEqQ3"), 0.9f, 1.0e-5f);
    EXPECT_EQ(host.events, (std::vector<std::string>{"begin scEqQ3", "set scEqQ3", "end scEqQ3"}));
    EXPECT_EQ(f.display->getState().readoutNode, 2) << "the Q readout shows at once";

    // The readout survives 29 timer ticks and clears on the 30th.
    for (int i = 0; i < 29; ++i)
        f.display->timerCallback();
    EXPECT_EQ(f.display->getState().readoutNode, 2);
    f.display->timerCallback();
    EXPECT_EQ(f.display->getState().readoutNode, -1) << "the readout lasts 30 ticks";

    host.events.clear();
    f.display->mouseDoubleClick(mouseEvent(*f.display, {115.0f, 10.0f}, left, 2));
    EXPECT_TRUE(host.events.empty()) << "a double click away from the nodes does nothing";
}

TEST(VelloxDisplayNodes, DoubleClickDuringADragEndsItsGesturesFirst)
{
    DisplayFixture f;
    HostRecorder host(f.processor);
    f.display->mouseDown(mouseEvent(*f.display, f.nodePosition(1)));
    // A double click while a drag is open first closes the drag's two gestures, then records the
    // gain reset as its own begin/end pair; the later mouseUp adds nothing.
    f.display->mouseDoubleClick(mouseEvent(*f.display, f.nodePosition(1), left, 2));
    f.display->mouseUp(mouseEvent(*f.display, f.nodePosition(1)));
    EXPECT_EQ(host.gestures(),
              (std::vector<std::string>{"begin scEqFreq2", "begin scEqGain2", "end scEqFreq2",
                                        "end scEqGain2", "begin scEqGain2", "end scEqGain2"}));
    EXPECT_EQ(f.display->getDragNode(), -1);
}

TEST(VelloxDisplayWheel, NotchedWheelStepsQByFourTenthsOrOneTenthWithShift)
{
    struct Case
    {
        int band;
        float startQ, delta;
        bool shift;
        float expectedQ;
    };
    // Notched steps land on tenths: 0.707 + 0.4 reads 1.1, 0.707 - 0.4 reads 0.3, and with Shift
    // 0.707 + 0.1 reads 0.8. The delta's size does not scale the step, so 0.2 and -0.5 each move
    // one step in the direction of their sign. Band index 1 shows the limits: Q stays at 24 when
    // raised and at 0.1 when lowered.
    const Case cases[] = {
        {0, 0.707f, 1.0f, false, 1.1f}, {0, 0.707f, -1.0f, false, 0.3f}, {0, 0.707f, 0.2f, true, 0.8f},
        {1, 24.0f, 1.0f, false, 24.0f}, {1, 0.1f, -1.0f, false, 0.1f},   {3, 2.0f, -0.5f, true, 1.9f},
    };
    for (const auto& c : cases)
    {
        DisplayFixture f;
        const juce::String qId = "scEqQ" + juce::String(c.band + 1);
        setRaw(f.processor, qId, c.startQ);
        HostRecorder host(f.processor);
        const Mods mods = c.shift ? Mods(Mods::shiftModifier) : Mods();
        f.display->mouseWheelMove(mouseEvent(*f.display, f.nodePosition(c.band), mods),
                                  wheel(c.delta, false));
        EXPECT_NEAR(raw(f.processor, qId), c.expectedQ, 1.0e-4f)
            << c.band << " " << c.startQ << " " << c.delta;
        // Each wheel event is one complete gesture on the Q parameter, and the Q readout appears
        // on the node under the wheel.
        EXPECT_EQ(host.gestures(),
                  (std::vector<std::string>{"begin " + qId.toStdString(), "end " + qId.toStdString()}));
        EXPECT_EQ(f.display->getState().readoutNode, c.band);
    }
}

TEST(VelloxDisplayWheel, SmoothWheelCarriesTheRemainderPerNodeAndDirection)
{
    DisplayFixture f;
    // Smooth-wheel deltas accumulate, and each full 0.1 of accumulated delta is one 0.4 step; from
    // the 0.707 default, two steps read 1.5.
    auto spin = [&](int band, float delta)
    {
        f.display->mouseWheelMove(mouseEvent(*f.display, f.nodePosition(band), {}), wheel(delta, true));
    };

    spin(0, 0.25f); // two steps, 0.05 kept
    EXPECT_NEAR(raw(f.processor, "scEqQ1"), 1.5f, 1.0e-4f);
    spin(0, 0.06f); // 0.11: one step, about 0.01 kept
    EXPECT_NEAR(raw(f.processor, "scEqQ1"), 1.9f, 1.0e-4f);
    spin(0, 0.095f); // 0.105 with the carry: one more step
    EXPECT_NEAR(raw(f.processor, "scEqQ1"), 2.3f, 1.0e-4f);

    // Reversing direction drops the positive remainder, so -0.095 on its own stays below one step.
    spin(0, -0.095f); // the other direction starts from 0: no step
    EXPECT_NEAR(raw(f.processor, "scEqQ1"), 2.3f, 1.0e-4f);

    spin(0, 0.05f);
    // Node 1's 0.06 starts from zero rather than from node 0's remainder, so it stays below one
    // step and Q keeps its 0.9 default.
    spin(1, 0.06f); // another node starts from 0: no step
    EXPECT_NEAR(raw(f.processor, "scEqQ2"), 0.9f, 1.0e-4f);
}

TEST(VelloxDisplayWheel, WheelAwayFromNodesDuringADragOrInOtherViewsReachesTheParent)
{
    // The display is parented to a WheelCatcher so that each wheel event it passes on can be
    // counted.
    WheelCatcher parent;
    DisplayFixture f;
    parent.addAndMakeVisible(*f.display);

    // Four cases are passed on: a wheel away from any node, a wheel over a node while a drag is
    // open, an inertial smooth-wheel event, and any wheel in the GR history view.
    f.display->mouseWheelMove(mouseEvent(*f.display, {115.0f, 10.0f}, {}), wheel(1.0f, false));
    EXPECT_EQ(parent.received, 1);

    f.display->mouseDown(mouseEvent(*f.display, f.nodePosition(0)));
    f.display->mouseWheelMove(mouseEvent(*f.display, f.nodePosition(0), {}), wheel(1.0f, false));
    EXPECT_EQ(parent.received, 2);
    f.display->mouseUp(mouseEvent(*f.display, f.nodePosition(0)));

    auto inertial = wheel(1.0f, true);
    inertial.isInertial = true;
    f.display->mouseWheelMove(mouseEvent(*f.display, f.nodePosition(0), {}), inertial);
    EXPECT_EQ(parent.received, 3);

    setView(f.processor, DisplayMode::grHistory);
    // The tick lets the display pick up the view change before the wheel arrives; Q keeps its
    // 0.707 default.
    f.display->timerCallback();
    f.display->mouseWheelMove(mouseEvent(*f.display, f.nodePosition(0), {}), wheel(1.0f, false));
    EXPECT_EQ(parent.received, 4);
    EXPECT_NEAR(raw(f.processor, "scEqQ1"), 0.707f, 1.0e-5f);
    parent.removeChildComponent(f.display.get());
}

TEST(VelloxDisplaySwitches, ExtTogglesTheSidechainSourceAsOneGestureAndSoloTogglesListening)
{
    DisplayFixture f;
    HostRecorder host(f.processor);

    // Each press on the external-source switch flips scSource between 0 and 1 as a complete
    // begin/set/end gesture, and the captured state follows at once.
    f.display->mouseDown(mouseEvent(*f.display, extSwitch(*f.display)));
    EXPECT_EQ(raw(f.processor, "scSource"), 1.0f);
    EXPECT_TRUE(f.display->getState().externalSidechain);
    f.display->mouseDown(mouseEvent(*f.display, extSwitch(*f.display)));
    EXPECT_EQ(raw(f.processor, "scSource"), 0.0f);
    EXPECT_EQ(host.events, (std::vector<std::string>{"begin scSource", "set scSource", "end scSource",
                                                     "begin scSource", "set scSource", "end scSource"}));

    // The listen switch toggles the processor's sidechainListen atomic directly and writes no
    // parameter, so the host log stays at six events.
    f.display->mouseDown(mouseEvent(*f.display, soloSwitch(*f.display)));
    EXPECT_TRUE(f.processor.sidechainListen.load());
    EXPECT_TRUE(f.display->getState().listening) << "the switch lights at once";
    f.display->mouseDown(mouseEvent(*f.display, soloSwitch(*f.display)));
    EXPECT_FALSE(f.processor.sidechainListen.load());
    EXPECT_EQ(host.events.size(), 6u) << "listening is not a parameter";
}

TEST(VelloxDisplaySwitches, SwitchesExistOnlyInTheEqView)
{
    // In the COMP CURVE view the same two points change neither the source nor listening.
    DisplayFixture f(DisplayMode::compCurve);
    f.display->mouseDown(mouseEvent(*f.display, extSwitch(*f.display)));
    f.display->mouseDown(mouseEvent(*f.display, soloSwitch(*f.display)));
    EXPECT_EQ(raw(f.processor, "scSource"), 0.0f);
    EXPECT_FALSE(f.processor.sidechainListen.load());
}

TEST(VelloxDisplayTabs, SecondTabSelectsSetBInDualModesOnly)
{
    for (const auto view : {DisplayMode::compCurve, DisplayMode::grHistory, DisplayMode::scEq})
    {
        DisplayFixture f(view);
        f.display->mouseDown(mouseEvent(*f.display, secondTab(*f.display)));
        EXPECT_EQ(f.display->getSelectedChannel(), 0) << "no tabs in Stereo";

        // With stereoMode at 2 the tabs appear: the press at offset 26 selects set B (channel 1),
        // and the press at offset 9 returns to set A.
        setRaw(f.processor, "stereoMode", 2.0f);
        f.display->mouseDown(mouseEvent(*f.display, secondTab(*f.display)));
        EXPECT_EQ(f.display->getSelectedChannel(), 1);
        EXPECT_EQ(f.display->getState().channel, 1);
        f.display->mouseDown(mouseEvent(*f.display, titlePoint(*f.display, 2.0f + 7.0f)));
        EXPECT_EQ(f.display->getSelectedChannel(), 0);
    }
}

TEST(VelloxDisplayTabs, EditsAfterSelectingSetBAddressTheBParameters)
{
    DisplayFixture f;
    // Mode 1 also shows the tabs. Moving set B's band index 1 to 1 kHz separates its node from set
    // A's, so a hit test at set A's position misses.
    setRaw(f.processor, "stereoMode", 1.0f);
    setRaw(f.processor, "scEqFreq2B", 1000.0f);
    f.display->mouseDown(mouseEvent(*f.display, secondTab(*f.display)));
    ASSERT_EQ(f.display->getSelectedChannel(), 1);
    HostRecorder host(f.processor);

    EXPECT_EQ(f.display->hitTestEqNode(f.nodePosition(1)), -1) << "set A's node is not set B's";
    const auto node = f.nodePosition(1, "B");
    // A drag 20 units up raises set B's gain above 5 dB and one notch lifts its Q from 0.9 to 1.3,
    // while set A's gain and Q keep their defaults; every gesture names the B parameters.
    f.display->mouseDown(mouseEvent(*f.display, node));
    f.display->mouseDrag(mouseEvent(*f.display, node - juce::Point<float>(0.0f, 20.0f)));
    f.display->mouseUp(mouseEvent(*f.display, node));
    f.display->mouseWheelMove(mouseEvent(*f.display, f.nodePosition(1, "B"), {}), wheel(1.0f, false));

    EXPECT_GT(raw(f.processor, "scEqGain2B"), 5.0f);
    EXPECT_EQ(raw(f.processor, "scEqGain2"), 0.0f);
    EXPECT_NEAR(raw(f.processor, "scEqQ2B"), 1.3f, 1.0e-4f);
    EXPECT_NEAR(raw(f.processor, "scEqQ2"), 0.9f, 1.0e-5f);
    EXPECT_EQ(host.gestures(),
              (std::vector<std::string>{"begin scEqFreq2B", "begin scEqGain2B", "end scEqFreq2B",
                                        "end scEqGain2B", "begin scEqQ2B", "end scEqQ2B"}));
}

// While bypassed, or before the SC EQ plot has been laid out, the display has no axes to map the pointer
// onto: the mouse must change nothing, and above all never write a non-finite gain.
TEST(VelloxDisplayFaults, InactiveDisplayOrEmptyPlotIgnoresTheMouse)
{
    {
        DisplayFixture f;
        HostRecorder host(f.processor);
        // Clearing active and refreshing puts the display into its inactive state before each kind
        // of mouse input is tried.
        f.display->active = false;
        f.display->refresh();
        f.display->mouseDown(mouseEvent(*f.display, f.nodePosition(0)));
        f.display->mouseDrag(mouseEvent(*f.display, {60.0f, 10.0f}));
        f.display->mouseDoubleClick(mouseEvent(*f.display, f.nodePosition(0), left, 2));
        f.display->mouseDown(mouseEvent(*f.display, soloSwitch(*f.display)));
        f.display->mouseWheelMove(mouseEvent(*f.display, f.nodePosition(0), {}), wheel(1.0f, false));
        EXPECT_TRUE(host.events.empty());
        EXPECT_FALSE(f.processor.sidechainListen.load());
    }
    {
        // Shown in the SC EQ view but painted at a height that leaves the plot empty.
        VelloxProcessor processor;
        setView(processor, DisplayMode::scEq);
        VelloxDisplay display(processor);
        // A height of 20 leaves no room for the plot under the title, so after painting the plot's
        // height is 0.
        display.setBounds(0, 0, 124, 20);
        paintDisplay(display);
        ASSERT_EQ(display.getPlotArea().getHeight(), 0.0f);
        HostRecorder host(processor);

        // Where band 1's node would sit on the flat plot.
        const juce::Point<float> flatNode{eqFrequencyToX(80.0, display.getPlotArea()), 6.0f};
        // The x is where a node would map on this plot, yet the press must grab nothing and no
        // later drag may write a gain.
        display.mouseDown(mouseEvent(display, flatNode));
        EXPECT_EQ(display.getDragNode(), -1);
        display.mouseDrag(mouseEvent(display, {60.0f, 3.0f}));
        display.mouseUp(mouseEvent(display, {60.0f, 3.0f}));
        EXPECT_TRUE(host.events.empty());
        EXPECT_TRUE(std::isfinite(raw(processor, "scEqGain1")));
        EXPECT_EQ(raw(processor, "scEqGain1"), 0.0f);
    }
}

TEST(VelloxDisplayFaults, GainMappingNeverDividesByAZeroHeight)
{
    const juce::Rectangle<float> flat(7.0f, 6.0f, 110.0f, 0.0f);
    // A zero-height rectangle maps any y to 0 dB, and a zero-width one still yields a finite
    // frequency.
    EXPECT_EQ(eqYToGain(3.0f, flat), 0.0);
    EXPECT_TRUE(std::isfinite(eqXToFrequency(50.0f, juce::Rectangle<float>(7.0f, 6.0f, 0.0f, 10.0f))));
}
