#include "editor/EditorTestSupport.h"
#include "support/DesktopTestSupport.h"

#include <functional>

// Pumps the platform's message queue; declared here because JUCE only exposes it to its own loops.
namespace juce
{
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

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
        pumpUntil([] { return juce::Desktop::getInstance().getNumComponents() == 0; });
    }

    static bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 3000)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
        while (!done())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            if (!juce::dispatchNextMessageOnSystemQueue(true))
                juce::Thread::sleep(2);
        }
        return true;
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
        if (!pumpUntil([&] { return menuWindows().size() >= count; }))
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

    ASSERT_TRUE(pumpUntil([&] { return editor->getStereoSelection() == 2; }));
    EXPECT_EQ(editor->getModeButton().getButtonText(), "Dual Mono");
    EXPECT_FLOAT_EQ(plain("attackB"), 0.2f);
    EXPECT_TRUE(pumpUntil([&] { return menuWindows().empty(); }));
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

    ASSERT_TRUE(pumpUntil([&] { return processor.uiScale.load() == 150; }));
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

    EXPECT_TRUE(pumpUntil([&] { return juce::Desktop::getInstance().getNumComponents() == 0; }));
    EXPECT_FLOAT_EQ(plain("dispMode"), 0.0f);
    EXPECT_EQ(processor.uiScale.load(), 100);
}
