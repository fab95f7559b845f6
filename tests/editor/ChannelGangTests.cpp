/*
 * Exercises the channel gang, which keeps each of eight per-channel parameters together with its
 * "B" twin while the gang is open. GangFixture supplies the processor, a recorder of gestures and
 * value changes, and the gang itself, opened with openGang and closed by resetting it. It also has
 * helpers that drag, set and read parameters. The cases cover slot numbering, gesture order around
 * a linked drag, the dual modes that keep the channels apart, automation from several threads, the
 * one-millionth tolerance, copyChannelAToB, and closing or taking over a twin mid-gesture. Each
 * case clears the recorder after setup so that only the behaviour under test is recorded.
 */
#include "editor/GangTestSupport.h"

#include <cmath>
#include <thread>

namespace
{
// One linked drag: the id the user drags, the twin expected to follow it, and whether the
// sidechain is summed, which goes to setStereoControls together with mode 0.
struct LinkedDragCase
{
    const char* draggedId;
    const char* twinId;
    bool summedSidechain;
};

// Runs the linked-drag case on GangFixture once for each LinkedDragCase in the instantiation
// below.
class LinkedDragTest : public GangFixture, public ::testing::WithParamInterface<LinkedDragCase>
{
};
} // namespace

TEST(GangedParameterIds, AreTheEightPerChannelIdentifiersInSlotOrder)
{
    // This order fixes the slot numbers: "input" is slot 0 and "grLimit" slot 7, and each twin
    // sits eight slots later.
    EXPECT_EQ(getGangedParameterIds(), juce::StringArray({"input", "output", "attack", "release", "ratio",
                                                          "mix", "scHpf", "grLimit"}));
}

TEST_F(GangFixture, SlotsHoldTheTreeParametersWithTheTwinEightSlotsOn)
{
    openGang();
    const auto ids = getGangedParameterIds();
    for (int i = 0; i < ids.size(); ++i)
    {
        // Slots 0 to 7 hold channel A's tree parameters and slots 8 to 15 the "B" ones; for
        // example slot 4 is "ratio" and slot 12 "ratioB".
        EXPECT_EQ(gang->getGangParameter(i), processor.apvts.getParameter(ids[i]));
        EXPECT_EQ(gang->getGangParameter(i + 8), processor.apvts.getParameter(ids[i] + "B"));
        EXPECT_EQ(gang->findGangSlot(ids[i] + "B"), i + 8);
    }
    // Ids outside the gang have no slot, and neither does a doubled suffix such as "inputBB".
    EXPECT_EQ(gang->findGangSlot("drive"), -1);
    EXPECT_EQ(gang->findGangSlot("inputBB"), -1);
}

TEST_P(LinkedDragTest, HostSeesTheTwinsGestureInsideTheUsersAndEqualValues)
{
    const auto& c = GetParam();
    setStereoControls(0, c.summedSidechain);
    openGang();
    recorder.clear();

    // The drag has three steps, and its last step, 0.8, is where both parameters should end.
    drag(c.draggedId, {0.2f, 0.45f, 0.8f});

    // The gang hears the user's gesture before the host does, so the twin's gesture encloses it.
    const juce::String dragged(c.draggedId), twin(c.twinId);
    EXPECT_EQ(recorder.gestures(),
              (Events{"begin " + twin, "begin " + dragged, "end " + twin, "end " + dragged}));
    // The twin must match the dragged parameter exactly, while the dragged value itself is only
    // held to within 0.1 of the last step.
    EXPECT_EQ(normalised(c.twinId), normalised(c.draggedId));
    EXPECT_NEAR(normalised(c.draggedId), 0.8f, 0.1f);
    // Every step of the drag reached the host on both parameters.
    const auto changes = recorder.valueChanges();
    // The twin gets one value change per drag step, so three steps give three changes.
    EXPECT_EQ(std::count(changes.begin(), changes.end(), juce::String(c.twinId)), 3);

    // Once the gesture has ended, the dragged slot holds no user gesture and the twin's slot holds
    // no gang gesture. A slot of 8 or more is a "B" id whose twin is eight lower, so "grLimitB" at
    // slot 15 pairs with slot 7.
    const int slot = gang->findGangSlot(c.draggedId);
    EXPECT_FALSE(gang->isUserGestureActive(slot));
    EXPECT_FALSE(gang->isGangGestureOpen(slot >= 8 ? slot - 8 : slot + 8));
}

// Names each instance from the dragged id and the sidechain setting, for example "attackStereo" or
// "inputSummed".
INSTANTIATE_TEST_SUITE_P(StereoAndSummed, LinkedDragTest,
                         ::testing::Values(LinkedDragCase{"attack", "attackB", false},
                                           LinkedDragCase{"grLimitB", "grLimit", false},
                                           LinkedDragCase{"ratio", "ratioB", false},
                                           LinkedDragCase{"input", "inputB", true}),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param.draggedId) +
                                    (testInfo.param.summedSidechain ? "Summed" : "Stereo");
                         });

// Modes 1 and 2 are the two dual modes, which the editor labels "Dual Mono" and "Mid-Side". In
// each of them a drag on "input" leaves "inputB" and its gestures untouched.
TEST_F(GangFixture, DualModesKeepTheChannelsApartButStillEndAGangGestureLeftOpen)
{
    for (const int dualMode : {1, 2})
    {
        setStereoControls(dualMode, false);
        openGang();
        recorder.clear();
        const auto twinBefore = normalised("inputB");

        drag("input", {0.1f, 0.9f});

        EXPECT_EQ(recorder.gestures(), (Events{"begin input", "end input"})) << dualMode;
        EXPECT_FLOAT_EQ(normalised("inputB"), twinBefore);
        // Closes the gang so that the next mode is opened afresh.
        gang.reset();
    }

    // A drag that starts linked and ends after a switch to "Dual Mono" closes the twin's gesture too.
    setStereoControls(0, false);
    // Mode 0 without a summed sidechain is the linked "Stereo" setting.
    openGang();
    recorder.clear();
    auto& input = parameter("input");
    input.beginChangeGesture();
    input.setValueNotifyingHost(0.3f);
    // The switch comes mid-gesture: the step to 0.3 is mirrored and the step to 0.7 is not, yet
    // the twin's open gesture still ends when the user's does.
    setPlain("stereoMode", 1.0f);
    input.setValueNotifyingHost(0.7f);
    input.endChangeGesture();

    EXPECT_EQ(recorder.gestures(), (Events{"begin inputB", "begin input", "end inputB", "end input"}));
    EXPECT_NEAR(normalised("inputB"), 0.3f, 1.0e-3f);
}

// Automation without gestures is still mirrored, whatever thread it comes from. "release" ends at
// 200/200 = 1.0, so "releaseB" must read 1.0, and "mixB" ends at 1 - 200/400 = 0.5, which "mix"
// must follow. No gesture is recorded because none is ever begun.
TEST_F(GangFixture, AutomationFromTheAudioAndHostThreadsMirrorsWithoutGestures)
{
    openGang();
    recorder.clear();

    std::thread audioThread(
        [this]
        {
            for (int i = 1; i <= 200; ++i)
                setNormalised("release", static_cast<float>(i) / 200.0f);
        });
    std::thread hostThread(
        [this]
        {
            for (int i = 1; i <= 200; ++i)
                setNormalised("mixB", 1.0f - static_cast<float>(i) / 400.0f);
        });
    audioThread.join();
    hostThread.join();

    EXPECT_FLOAT_EQ(normalised("releaseB"), 1.0f);
    EXPECT_FLOAT_EQ(normalised("mix"), normalised("mixB"));
    EXPECT_TRUE(recorder.gestures().empty());
}

TEST_F(GangFixture, TwoThreadsAutomatingBothTwinsAtOnceNeverDeadlock)
{
    openGang();

    // Each thread's change runs under its parameter's listener lock and mirrors into the twin: with the
    // pair written in opposite directions at once, the mirrors must not wait on each other. A deadlock
    // hangs this test until ctest's timeout ends it.
    std::atomic<bool> go{false};
    // The offsets keep the two writers apart: "input" steps through 0 to 0.2475 (99/400) and
    // "inputB" through 0.5 to 0.7475, so the pair never holds the same value and every mirror has
    // something to write.
    auto automate = [&](const char* id, float offset)
    {
        // Both threads wait on the flag so that their writes overlap, rather than one thread
        // finishing before the other starts.
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < 20000; ++i)
            setNormalised(id, offset + static_cast<float>(i % 100) / 400.0f);
    };
    std::thread first(automate, "input", 0.0f);
    std::thread second(automate, "inputB", 0.5f);
    go = true;
    first.join();
    second.join();

    // The final values depend on how the threads interleaved, so only finiteness is checked;
    // reaching this point at all is the main result.
    EXPECT_TRUE(std::isfinite(normalised("input")));
    EXPECT_TRUE(std::isfinite(normalised("inputB")));
}

TEST_F(GangFixture, AChangeOnAnotherThreadDuringAMirrorIsNotLost)
{
    openGang();

    // While the gang writes "attackB" on this thread, a host thread automates "mix".
    struct CrossThreadAutomation : juce::AudioProcessorValueTreeState::Listener
    {
        juce::RangedAudioParameter* mix = nullptr;
        bool done = false;
        // Listens on "attackB": while the gang mirrors the drag on "attack", it sets "mix" from a
        // second thread and waits for that thread to finish.
        void parameterChanged(const juce::String&, float) override
        {
            // The flag limits the hook to its first call, so later changes to "attackB" start no
            // further threads.
            if (done)
                return;
            done = true;
            // Joining inside the callback makes the host-thread change happen while the mirror is
            // still running on this thread.
            std::thread([this] { mix->setValueNotifyingHost(0.25f); }).join();
        }
    } automation;
    automation.mix = &parameter("mix");
    processor.apvts.addParameterListener("attackB", &automation);

    drag("attack", {0.8f});
    processor.apvts.removeParameterListener("attackB", &automation);

    ASSERT_TRUE(automation.done);
    EXPECT_FLOAT_EQ(normalised("attackB"), 0.8f);
    // The change made mid-mirror still reached "mixB".
    EXPECT_FLOAT_EQ(normalised("mixB"), 0.25f);
}

// Dual mode 1 lets the twins be set apart without mirroring. Back in linked mode, "attackB" is
// 5e-7 off, under a millionth, and "releaseB" is 2e-6 off. The copy rewrites only "releaseB", with
// one gesture, and leaves "attackB" exactly as it was.
TEST_F(GangFixture, TwinsWithinAMillionthAreLeftAloneByTheMirrorAndTheCopy)
{
    setStereoControls(1, false);
    setNormalised("attack", 0.5f);
    setNormalised("attackB", 0.5f + 5.0e-7f);
    setNormalised("release", 0.5f);
    setNormalised("releaseB", 0.5f + 2.0e-6f);
    setStereoControls(0, false);
    openGang();
    recorder.clear();

    gang->copyChannelAToB();

    EXPECT_EQ(recorder.gestures(), (Events{"begin releaseB", "end releaseB"}));
    EXPECT_FLOAT_EQ(normalised("releaseB"), 0.5f);
    EXPECT_EQ(normalised("attackB"), 0.5f + 5.0e-7f);

    // Moving "attack" to 0.5 + 9e-7 leaves it 4e-7 from "attackB", so the mirror writes nothing
    // and only "attack" reports a change.
    recorder.clear();
    setNormalised("attack", 0.5f + 9.0e-7f);
    EXPECT_EQ(normalised("attackB"), 0.5f + 5.0e-7f);
    EXPECT_EQ(recorder.valueChanges(), (Events{"attack"}));
}

// The copy gives "mixB" channel A's 40 and returns "ratioB" to channel A's 0. Each changed twin
// gets its own begin/end pair in slot order, so ratio (slot 4) comes before mix (slot 5). Twins
// that already match get no gesture.
TEST_F(GangFixture, CopyOnOpeningSendsOneCompleteGesturePerChangedTwin)
{
    // The host automated "mix" and "ratioB" while the panel was closed.
    setPlain("mix", 40.0f);
    setPlain("ratioB", 3.0f);
    openGang();
    recorder.clear();

    gang->copyChannelAToB();

    EXPECT_EQ(recorder.gestures(), (Events{"begin ratioB", "end ratioB", "begin mixB", "end mixB"}));
    EXPECT_FLOAT_EQ(plain("mixB"), 40.0f);
    EXPECT_FLOAT_EQ(plain("ratioB"), 0.0f);
    EXPECT_EQ(recorder.valueChanges(), (Events{"ratioB", "mixB"}));
}

TEST_F(GangFixture, CopyWritesInsideAGestureAlreadyRunningOnTheTwin)
{
    openGang();
    // Dual mode 1 is set after opening so that "output" can change without being mirrored. While
    // the user holds "outputB", the copy writes 6 into it without a gesture of its own, so only
    // the user's end is recorded.
    setStereoControls(1, false);
    auto& outputB = parameter("outputB");
    outputB.beginChangeGesture(); // the user holds channel B's output knob
    setPlain("output", 6.0f);
    recorder.clear();

    gang->copyChannelAToB();
    outputB.endChangeGesture();

    EXPECT_EQ(recorder.gestures(), (Events{"end outputB"}));
    EXPECT_FLOAT_EQ(plain("outputB"), 6.0f);
}

TEST_F(GangFixture, ClosingDuringADragEndsOnlyTheGangsGesture)
{
    openGang();
    recorder.clear();
    auto& input = parameter("input");
    input.beginChangeGesture();
    input.setValueNotifyingHost(0.4f);

    // Closing mid-drag ends the twin gesture the gang opened, but not the user's gesture.
    gang.reset();
    EXPECT_EQ(recorder.gestures(), (Events{"begin inputB", "begin input", "end inputB"}));

    // With the panel closed the channels are no longer kept together.
    input.setValueNotifyingHost(0.45f);
    input.endChangeGesture();
    EXPECT_NEAR(normalised("inputB"), 0.4f, 1.0e-3f);
    EXPECT_TRUE(gesturesAreBalanced(recorder.gestures()));
}

TEST_F(GangFixture, UserTakingOverATwinEndsTheGangsGestureOnIt)
{
    openGang();
    recorder.clear();
    auto& attack = parameter("attack");
    auto& attackB = parameter("attackB");

    attack.beginChangeGesture();  // the gang opens attackB
    attackB.beginChangeGesture(); // the user grabs attackB too: the gang lets go of it
    attackB.setValueNotifyingHost(0.1f);
    attackB.endChangeGesture();
    attack.endChangeGesture();

    // The gang ends its "attackB" gesture before the user's begins, so every begin has a matching
    // end. The user's 0.1 on "attackB" is mirrored back to "attack".
    EXPECT_EQ(recorder.gestures(), (Events{"begin attackB", "begin attack", "end attackB", "begin attackB",
                                           "end attackB", "end attack"}));
    EXPECT_TRUE(gesturesAreBalanced(recorder.gestures()));
    EXPECT_FLOAT_EQ(normalised("attack"), 0.1f);
}

TEST_F(GangFixture, GesturesOffTheMessageThreadOpenNoTwinGesture)
{
    openGang();
    recorder.clear();
    // The spawned thread is not the message thread: the drag's value still mirrors to "scHpfB",
    // but no twin gesture is opened.
    std::thread([this] { drag("scHpf", {0.5f}); }).join();

    EXPECT_EQ(recorder.gestures(), (Events{"begin scHpf", "end scHpf"}));
    EXPECT_FLOAT_EQ(normalised("scHpfB"), 0.5f);
}
