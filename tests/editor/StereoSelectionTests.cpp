/*
 * Tests how the raw `stereoMode` and `sumSc` parameters map to a four-valued `StereoSelection`,
 * and the names and menu shown for it. It also tests `setStereoSelection`. That function writes
 * both controls as host gestures. When the change crosses between the linked selections (Stereo,
 * Summed S/C) and the unlinked ones (Dual Mono, Mid-Side), it first copies `attack` onto `attackB`
 * through the gang.
 */
#include "editor/GangTestSupport.h"
#include "editor/MenuTestSupport.h"
#include "editor/StereoSelection.h"
#include "gui/OmbrelLookAndFeel.h"

namespace
{
// Plain values of the two parameters and the selection they must read as.
struct RawStereoControls
{
    float stereoMode, sumSc;
    StereoSelection expected;
};

struct TransitionCase
{
    StereoSelection from, to;
    bool copiesAToB;
    int stereoMode;
    bool summed;
};

class StereoTransitionTest : public GangFixture, public ::testing::WithParamInterface<TransitionCase>
{
protected:
    // Stereo and Summed S/C both use `stereoMode` 0 and differ only in `sumSc`; Dual Mono uses 1
    // and Mid-Side uses 2.
    void select(StereoSelection selection)
    {
        const int mode = selection == StereoSelections::dualMono  ? 1
                         : selection == StereoSelections::midSide ? 2
                                                                  : 0;
        setStereoControls(mode, selection == StereoSelections::summedSidechain);
    }
};
} // namespace

TEST(StereoSelectionNames, FollowTheSelectionAndFallBackToStereo)
{
    EXPECT_STREQ(stereoSelectionName(0), "Stereo");
    EXPECT_STREQ(stereoSelectionName(1), "Summed S/C");
    EXPECT_STREQ(stereoSelectionName(2), "Dual Mono");
    EXPECT_STREQ(stereoSelectionName(3), "Mid-Side");
    EXPECT_STREQ(stereoSelectionName(-1), "Stereo");
    EXPECT_STREQ(stereoSelectionName(4), "Stereo");
}

TEST_F(GangFixture, SelectionIsReadFromTheRawStereoControls)
{
    // `sumSc` only counts when `stereoMode` is 0: {1, 1} still reads as Dual Mono (2).
    const RawStereoControls cases[] = {{0.0f, 0.0f, 0}, {0.0f, 1.0f, 1}, {1.0f, 0.0f, 2},
                                       {1.0f, 1.0f, 2}, {2.0f, 0.0f, 3}, {2.0f, 1.0f, 3}};
    for (const auto& c : cases)
    {
        setPlain("stereoMode", c.stereoMode);
        setPlain("sumSc", c.sumSc);
        EXPECT_EQ(getStereoSelection(processor), c.expected) << c.stereoMode << " " << c.sumSc;
    }
}

TEST_P(StereoTransitionTest, WritesBothControlsAsGesturesAndCopiesWhenTheLinkChanges)
{
    const auto& c = GetParam();
    select(c.from);
    setNormalised("attack", 0.25f);
    setNormalised("attackB", 0.75f);
    openGang();
    recorder.clear();

    // Returns true when the selection was applied.
    ASSERT_TRUE(setStereoSelection(processor, *gang, c.to));

    Events expected;
    // The copy's gesture on `attackB` comes first, then `sumSc`, then `stereoMode`, each as a
    // begin/end pair.
    if (c.copiesAToB)
        expected = {"begin attackB", "end attackB"};
    for (const char* id : {"sumSc", "stereoMode"})
        expected.insert(expected.end(), {juce::String("begin ") + id, juce::String("end ") + id});
    EXPECT_EQ(recorder.gestures(), expected);

    // A copy brings `attackB` to the 0.25 held by `attack`; otherwise it keeps 0.75.
    EXPECT_FLOAT_EQ(normalised("attackB"), c.copiesAToB ? 0.25f : 0.75f);
    EXPECT_FLOAT_EQ(plain("stereoMode"), static_cast<float>(c.stereoMode));
    EXPECT_FLOAT_EQ(plain("sumSc"), c.summed ? 1.0f : 0.0f);
    EXPECT_EQ(getStereoSelection(processor), c.to);
}

// Stereo and Summed S/C are linked, Dual Mono and Mid-Side are not; only crossing between them copies.
INSTANTIATE_TEST_SUITE_P(
    Transitions, StereoTransitionTest,
    ::testing::Values(TransitionCase{0, 1, false, 0, true}, TransitionCase{0, 2, true, 1, false},
                      TransitionCase{2, 3, false, 2, false}, TransitionCase{3, 1, true, 0, true},
                      TransitionCase{2, 0, true, 0, false}, TransitionCase{1, 0, false, 0, false},
                      TransitionCase{1, 3, true, 2, false}));

TEST_F(GangFixture, ChoosingTheCurrentSelectionOrAnUnknownOneDoesNothing)
{
    openGang();
    setStereoControls(1, false);
    setNormalised("attackB", 0.9f);
    recorder.clear();

    // The current selection is Dual Mono (2); -1 and 4 are outside the four selections. All three
    // return false without any write.
    for (const StereoSelection selection : {2, -1, 4})
        EXPECT_FALSE(setStereoSelection(processor, *gang, selection));

    EXPECT_TRUE(recorder.gestures().empty());
    EXPECT_TRUE(recorder.valueChanges().empty());
}

TEST(StereoMenu, ListsTheFourSelectionsWithTheCurrentOneTicked)
{
    OmbrelLookAndFeel lookAndFeel;
    const auto menu = buildStereoMenu(StereoSelections::dualMono, lookAndFeel);
    const auto items = collectMenuItems(menu);

    // Item ids are the selection plus one, which leaves 0 free for a dismissed menu.
    ASSERT_EQ(items.size(), 4u);
    for (int selection = 0; selection < 4; ++selection)
    {
        const auto& item = items.at(selection + 1);
        EXPECT_EQ(item.text, stereoSelectionName(selection));
        EXPECT_TRUE(item.enabled);
        EXPECT_EQ(item.ticked, selection == StereoSelections::dualMono);
    }

    // Result 0 (dismissed) and 5 (no such item) give -1, and 4 gives selection 3.
    EXPECT_EQ(stereoSelectionForMenuResult(0), -1);
    EXPECT_EQ(stereoSelectionForMenuResult(4), 3);
    EXPECT_EQ(stereoSelectionForMenuResult(5), -1);
}
