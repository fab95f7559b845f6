/*
 * Checks the preset pop-up menu that the manager builds and how the manager handles a chosen id,
 * using the fixture's manager, processor and temporary preset folder. readLines flattens the top
 * level of the menu into MenuLine records, and readPresetItems walks each sub-menu to collect
 * preset items in the order shown; tests compare these against expected positions, ids and enabled
 * or ticked states. Choices go through the static handlePresetMenuResult, the same entry the
 * menu's answer uses. recordRequests swaps the manager's callbacks for loggers, so dialog requests
 * and save failures become strings that can be compared whole.
 */
#include "support/PresetUiFixture.h"

#include <vector>

namespace
{
// Number of factory presets; the tests expect them to take menu ids 1 to numFactory, so any id
// above it is treated as a user preset.
constexpr int numFactory = 31;

// Copy of one top-level item, so assertions can index the menu by position after it is built;
// hasSubMenu records whether subMenu was non-null.
struct MenuLine
{
    juce::String text;
    int id;
    bool enabled, ticked, separator, hasSubMenu;
};

// The iterator is built without asking for recursion, so it reads only the top level: a whole
// category counts as one line, and each separator also counts as a line.
std::vector<MenuLine> readLines(const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        lines.push_back({item.text, item.itemID, item.isEnabled, item.isTicked, item.isSeparator,
                         item.subMenu != nullptr});
    }
    return lines;
}

// (id, text, ticked) of every preset item, sub-menu by sub-menu, in the order shown.
std::vector<std::tuple<int, juce::String, bool>> readPresetItems(const juce::PopupMenu& menu)
{
    std::vector<std::tuple<int, juce::String, bool>> items;
    // Top-level commands have no sub-menu and are skipped, and only one level of nesting is read.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (const auto* subMenu = it.getItem().subMenu.get())
            for (juce::PopupMenu::MenuItemIterator sub(*subMenu); sub.next();)
                items.emplace_back(sub.getItem().itemID, sub.getItem().text, sub.getItem().isTicked);
    return items;
}

// Adds to the fixture a shortcut for picking menu ids and a log of the callbacks that the manager
// fires.
class PresetMenuTest : public PresetUiFixture
{
protected:
    // Passes the fixture's manager to the static handler; a later test passes a WeakReference to
    // the same handler after the manager is gone.
    void choose(int id) { PresetManager::handlePresetMenuResult(manager, id); }

    // Callbacks in the order they fired; tests compare the whole array, so both the order and the
    // count of requests matter.
    juce::StringArray requests;

    // Call this before choosing commands, because only callbacks installed here are logged.
    void recordRequests()
    {
        manager->onSaveAsRequested = [this]
        {
            requests.add("saveAs");
        };
        manager->onRenameRequested = [this]
        {
            requests.add("rename");
        };
        manager->onDeleteRequested = [this]
        {
            requests.add("delete");
        };
        // The failing preset's name is kept in the entry, so a test can check which save was
        // reported.
        manager->onSaveFailed = [this](const juce::String& name)
        {
            requests.add("saveFailed " + name);
        };
    }
};
} // namespace

TEST_F(PresetMenuTest, CategoriesThenCommandsWithIdsAndEnabledStates)
{
    const auto menu = manager->buildPresetMenu(nullptr);
    const auto lines = readLines(menu);
    // Eight categories, separator, four commands, separator, then Reset to Init gives 15 lines;
    // there is no User line while no user preset file exists.
    ASSERT_EQ(lines.size(), 15u);

    const juce::StringArray categories{"Vocal", "Drums",  "Bass", "Guitar",
                                       "Bus",   "Master", "FX",   "Sidechain"};
    for (int i = 0; i < categories.size(); ++i)
    {
        EXPECT_EQ(lines[size_t(i)].text, categories[i]);
        EXPECT_TRUE(lines[size_t(i)].hasSubMenu && lines[size_t(i)].enabled);
        EXPECT_FALSE(lines[size_t(i)].ticked);
    }
    EXPECT_TRUE(lines[8].separator);
    EXPECT_TRUE(lines[13].separator);

    // Without a user preset current, only "Save As..." and "Reset to Init" can be chosen.
    const std::vector<std::tuple<size_t, int, const char*, bool>> commands{{9, 9001, "Save", false},
                                                                           {10, 9002, "Save As...", true},
                                                                           {11, 9003, "Rename...", false},
                                                                           {12, 9004, "Delete", false},
                                                                           {14, 9005, "Reset to Init", true}};
    for (const auto& [line, id, text, enabled] : commands)
    {
        EXPECT_EQ(lines[line].id, id);
        EXPECT_EQ(lines[line].text, text);
        EXPECT_EQ(lines[line].enabled, enabled) << text;
        EXPECT_FALSE(lines[line].ticked);
    }

    // Factory items carry ids 1 to 31 in table order; nothing is ticked while "Init" is no entry.
    const auto items = readPresetItems(menu);
    ASSERT_EQ(items.size(), size_t(numFactory));
    for (int i = 0; i < numFactory; ++i)
    {
        EXPECT_EQ(std::get<0>(items[size_t(i)]), i + 1);
        EXPECT_EQ(std::get<1>(items[size_t(i)]), manager->presets[size_t(i)].name);
        EXPECT_FALSE(std::get<2>(items[size_t(i)]));
        // The map turns a menu id back into an index into presets: id i+1 maps to index i, so id 1
        // is preset 0.
        EXPECT_EQ(manager->menuIdToPreset.at(i + 1), i);
    }
}

TEST_F(PresetMenuTest, UserSubMenuFollowsTheFolderAndTheCurrentItemIsTicked)
{
    // Saving makes the saved preset current, so "Also Mine", saved last, is the item expected to
    // be ticked further down.
    ASSERT_TRUE(manager->savePreset("Mine"));
    ASSERT_TRUE(manager->savePreset("Also Mine"));

    // A file that appears in the folder after the last refresh shows up when the menu opens.
    userFile("Mine").copyFileTo(userFile("Dropped In"));
    auto menu = manager->buildPresetMenu(nullptr);
    auto lines = readLines(menu);
    // One more line than in the factory-only menu: User sits at position 8 and pushes the
    // separator and every command down by one.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[8].text, "User");
    EXPECT_TRUE(lines[8].hasSubMenu);
    // After the shift these are Save, Rename... and Delete, now enabled because a user preset is
    // current.
    for (const size_t line : {10u, 12u, 13u})
        EXPECT_TRUE(lines[line].enabled) << lines[line].text;

    juce::StringArray userNames;
    int tickedId = 0;
    for (const auto& [id, text, ticked] : readPresetItems(menu))
    {
        // User items take ids above the factory range.
        if (id > numFactory)
            userNames.add(text);
        if (ticked)
        {
            EXPECT_EQ(tickedId, 0) << "two ticked items";
            tickedId = id;
        }
    }
    // The order of user items inside the sub-menu is not asserted, so both lists are compared
    // after sorting.
    userNames.sort(false);
    EXPECT_EQ(userNames, juce::StringArray({"Also Mine", "Dropped In", "Mine"}));
    // The single ticked id is resolved through menuIdToPreset. A tickedId of 0 here, meaning
    // nothing was ticked, would fail the at() lookup.
    EXPECT_EQ(manager->presets[size_t(manager->menuIdToPreset.at(tickedId))].name, "Also Mine");

    // Removed files leave the menu; with none left there is no "User" sub-menu.
    folder.presetFolder().deleteRecursively();
    menu = manager->buildPresetMenu(nullptr);
    lines = readLines(menu);
    EXPECT_EQ(lines.size(), 15u);
    // Without the User line, position 8 is the separator again, which has empty text.
    EXPECT_EQ(lines[8].text, "");
    EXPECT_EQ(readPresetItems(menu).size(), size_t(numFactory));
    // Save is back at position 9 and disabled again.
    EXPECT_FALSE(lines[9].enabled);
}

TEST_F(PresetMenuTest, PresetItemsLoadTheirPresetAndChoosingTheCurrentOneAppliesItAgain)
{
    recordRequests();
    manager->buildPresetMenu(nullptr);
    choose(5);
    EXPECT_EQ(manager->currentIndex, manager->menuIdToPreset.at(5));
    EXPECT_EQ(manager->currentName, manager->presets[size_t(manager->currentIndex)].name);

    const auto attackOfPreset = raw("attack");
    // Moves attack away from the preset's own value: 0 unless the preset already holds 1. The
    // second choice of the same id therefore has to restore it.
    setRaw("attack", attackOfPreset == 1.0f ? 0.0f : 1.0f);
    choose(5);
    EXPECT_EQ(raw("attack"), attackOfPreset);

    const auto before = manager->currentIndex;
    // Ids 0 and -1 stand for a dismissed menu, 500 is past every preset id, and 9000 and 9006 lie
    // just outside the command ids 9001 to 9005. None of them may change the current preset or
    // fire a callback.
    for (const int unknownOrDismissed : {0, -1, 500, 9000, 9006})
        choose(unknownOrDismissed);
    EXPECT_EQ(manager->currentIndex, before);
    EXPECT_TRUE(requests.isEmpty());
    expectSessionStateUntouched();
}

TEST_F(PresetMenuTest, CommandsOnAFactoryPresetOnlyOfferSaveAs)
{
    recordRequests();
    manager->loadPreset(2);
    // On a factory preset, Save is expected to fall back to a Save As request, while Rename and
    // Delete do nothing. That gives two saveAs entries, and no folder gets created.
    for (const int command : {presetMenuSave, presetMenuSaveAs, presetMenuRename, presetMenuDelete})
        choose(command);
    EXPECT_EQ(requests, juce::StringArray({"saveAs", "saveAs"}));
    EXPECT_FALSE(folder.presetFolder().exists());
    EXPECT_EQ(manager->currentIndex, 2);
}

TEST_F(PresetMenuTest, CommandsOnAUserPreset)
{
    recordRequests();
    ASSERT_TRUE(manager->savePreset("Mine"));
    setRaw("input", 6.5f);
    // Save writes over the current user file without a dialog; the check looks for the new input
    // value in the written XML.
    choose(presetMenuSave);
    EXPECT_TRUE(userFile("Mine").loadFileAsString().contains("id=\"input\" value=\"6.5"));
    EXPECT_EQ(manager->currentName, "Mine");

    for (const int command : {presetMenuSaveAs, presetMenuRename, presetMenuDelete})
        choose(command);
    EXPECT_EQ(requests, juce::StringArray({"saveAs", "rename", "delete"}));
    // Delete only fires its request, so the file is still there afterwards.
    EXPECT_TRUE(userFile("Mine").existsAsFile());

    // A save that cannot be written is reported with the name and keeps the shown name.
    requests.clear();
    folder.presetFolder().deleteRecursively();
    // A plain file at the folder's path makes writing into it fail.
    folder.presetFolder().replaceWithText("a file where the folder was");
    choose(presetMenuSave);
    EXPECT_EQ(requests, juce::StringArray({"saveFailed Mine"}));
    EXPECT_EQ(manager->currentName, "Mine");
    expectSessionStateUntouched();
}

TEST_F(PresetMenuTest, ResetToInitRestoresDefaultsAndNamesInitWithoutAnEntry)
{
    juce::StringArray published;
    manager->onPresetChanged = [&](const juce::String& name)
    {
        published.add(name);
    };
    manager->loadPreset(7);
    setRaw("input", 6.5f);

    choose(presetMenuResetToInit);
    // Every parameter outside the fixture's session set must be back at its default. Session
    // values are skipped because Reset leaves them alone, as expectSessionStateUntouched then
    // confirms.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            if (!PresetUiFixture::sessionValues().count(ranged->paramID))
            {
                EXPECT_EQ(ranged->getValue(), ranged->getDefaultValue()) << ranged->paramID;
            }
    EXPECT_EQ(manager->currentName, "Init");
    // -1 means no presets entry is current, since no preset named Init exists yet.
    EXPECT_EQ(manager->currentIndex, -1);
    EXPECT_EQ(processor.apvts.state.getProperty("tavikPresetName").toString(), "Init");
    EXPECT_EQ(published.strings.getLast(), "Init");
    expectSessionStateUntouched();

    // With a user preset named "Init", that one becomes current and ticked.
    ASSERT_TRUE(manager->savePreset("Init"));
    choose(presetMenuResetToInit);
    EXPECT_EQ(manager->currentIndex, indexOf("Init"));
    EXPECT_TRUE(manager->isCurrentPresetUser());
}

TEST_F(PresetMenuTest, AnAnswerAfterTheManagerIsGoneDoesNothing)
{
    manager->buildPresetMenu(nullptr);
    bool called = false;
    manager->onPresetChanged = [&](const juce::String&)
    {
        called = true;
    };
    // The reference is taken before the owner frees the manager, so it ends up null. Each id,
    // including commands, must then be ignored without touching the processor or calling the old
    // callback.
    const juce::WeakReference<PresetManager> reference(manager);
    ownedManager.reset();

    for (const int id : {1, int(presetMenuSave), int(presetMenuSaveAs), int(presetMenuResetToInit)})
        PresetManager::handlePresetMenuResult(reference, id);
    EXPECT_FALSE(called);
    // The stored preset name stays empty because no load or reset ran.
    EXPECT_EQ(processor.apvts.state.getProperty("tavikPresetName").toString(), "");
    expectSessionStateUntouched();
}
