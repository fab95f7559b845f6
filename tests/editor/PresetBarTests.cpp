/*
 * Tests `PresetBar` together with `PresetDialogs`, both working on the fixture's preset manager.
 * The tests cover button placement in editor coordinates at two widths and the button colours.
 * They check that the name shown follows the manager through restore, save and delete, and that
 * the step buttons wrap around the whole list. Destroying the bar must remove every callback it
 * installed.
 */
#include "editor/PresetBar.h"
#include "editor/PresetDialogs.h"
#include "support/MessagePump.h"
#include "support/PresetUiFixture.h"

namespace
{
class PresetBarTest : public PresetUiFixture
{
protected:
    void makeBar()
    {
        // The dialogs are made first because the bar takes them by reference; the bare `editor`
        // component serves as the dialogs' owner.
        dialogs = std::make_unique<PresetDialogs>(editor, *manager, nullptr);
        bar = std::make_unique<PresetBar>(*manager, *dialogs, nullptr);
    }

    static void click(juce::Button& button)
    {
        // `triggerClick` delivers the click through a posted message, so pumping is needed before
        // the result can be seen.
        button.triggerClick();
        pumpMessages();
    }

    juce::Component editor;
    std::unique_ptr<PresetDialogs> dialogs;
    // Declared after `dialogs`, so it is destroyed first and never outlives the dialogs it refers
    // to.
    std::unique_ptr<PresetBar> bar;
};
} // namespace

TEST_F(PresetBarTest, ButtonsSitOnTheHeaderLineFromTheRightEdgeInTheirColours)
{
    makeBar();
    for (const int width : {456, 744})
    {
        // Button bounds are relative to the bar, so the bar's origin is added back. At width 456
        // this gives "<" at x 183, the name button at 209 to 379 and ">" at 383, with 4 pixels
        // between buttons.
        bar->setBounds(PresetBar::getBoundsInEditor(width));
        const auto origin = bar->getPosition();
        EXPECT_EQ(bar->prevPresetButton.getBounds() + origin, juce::Rectangle<int>(width - 273, 17, 22, 22));
        EXPECT_EQ(bar->presetButton.getBounds() + origin, juce::Rectangle<int>(width - 247, 17, 170, 22));
        EXPECT_EQ(bar->nextPresetButton.getBounds() + origin, juce::Rectangle<int>(width - 73, 17, 22, 22));
    }

    EXPECT_EQ(bar->prevPresetButton.getButtonText(), "<");
    EXPECT_EQ(bar->nextPresetButton.getButtonText(), ">");
    for (auto* button : {&bar->prevPresetButton, &bar->presetButton, &bar->nextPresetButton})
    {
        EXPECT_EQ(button->findColour(juce::TextButton::buttonColourId), juce::Colour(0xff101114));
        EXPECT_EQ(button->findColour(juce::TextButton::buttonOnColourId), juce::Colour(0xff101114));
        EXPECT_EQ(button->findColour(juce::TextButton::textColourOffId), juce::Colour(0xffe2e4e8));
        EXPECT_EQ(button->findColour(juce::TextButton::textColourOnId), juce::Colour(0xffe2e4e8));
    }
}

TEST_F(PresetBarTest, NameFollowsTheManagerFromInitToTheStoredNameToNoPreset)
{
    makeBar();
    EXPECT_EQ(bar->presetButton.getButtonText(), "Init");

    // A name restored with the host's state shows in the next editor, even without an entry of that name.
    processor.apvts.state.setProperty("tavikPresetName", "Lost Preset", nullptr);
    // The bar and dialogs refer to the old manager, so they are destroyed before the manager is
    // replaced; the new manager reads `tavikPresetName` from the state.
    bar.reset();
    dialogs.reset();
    manager = std::make_unique<PresetManager>(processor.apvts, processor);
    makeBar();
    EXPECT_EQ(bar->presetButton.getButtonText(), "Lost Preset");
    // -1 means that no entry in the list carries the restored name.
    EXPECT_EQ(manager->currentIndex, -1);

    ASSERT_TRUE(manager->savePreset("Mine"));
    EXPECT_EQ(bar->presetButton.getButtonText(), "Mine");
    manager->deleteCurrentPreset();
    EXPECT_EQ(bar->presetButton.getButtonText(), "(no preset)");
    expectSessionStateUntouched();
}

TEST_F(PresetBarTest, StepButtonsWrapAcrossFactoryAndUserPresets)
{
    ASSERT_TRUE(manager->savePreset("User One"));
    ASSERT_TRUE(manager->savePreset("User Two"));
    makeBar();
    const int count = static_cast<int>(manager->presets.size());
    // The count includes the two user presets saved above.
    ASSERT_EQ(count, 33);

    manager->loadPreset(count - 1);
    const auto lastName = manager->currentName;
    // ">" on the last entry wraps to index 0, and "<" on index 0 wraps back to the last entry.
    click(bar->nextPresetButton);
    EXPECT_EQ(manager->currentIndex, 0);
    EXPECT_EQ(bar->presetButton.getButtonText(), manager->presets[0].name);
    click(bar->prevPresetButton);
    EXPECT_EQ(manager->currentIndex, count - 1);
    EXPECT_EQ(bar->presetButton.getButtonText(), lastName);
    click(bar->prevPresetButton);
    EXPECT_EQ(manager->currentIndex, count - 2);
    // The user presets sit after the factory ones, so `count - 2` is the first of the two saved
    // here.
    EXPECT_TRUE(manager->isCurrentPresetUser());

    // After deleting the current user preset there is no current entry: ">" goes to the first factory
    // preset, "<" to the last entry of the list.
    manager->deleteCurrentPreset();
    click(bar->nextPresetButton);
    EXPECT_EQ(manager->currentIndex, 0);
    manager->deleteCurrentPreset(); // a factory preset: nothing happens
    EXPECT_EQ(manager->currentIndex, 0);
    manager->loadPreset(count - 2);
    manager->deleteCurrentPreset();
    click(bar->prevPresetButton);
    // `presets.size()` is read again because the deletes shortened the list.
    EXPECT_EQ(manager->currentIndex, static_cast<int>(manager->presets.size()) - 1);
    EXPECT_EQ(bar->presetButton.getButtonText(), manager->presets.back().name);
    expectSessionStateUntouched();
}

TEST_F(PresetBarTest, ABarGoneLeavesNoCallbackBehind)
{
    makeBar();
    // Making a bar installs all five manager callbacks.
    EXPECT_TRUE(manager->onPresetChanged && manager->onSaveAsRequested && manager->onRenameRequested &&
                manager->onDeleteRequested && manager->onSaveFailed);
    bar.reset();
    EXPECT_FALSE(manager->onPresetChanged || manager->onSaveAsRequested || manager->onRenameRequested ||
                 manager->onDeleteRequested || manager->onSaveFailed);
    manager->loadPreset(1);
    // With the bar gone, a save-as request must not open a dialog.
    PresetManager::handlePresetMenuResult(manager.get(), presetMenuSaveAs);
    EXPECT_EQ(dialogs->getPresetDialog(), nullptr);
}
