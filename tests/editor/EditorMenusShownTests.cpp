#include "editor/EditorTestSupport.h"
#include "support/DesktopTestSupport.h"
#include "support/MessagePump.h"

// Menus shown for real: these need a display (CI runs them under a virtual X server with a window manager).
namespace
{
class ShownMenuTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowManagerRunning());
        // The panel stays off the desktop: the window manager may hold a new top-level window for
        // placement, while menus are temporary windows it leaves alone.
        openEditor();
    }

    void TearDown() override
    {
        editor.reset();
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE(waitUntil([] { return juce::Desktop::getInstance().getNumComponents() == 0; }))
            << "a menu window stayed open after the test";
    }

    // The pop-up windows on the desktop, in the order they opened.
    std::vector<juce::Component*> menuWindows() const
    {
        std::vector<juce::Component*> windows;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent(i); c != editor.get() && c->isShowing())
                windows.push_back(c);
        return windows;
    }

    juce::Component* waitForMenuWindow(size_t count)
    {
        if (!waitUntil([&] { return menuWindows().size() >= count; }))
            return nullptr;
        return menuWindows()[count - 1];
    }

    static void press(juce::Component& window, int keyCode, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            window.keyPressed(juce::KeyPress(keyCode));
    }

    float plain(const juce::String& id) { return processor.apvts.getRawParameterValue(id)->load(); }
};
} // namespace

TEST_F(ShownMenuTest, StereoMenuChoiceSwitchesToDualMonoAtTheModeButton)
{
    setRaw("attack", 0.2f);
    editor->showStereoMenu();
    auto* menu = waitForMenuWindow(1);
    ASSERT_NE(menu, nullptr);

    press(*menu, juce::KeyPress::downKey, 3);
    press(*menu, juce::KeyPress::returnKey);

    ASSERT_TRUE(waitUntil([&] { return editor->getStereoSelection() == 2; }));
    EXPECT_EQ(editor->getModeButton().getButtonText(), "Dual Mono");
    EXPECT_FLOAT_EQ(plain("attackB"), 0.2f);
    EXPECT_TRUE(waitUntil([&] { return menuWindows().empty(); }));
}

TEST_F(ShownMenuTest, OptionsSubMenuChoiceSetsTheUiScale)
{
    editor->showOptionsMenu();
    auto* menu = waitForMenuWindow(1);
    ASSERT_NE(menu, nullptr);

    // "Vellox 1.1.1" is disabled: the first two steps reach "UI scale".
    press(*menu, juce::KeyPress::downKey, 2);
    press(*menu, juce::KeyPress::rightKey);
    auto* scaleMenu = waitForMenuWindow(2);
    ASSERT_NE(scaleMenu, nullptr);
    press(*scaleMenu, juce::KeyPress::downKey, 2);
    press(*scaleMenu, juce::KeyPress::returnKey);

    ASSERT_TRUE(waitUntil([&] { return processor.uiScale.load() == 150; }));
    EXPECT_EQ(editor->getHeight(), juce::roundToInt(584.0f * 1.875f));
}

TEST_F(ShownMenuTest, ClosingThePanelWithAMenuOpenAnswersIntoNothing)
{
    setRaw("dispMode", 0.0f);
    editor->showOptionsMenu();
    auto* menu = waitForMenuWindow(1);
    ASSERT_NE(menu, nullptr);
    press(*menu, juce::KeyPress::downKey);
    press(*menu, juce::KeyPress::rightKey);
    ASSERT_NE(waitForMenuWindow(2), nullptr);

    editor.reset();

    EXPECT_TRUE(waitUntil([&] { return juce::Desktop::getInstance().getNumComponents() == 0; }));
    EXPECT_FLOAT_EQ(plain("dispMode"), 0.0f);
    EXPECT_EQ(processor.uiScale.load(), 100);
}
