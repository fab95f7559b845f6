#include "editor/VelloxEditor.h"
#include "support/MessagePump.h"
#include "support/PresetUiFixture.h"

namespace
{
class EditorPresetBarTest : public PresetUiFixture
{
protected:
    void openEditor()
    {
        editor = std::make_unique<VelloxEditor>(processor);
        manager = editor->getPresetManager();
    }

    // A click is a posted message: it has been handled once the messages posted before now have run.
    static void click(juce::Button& button)
    {
        button.triggerClick();
        ASSERT_TRUE(deliverPostedMessages());
    }

    juce::String shownName() const { return editor->getPresetButton().getButtonText(); }

    std::unique_ptr<VelloxEditor> editor;
};
} // namespace

TEST_F(EditorPresetBarTest, ShowsTheStoredNameThenWhatTheManagerPublishes)
{
    // A name restored with the host's state shows, even without an entry of that name.
    processor.apvts.state.setProperty("tavikPresetName", "Lost Preset", nullptr);
    openEditor();
    EXPECT_EQ(shownName(), "Lost Preset");
    EXPECT_EQ(manager->currentIndex, -1);

    ASSERT_TRUE(manager->savePreset("Mine"));
    EXPECT_EQ(shownName(), "Mine");
    manager->deleteCurrentPreset();
    EXPECT_EQ(shownName(), "(no preset)");
    PresetManager::handlePresetMenuResult(manager, presetMenuResetToInit);
    EXPECT_EQ(shownName(), "Init");
    expectSessionStateUntouched();
}

TEST_F(EditorPresetBarTest, StepButtonsWrapAcrossFactoryAndUserPresets)
{
    ASSERT_TRUE(manager->savePreset("User One"));
    ASSERT_TRUE(manager->savePreset("User Two"));
    openEditor();
    const int count = static_cast<int>(manager->presets.size());
    ASSERT_EQ(count, 33);

    manager->loadPreset(count - 1);
    const auto lastName = manager->currentName;
    click(editor->getNextPresetButton());
    EXPECT_EQ(manager->currentIndex, 0);
    EXPECT_EQ(shownName(), manager->presets[0].name);
    click(editor->getPrevPresetButton());
    EXPECT_EQ(manager->currentIndex, count - 1);
    EXPECT_EQ(shownName(), lastName);
    click(editor->getPrevPresetButton());
    EXPECT_EQ(manager->currentIndex, count - 2);
    EXPECT_TRUE(manager->isCurrentPresetUser());

    // After deleting the current user preset there is no current entry: ">" goes to the first factory
    // preset, "<" to the last entry of the list.
    manager->deleteCurrentPreset();
    click(editor->getNextPresetButton());
    EXPECT_EQ(manager->currentIndex, 0);
    manager->loadPreset(count - 2);
    manager->deleteCurrentPreset();
    click(editor->getPrevPresetButton());
    EXPECT_EQ(manager->currentIndex, static_cast<int>(manager->presets.size()) - 1);
    EXPECT_EQ(shownName(), manager->presets.back().name);
    expectSessionStateUntouched();
}

TEST_F(EditorPresetBarTest, AMenuAnswerAfterTheEditorClosedDoesNothing)
{
    openEditor();
    manager->buildPresetMenu(nullptr);
    const juce::WeakReference<PresetManager> reference(manager);
    editor.reset();
    EXPECT_EQ(reference.get(), nullptr);
    for (const int id : {1, int(presetMenuSaveAs), int(presetMenuResetToInit)})
        PresetManager::handlePresetMenuResult(reference, id);
    EXPECT_EQ(processor.apvts.state.getProperty("tavikPresetName").toString(), "");
    expectSessionStateUntouched();
}
