/*
 * Tests the options popup menu built from the processor: its top-level layout, the text behind
 * every item id, and which items are ticked for the current parameter and setting values. It also
 * tests `applyOptionsMenuChoice`, which turns a chosen id back into a change. Parameter items are
 * written without a host gesture. Setting items are stored in the processor's atomics, and scale
 * items also return a follow-up asking the caller to apply the UI scale. Ids that stand for
 * nothing must leave the state alone.
 */
#include "editor/GangTestSupport.h"
#include "editor/MenuTestSupport.h"
#include "editor/OptionsMenu.h"
#include "gui/OmbrelLookAndFeel.h"
#include "support/StateTestHelpers.h"

namespace
{
class OptionsMenuTest : public GangFixture
{
protected:
    // Builds a fresh menu on each call, so the ticks show the processor state at the moment of the
    // call.
    juce::PopupMenu build() { return buildOptionsMenu(processor, lookAndFeel); }

    // Kept as a member so every build within a test uses the same look-and-feel object.
    OmbrelLookAndFeel lookAndFeel;
};

// One parameter-backed item: the id chosen, the parameter it writes and the plain value expected
// afterwards.
struct ParameterChoiceCase
{
    int itemId;
    const char* parameterId;
    float expectedPlain;
};

struct SettingChoiceCase
{
    int itemId;
    // Pointer to one of the processor's atomic settings, so a single loop can check `osMode`,
    // `osOffline`, `detOs` and `uiScale` through `processor.*setting`.
    std::atomic<int> VelloxProcessor::*setting;
    int expected;
    // What the caller must do after the choice; in the cases below only the UI scale items ask for
    // `applyUiScale`.
    OptionsMenuFollowUp followUp;
};
} // namespace

TEST_F(OptionsMenuTest, MainMenuListsVersionSubMenusAndLatencyInOrder)
{
    const auto menu = build();
    juce::StringArray layout;
    // The iterator is built without recursion, so only top-level items land in `layout`. A submenu
    // shows as " >" and a disabled item as " (off)".
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        layout.add(item.isSeparator ? juce::String("--")
                                    : item.text + (item.subMenu != nullptr ? " >" : "") +
                                          (item.isEnabled ? "" : " (off)"));
    }
    // The version header and the latency readout are the only disabled entries; they inform and
    // cannot be chosen.
    juce::StringArray expected{"Vellox 1.1.1 (off)",
                               "--",
                               "Display >",
                               "UI scale >",
                               "--",
                               "SC input >",
                               "Look (detection) >",
                               "Oversampling (Realtime) >",
                               "Oversampling (Offline) >",
                               "Detector OS >"};
    // The latency text is built from the processor's current value rather than a fixed number of
    // samples.
    expected.add("Latency: " + juce::String(processor.getLatencySamples()) + " smp (off)");
    EXPECT_EQ(layout, expected);

    // `collectMenuItems` also reaches into the submenus. Scale ids are 300 plus the percentage
    // (450 gives 150%), and offline oversampling 200 means "Same as Realtime".
    const auto items = collectMenuItems(menu);
    const std::map<int, juce::String> expectedTexts{
        {1, "Vellox 1.1.1"},
        {600, "Comp Curve"},
        {601, "GR History"},
        {602, "SC EQ"},
        {400, "100%"},
        {425, "125%"},
        {450, "150%"},
        {475, "175%"},
        {500, "200%"},
        {20, "Internal"},
        {21, "External (SC bus)"},
        {720, "Off"},
        {721, "Behind 5 ms"},
        {722, "Behind 10 ms"},
        {723, "Ahead 5 ms"},
        {724, "Ahead 10 ms"},
        {725, "Ahead 20 ms"},
        {100, "Off"},
        {101, "2x"},
        {102, "4x"},
        {103, "8x"},
        {200, "Same as Realtime"},
        {201, "Off"},
        {202, "2x"},
        {203, "4x"},
        {204, "8x"},
        {740, "Off"},
        {741, "On"},
        {3, "Latency: " + juce::String(processor.getLatencySamples()) + " smp"}};
    // The size check makes sure no item exists beyond the ids listed here.
    ASSERT_EQ(items.size(), expectedTexts.size());
    for (const auto& [id, text] : expectedTexts)
        EXPECT_EQ(items.at(id).text, text) << id;
}

TEST_F(OptionsMenuTest, TicksShowTheValuesWhenTheMenuOpens)
{
    // Each value selects one item: `dispMode` 2 gives 602, `scSource` 1 gives 21, `lookMode` 4
    // gives 724, `osMode` 2 gives 102, `osOffline` 0 gives 200 and `detOs` 1 gives 741.
    setPlain("dispMode", 2.0f);
    setPlain("scSource", 1.0f);
    setPlain("lookMode", 4.0f);
    processor.osMode = 2;
    processor.osOffline = 0;
    processor.detOs = 1;
    processor.uiScale = 137; // a restored state may hold any percentage: no item is ticked
    EXPECT_EQ(tickedIds(build()), (std::vector<int>{21, 102, 200, 602, 724, 741}));

    // With the second set of values, `osOffline` 3 ticks 203 (200 plus the value) and `uiScale`
    // 150 ticks 450.
    setPlain("dispMode", 0.0f);
    setPlain("scSource", 0.0f);
    setPlain("lookMode", 0.0f);
    processor.osMode = 0;
    processor.osOffline = 3;
    processor.detOs = 0;
    processor.uiScale = 150;
    EXPECT_EQ(tickedIds(build()), (std::vector<int>{20, 100, 203, 450, 600, 720, 740}));
}

TEST_F(OptionsMenuTest, ParameterItemsWriteWithoutAGesture)
{
    // The plain value is the item id minus the first id of its group: 725 gives `lookMode` 5, and
    // 602 gives `dispMode` 2.
    const ParameterChoiceCase cases[] = {{21, "scSource", 1.0f},  {20, "scSource", 0.0f},
                                         {602, "dispMode", 2.0f}, {601, "dispMode", 1.0f},
                                         {725, "lookMode", 5.0f}, {721, "lookMode", 1.0f}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(applyOptionsMenuChoice(processor, c.itemId), OptionsMenuFollowUp::none) << c.itemId;
        EXPECT_FLOAT_EQ(plain(c.parameterId), c.expectedPlain) << c.itemId;
    }
    // None of these writes opened a begin/end gesture.
    EXPECT_TRUE(recorder.gestures().empty());
}

TEST_F(OptionsMenuTest, SettingItemsExchangeTheSettings)
{
    const SettingChoiceCase cases[] = {
        {103, &VelloxProcessor::osMode, 3, OptionsMenuFollowUp::none},
        {100, &VelloxProcessor::osMode, 0, OptionsMenuFollowUp::none},
        {200, &VelloxProcessor::osOffline, 0, OptionsMenuFollowUp::none},
        {204, &VelloxProcessor::osOffline, 4, OptionsMenuFollowUp::none},
        {741, &VelloxProcessor::detOs, 1, OptionsMenuFollowUp::none},
        {740, &VelloxProcessor::detOs, 0, OptionsMenuFollowUp::none},
        {450, &VelloxProcessor::uiScale, 150, OptionsMenuFollowUp::applyUiScale},
        {500, &VelloxProcessor::uiScale, 200, OptionsMenuFollowUp::applyUiScale},
        {400, &VelloxProcessor::uiScale, 100, OptionsMenuFollowUp::applyUiScale},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(applyOptionsMenuChoice(processor, c.itemId), c.followUp) << c.itemId;
        EXPECT_EQ((processor.*c.setting).load(), c.expected) << c.itemId;
    }
}

TEST_F(OptionsMenuTest, DismissedDisabledAndUnknownResultsChangeNothing)
{
    // A fixed seed makes the randomised starting state the same on every run.
    juce::Random random(12);
    randomiseState(processor, random);
    const auto before = takeSnapshot(processor);
    // Clearing the recorder means only changes made by the loop below are counted.
    recorder.clear();

    // 0 is a dismissed menu, 1 and 3 are the disabled header and latency items, -5 is a negative
    // id, and the rest sit just outside each group's range.
    for (const int id : {0, 1, 3, 19, 22, 99, 104, 205, 399, 501, 603, 719, 726, 739, 742, -5})
        EXPECT_EQ(applyOptionsMenuChoice(processor, id), OptionsMenuFollowUp::none) << id;

    EXPECT_EQ(takeSnapshot(processor), before);
    EXPECT_TRUE(recorder.valueChanges().empty());
}
