/*
 * Pins the editor's geometry. It covers the window size for each UI scale and channel count, and
 * the bounds of every component in the narrow one-strip and wide two-strip layouts. It also covers
 * how strip B and the mode button hide and return as the bus changes, and the mode button's label
 * for each stereo selection.
 */
#include "editor/EditorTestSupport.h"

namespace
{
using R = juce::Rectangle<int>;
}

TEST_F(EditorFixture, WindowSizeFollowsUiScaleInBothWidths)
{
    // The expected window size for one UI scale, for one channel (narrow) and for two (wide).
    struct SizeCase
    {
        int uiScale;
        int narrowWidth, wideWidth, height;
    };
    // Products with a half go to the even neighbour (712.5 -> 712, 997.5 -> 998, 1162.5 -> 1162).
    const SizeCase cases[] = {{100, 570, 930, 730},
                              {125, 712, 1162, 912},
                              {150, 855, 1395, 1095},
                              {175, 998, 1628, 1278},
                              {200, 1140, 1860, 1460}};

    // The window size is the content size times uiScale × 1.25 / 100, rounded. At 150 that gives
    // 456 × 1.875 = 855, 744 × 1.875 = 1395 and 584 × 1.875 = 1095.
    auto& e = openEditor();
    for (const auto& c : cases)
    {
        processor.uiScale = c.uiScale;
        for (int channels : {1, 2})
        {
            processor.numMeterChannels = channels;
            e.updateChannelLayout(true);
            EXPECT_EQ(e.getWidth(), channels == 1 ? c.narrowWidth : c.wideWidth) << c.uiScale;
            EXPECT_EQ(e.getHeight(), c.height) << c.uiScale;
            // The content keeps its unscaled bounds of 456 or 744 by 584, and only its transform
            // scales it.
            EXPECT_EQ(e.getContentComponent().getBounds(), R(0, 0, channels == 1 ? 456 : 744, 584));
            EXPECT_FLOAT_EQ(e.getContentComponent().getTransform().mat00, c.uiScale * 1.25f / 100.0f);
        }
    }
}

TEST_F(EditorFixture, ComponentsSitAtTheirPanelPositionsInBothWidths)
{
    auto& e = openEditor();
    for (bool wide : {false, true})
    {
        processor.numMeterChannels = wide ? 2 : 1;
        // The next tick applies the new channel count.
        e.timerCallback();
        ASSERT_EQ(e.isShowingChannelB(), wide);
        // Picks the x for the current width: in the wide layout the shared controls sit 288
        // further right, which is 744 - 456.
        const auto at = [wide](int narrowX, int wideX)
        {
            return wide ? wideX : narrowX;
        };
        const int w = wide ? 744 : 456;

        EXPECT_EQ(e.getModeButton().getBounds(), R(at(312, 600), 468, 120, 24));
        EXPECT_EQ(e.getDisplay()->getBounds(), R(at(310, 598), 126, 124, 104));
        EXPECT_EQ(e.getBarMeters()->getBounds(), R(at(310, 598), 238, 124, 134));
        EXPECT_EQ(e.getTrimKnob(0)->getBounds(), R(at(308, 596), 376, 62, 84));
        EXPECT_EQ(e.getTrimKnob(1)->getBounds(), R(at(374, 662), 376, 62, 84));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(e.getPowerLamp(i)->getBounds(), R(at(342, 630), 498 + 19 * i, 16, 16));
        EXPECT_EQ(e.getPowerToggle().getBounds(), R(at(359, 647), 510, 26, 30));
        // The header buttons are placed from the right edge, so they move with the width.
        EXPECT_EQ(e.getMenuButton().getBounds(), R(w - 34, 17, 22, 22));
        EXPECT_EQ(e.getPrevPresetButton().getBounds(), R(w - 273, 17, 22, 22));
        EXPECT_EQ(e.getPresetButton().getBounds(), R(w - 247, 17, 170, 22));
        EXPECT_EQ(e.getNextPresetButton().getBounds(), R(w - 73, 17, 22, 22));

        for (int stripIndex = 0; stripIndex < (wide ? 2 : 1); ++stripIndex)
        {
            // Strip B starts 288 to the right of strip A, the same shift as the shared controls.
            const int x0 = stripIndex == 0 ? 12 : 300;
            auto& s = e.getStrip(stripIndex);
            EXPECT_EQ(s.vu->getBounds(), R(x0 + 64, 102, 160, 160));
            EXPECT_EQ(s.ratioBank->getBounds(), R(x0 + 8, 100, 52, 165));
            EXPECT_EQ(s.revisionBank->getBounds(), R(x0 + 228, 100, 52, 165));
            // The knobs sit on three rows 85 apart (279, 364, 449), and each knob is 88 wide and
            // 100 high.
            EXPECT_EQ(s.inputKnob->getBounds(), R(x0 + 56, 279, 88, 100));
            EXPECT_EQ(s.outputKnob->getBounds(), R(x0 + 144, 279, 88, 100));
            // The middle row has mix in the middle and release on the right.
            EXPECT_EQ(s.attackKnob->getBounds(), R(x0 + 12, 364, 88, 100));
            EXPECT_EQ(s.mixKnob->getBounds(), R(x0 + 100, 364, 88, 100));
            EXPECT_EQ(s.releaseKnob->getBounds(), R(x0 + 188, 364, 88, 100));
            EXPECT_EQ(s.scHpfKnob->getBounds(), R(x0 + 12, 449, 88, 100));
            EXPECT_EQ(s.driveKnob->getBounds(), R(x0 + 100, 449, 88, 100));
            EXPECT_EQ(s.grLimitKnob->getBounds(), R(x0 + 188, 449, 88, 100));
            EXPECT_EQ(s.grLimitLamp->getBounds(), R(x0 + 204, 534, 9, 9));
            // The knob area spans three 88-wide columns (264) from x0 + 12, and the rows from 279
            // to 449 + 100 = 549, a height of 270.
            EXPECT_EQ(e.getKnobArea(stripIndex), R(x0 + 12, 279, 264, 270));
        }
    }
}

// A mono bus opens at 456 wide, 570 on screen at scale 100, with strip B built but hidden.
TEST_F(EditorFixture, MonoBusOpensNarrowWithStripBAndModeButtonHidden)
{
    processor.numMeterChannels = 1;
    auto& e = openEditor();

    EXPECT_EQ(e.getEditorWidth(), 456);
    EXPECT_EQ(e.getWidth(), 570);
    EXPECT_FALSE(e.isShowingChannelB());
    EXPECT_FALSE(e.getModeButton().isVisible());
    EXPECT_TRUE(e.getStrip(0).vu->isVisible());
    // Strip B's components exist even when they are not shown.
    EXPECT_NE(e.getStrip(1).vu, nullptr);
    EXPECT_FALSE(e.getStrip(1).vu->isVisible());
    EXPECT_FALSE(e.getStrip(1).grLimitKnob->isVisible());
}

TEST_F(EditorFixture, ChannelLayoutFollowsTheBusAtTheNextTick)
{
    auto& e = openEditor();
    // Opened without changing numMeterChannels, the editor shows both strips at 930 wide.
    ASSERT_TRUE(e.isShowingChannelB());
    ASSERT_EQ(e.getWidth(), 930);

    processor.numMeterChannels = 1;
    e.timerCallback();
    EXPECT_EQ(e.getWidth(), 570);
    EXPECT_FALSE(e.getStrip(1).vu->isVisible());
    EXPECT_FALSE(e.getModeButton().isVisible());
    // A hidden strip B keeps its bounds and its knob area.
    EXPECT_EQ(e.getStrip(1).vu->getBounds(), R(364, 102, 160, 160));
    EXPECT_EQ(e.getKnobArea(1), R(312, 279, 264, 270));

    // Strip B's needle is no longer driven while hidden.
    processor.meters[1].grDb = 10.0f;
    const float before = e.getStrip(1).vu->shownDb;
    e.timerCallback();
    EXPECT_FLOAT_EQ(e.getStrip(1).vu->shownDb, before);

    // Back at two channels, strip B and the mode button reappear and the window returns to 930.
    processor.numMeterChannels = 2;
    e.timerCallback();
    EXPECT_EQ(e.getWidth(), 930);
    EXPECT_TRUE(e.getStrip(1).vu->isVisible());
    EXPECT_TRUE(e.getModeButton().isVisible());
}

// The label is built from both stereoMode and "sumSc", and "Summed S/C" appears only while
// stereoMode is 0.
TEST_F(EditorFixture, ModeButtonNamesTheStereoSelection)
{
    auto& e = openEditor();
    EXPECT_EQ(e.getModeButton().getButtonText(), "Stereo");

    setRaw("sumSc", 1.0f);
    e.timerCallback();
    EXPECT_EQ(e.getModeButton().getButtonText(), "Summed S/C");

    setRaw("stereoMode", 1.0f);
    e.timerCallback();
    EXPECT_EQ(e.getModeButton().getButtonText(), "Dual Mono");

    // "sumSc" means nothing outside "Stereo": changing it there changes nothing on screen.
    setRaw("sumSc", 0.0f);
    e.timerCallback();
    EXPECT_EQ(e.getModeButton().getButtonText(), "Dual Mono");

    setRaw("stereoMode", 2.0f);
    e.timerCallback();
    EXPECT_EQ(e.getModeButton().getButtonText(), "Mid-Side");
}

// Selections 0 to 3 each have a name, and out-of-range values such as -1 and 4 read as "Stereo".
TEST(StereoSelectionName, NamesEverySelectionAndFallsBackToStereo)
{
    const std::pair<int, const char*> cases[] = {{0, "Stereo"},   {1, "Summed S/C"}, {2, "Dual Mono"},
                                                 {3, "Mid-Side"}, {-1, "Stereo"},    {4, "Stereo"}};
    for (const auto& [selection, name] : cases)
        EXPECT_STREQ(stereoSelectionName(selection), name) << selection;
}
