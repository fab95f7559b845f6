#include "editor/VelloxEditor.h"
#include "support/DesktopTestSupport.h"
#include "support/MessagePump.h"
#include "support/PresetUiFixture.h"

// These dialogs are real windows: they need a display with a window manager (the test command gives
// them a virtual X server with one).
namespace
{
class PresetDialogsTest : public PresetUiFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowManagerRunning());
        editor = std::make_unique<VelloxEditor>(processor);
        manager = editor->getPresetManager();
        editor->addToDesktop(0);
        editor->setVisible(true);
        // A menu closes itself when the window it belongs to is moved or loses the focus, as the window
        // manager's placing of a new window does: each test starts once that is over, and the editor
        // window has the focus.
        editor->toFront(true);
        ASSERT_TRUE(waitUntil([this] { return editorHasTheFocus(); }))
            << "the window manager never gave the editor window the focus";
    }

    void TearDown() override
    {
        closeEditor();
        // The closed windows' last answers arrive here, not in the next test.
        EXPECT_TRUE(deliverPostedMessages());
    }

    // What JUCE knows already, without asking the X server: the focus reaches a component of the
    // window only once the window manager has mapped the window and focused it.
    bool editorHasTheFocus() const
    {
        return editor->hasKeyboardFocus(true) && juce::Process::isForegroundProcess();
    }

    void closeEditor()
    {
        editor.reset();
        manager = nullptr;
    }

    juce::AlertWindow* dialog() const
    {
        return editor != nullptr ? editor->getPresetDialogs()->getPresetDialog() : nullptr;
    }

    // The dialog's title followed by its message.
    juce::String dialogText() const { return dialog()->getDescription(); }

    // A menu answer. The dialog it asks for opens at once, but its name field posts its first text to
    // itself: keys typed before that arrives would be overwritten, as no user could type that early. So
    // the posted messages are delivered first, a replaced dialog's late answer among them.
    void choose(int menuId)
    {
        PresetManager::handlePresetMenuResult(manager, menuId);
        ASSERT_TRUE(deliverPostedMessages());
    }

    // Types into the name field, replacing its text. The keys go to the field itself: which window the
    // virtual display's window manager focuses, and when, is not the dialog's business.
    void type(const juce::String& text)
    {
        auto* field = dialog()->getTextEditor("name");
        ASSERT_NE(field, nullptr);
        field->selectAll();
        for (auto c : text)
            ASSERT_TRUE(field->keyPressed(juce::KeyPress(static_cast<int>(c), {}, c)));
        EXPECT_EQ(field->getText(), text);
    }

    // Keys and clicks answer a dialog through posted messages: closes() and staysOpenSaying() wait for
    // the answer.
    void press(const juce::KeyPress& key)
    {
        ASSERT_NE(dialog(), nullptr);
        ASSERT_NE(dialog()->getPeer(), nullptr);
        dialog()->getPeer()->handleKeyPress(key);
    }

    void clickButton(const juce::String& text)
    {
        ASSERT_NE(dialog(), nullptr);
        for (auto* child : dialog()->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*>(child);
                button && button->getButtonText() == text)
            {
                button->triggerClick();
                return;
            }
        FAIL() << "no button " << text;
    }

    ::testing::AssertionResult closes() const
    {
        if (waitUntil([this] { return dialog() == nullptr; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the dialog is still open, saying: " << dialogText();
    }

    // The answer keeps the dialog open, now with this text.
    ::testing::AssertionResult staysOpenSaying(const juce::String& text) const
    {
        if (waitUntil([&] { return dialog() != nullptr && dialogText() == text; }))
            return ::testing::AssertionSuccess();
        if (dialog() == nullptr)
            return ::testing::AssertionFailure() << "the dialog closed instead of saying: " << text;
        return ::testing::AssertionFailure() << "the dialog says: " << dialogText();
    }

    juce::StringArray buttonTexts() const
    {
        juce::StringArray texts;
        for (auto* child : dialog()->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*>(child))
                texts.add(button->getButtonText());
        return texts;
    }

    juce::String shownName() const { return editor->getPresetButton().getButtonText(); }

    int numUserFiles() const
    {
        return folder.presetFolder().getNumberOfChildFiles(juce::File::findFiles, "*.velloxpreset");
    }

    std::unique_ptr<VelloxEditor> editor;
};
} // namespace

TEST_F(PresetDialogsTest, SaveAsOffersTheCurrentNameAndReturnSavesTheTypedOne)
{
    manager->loadPreset(0);
    const auto factoryName = manager->currentName;
    choose(presetMenuSaveAs);

    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isCurrentlyModal());
    EXPECT_EQ(dialogText(), "Save Preset. Enter a name:");
    EXPECT_EQ(dialog()->getAlertType(), juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ(&dialog()->getLookAndFeel(), &editor->getLookAndFeel());
    EXPECT_EQ(dialog()->getTextEditorContents("name"), factoryName);
    EXPECT_EQ(dialog()->getTextEditor("name")->getPasswordCharacter(), 0);
    EXPECT_EQ(buttonTexts(), juce::StringArray({"Save", "Cancel"}));

    type("Bright Vox");
    press(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(closes());
    EXPECT_TRUE(userFile("Bright Vox").existsAsFile());
    EXPECT_EQ(shownName(), "Bright Vox");
    EXPECT_TRUE(manager->isCurrentPresetUser());
    expectSessionStateUntouched();
}

TEST_F(PresetDialogsTest, SavingUnderTheFactoryNameWritesAFileButKeepsTheFactoryEntry)
{
    manager->loadPreset(0);
    const auto factoryName = manager->currentName;
    choose(presetMenuSaveAs);
    clickButton("Save");
    EXPECT_TRUE(closes());
    EXPECT_TRUE(userFile(factoryName).existsAsFile());
    EXPECT_EQ(manager->currentIndex, 0);
    EXPECT_EQ(shownName(), factoryName);
}

TEST_F(PresetDialogsTest, EscapeAndCancelOnlyClose)
{
    ASSERT_TRUE(manager->savePreset("Mine"));
    for (const int command : {presetMenuSaveAs, presetMenuRename, presetMenuDelete})
    {
        choose(command);
        ASSERT_NE(dialog(), nullptr) << command;
        if (dialog()->getTextEditor("name") != nullptr)
            type("Other");
        press(juce::KeyPress(juce::KeyPress::escapeKey));
        EXPECT_TRUE(closes()) << command;

        choose(command);
        clickButton("Cancel");
        EXPECT_TRUE(closes()) << command;
    }
    EXPECT_EQ(numUserFiles(), 1);
    EXPECT_TRUE(userFile("Mine").existsAsFile());
    EXPECT_EQ(shownName(), "Mine");
}

TEST_F(PresetDialogsTest, NamesThatCannotBeStoredKeepTheSaveDialogOpenWithTheReason)
{
    manager->loadPreset(4);
    const auto shownBefore = shownName();
    choose(presetMenuSaveAs);

    for (const juce::String name : {"   ", "<>?*", "CON", "nul.txt", "/"})
    {
        dialog()->getTextEditor("name")->setText(name);
        clickButton("Save");
        ASSERT_TRUE(staysOpenSaying("Save Preset. \"" + name.trim() +
                                    "\" cannot be used as a preset name. Enter another name:"))
            << name;
        EXPECT_TRUE(dialog()->isCurrentlyModal());
        EXPECT_EQ(dialog()->getTextEditorContents("name"), name);
        EXPECT_EQ(shownName(), shownBefore);
    }
    EXPECT_EQ(numUserFiles(), 0);

    // The dialog still answers: a good name saves.
    type("Fine");
    press(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(closes());
    EXPECT_EQ(shownName(), "Fine");
}

TEST_F(PresetDialogsTest, AFailedWriteSaysSoAndKeepsTheShownName)
{
    ASSERT_TRUE(manager->savePreset("Mine"));
    // A file where the preset folder should be: nothing can be written there any more.
    folder.presetFolder().deleteRecursively();
    folder.presetFolder().replaceWithText("in the way");

    choose(presetMenuSave);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialogText(), "Save Preset. \"Mine\" could not be saved. Enter another name:");
    EXPECT_EQ(dialog()->getTextEditorContents("name"), "Mine");
    EXPECT_EQ(shownName(), "Mine");

    type("Elsewhere");
    press(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(staysOpenSaying("Save Preset. \"Elsewhere\" could not be saved. Enter another name:"));
    EXPECT_EQ(shownName(), "Mine");
    clickButton("Cancel");
    EXPECT_TRUE(closes());
    EXPECT_EQ(manager->currentName, "Mine");
}

TEST_F(PresetDialogsTest, RenameMovesTheFileAndRefusesWhatItCannotDo)
{
    ASSERT_TRUE(manager->savePreset("Mine"));
    choose(presetMenuRename);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialogText(), "Rename Preset. New name:");
    EXPECT_EQ(dialog()->getTextEditorContents("name"), "Mine");
    EXPECT_EQ(buttonTexts(), juce::StringArray({"Rename", "Cancel"}));

    type("CON");
    clickButton("Rename");
    ASSERT_TRUE(
        staysOpenSaying("Rename Preset. \"CON\" cannot be used as a preset name. Enter another name:"));
    EXPECT_EQ(shownName(), "Mine");

    type("Yours");
    press(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(closes());
    EXPECT_FALSE(userFile("Mine").exists());
    EXPECT_TRUE(userFile("Yours").existsAsFile());
    EXPECT_EQ(shownName(), "Yours");

    // The same name in other letter case is no rename: the dialog closes and nothing changes.
    choose(presetMenuRename);
    type("YOURS");
    clickButton("Rename");
    EXPECT_TRUE(closes());
    EXPECT_TRUE(userFile("Yours").existsAsFile());
    EXPECT_EQ(shownName(), "Yours");
    EXPECT_EQ(numUserFiles(), 1);
    expectSessionStateUntouched();
}

TEST_F(PresetDialogsTest, DeleteAsksWithTheNameAndClearsIt)
{
    ASSERT_TRUE(manager->savePreset("Mine"));
    choose(presetMenuDelete);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialogText(), "Delete Preset. Delete \"Mine\"?");
    EXPECT_EQ(dialog()->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ(dialog()->getTextEditor("name"), nullptr);
    EXPECT_EQ(buttonTexts(), juce::StringArray({"Delete", "Cancel"}));

    press(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(closes());
    EXPECT_FALSE(userFile("Mine").exists());
    EXPECT_EQ(shownName(), "(no preset)");
    expectSessionStateUntouched();
}

TEST_F(PresetDialogsTest, ClosingTheEditorWithADialogOpenDoesNothing)
{
    ASSERT_TRUE(manager->savePreset("Mine"));
    for (const int command : {presetMenuSaveAs, presetMenuRename, presetMenuDelete})
    {
        choose(command);
        ASSERT_NE(dialog(), nullptr);
        juce::Component::SafePointer<juce::AlertWindow> window(dialog());
        if (dialog()->getTextEditor("name") != nullptr)
            type("Changed");

        closeEditor();
        EXPECT_EQ(window, nullptr);
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        // The closed dialog's answer is posted: it has arrived once this returns.
        ASSERT_TRUE(deliverPostedMessages());

        EXPECT_EQ(numUserFiles(), 1);
        EXPECT_TRUE(userFile("Mine").existsAsFile());
        EXPECT_EQ(processor.apvts.state.getProperty("tavikPresetName").toString(), "Mine");

        ASSERT_NO_FATAL_FAILURE(SetUp());
        EXPECT_EQ(shownName(), "Mine");
    }
}

TEST_F(PresetDialogsTest, AnotherDialogReplacesTheOpenOneWhoseLateAnswerIsIgnored)
{
    ASSERT_TRUE(manager->savePreset("Mine"));
    choose(presetMenuDelete);
    juce::Component::SafePointer<juce::AlertWindow> first(dialog());
    // choose() delivers the replaced dialog's late answer: the new dialog must still be open after it.
    choose(presetMenuRename);
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialogText(), "Rename Preset. New name:");
    EXPECT_TRUE(dialog()->isCurrentlyModal());
    EXPECT_TRUE(userFile("Mine").existsAsFile());
}

TEST_F(PresetDialogsTest, ThePresetMenuOpensAtTheButtonAndItsLateAnswerIsDropped)
{
    auto findMenuWindow = [this]() -> juce::Component*
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent(i); window != editor.get() && window->isShowing())
                return window;
        return nullptr;
    };
    editor->getPresetButton().triggerClick();
    ASSERT_TRUE(waitUntil([&] { return findMenuWindow() != nullptr; })) << "no menu opened";
    EXPECT_EQ(&findMenuWindow()->getLookAndFeel(), &editor->getLookAndFeel());

    const juce::WeakReference<PresetManager> reference(manager);
    closeEditor();
    EXPECT_EQ(reference.get(), nullptr);
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    // The dismissed menu's answer is posted: it has arrived once this returns.
    ASSERT_TRUE(deliverPostedMessages());
    expectSessionStateUntouched();
}
