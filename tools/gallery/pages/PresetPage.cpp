// The preset bar's pop-up menu (with the "Vocal" sub-menu open) and the save, rename and delete dialogs,
// shown for real over the front panel at 100 % and 200 % UI scale. Menus and dialogs are windows of
// their own, so these pages need a display with a window manager (a virtual X server with one will do);
// the user preset folder is a temporary one.
#include "DesktopCheck.h"
#include "GalleryRegistry.h"

#include "editor/VelloxEditor.h"
#include "processor/VelloxProcessor.h"
#include "support/MessagePump.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace
{
// Lets the window manager place what just opened, so that the picture shows each window where it stands.
// A dwell for the picture's sake; nothing is checked after it.
void pumpFor(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    waitUntil([end] { return std::chrono::steady_clock::now() >= end; });
}

// Points the user's application-data folder at a fresh temporary folder while the page renders.
class TemporaryPresetFolder
{
public:
    TemporaryPresetFolder()
        : saved(readEnvironment()), root(juce::File::getSpecialLocation(juce::File::tempDirectory)
                                             .getNonexistentChildFile("vellox-gallery-presets", {}, false))
    {
        root.createDirectory();
        ::setenv("XDG_CONFIG_HOME", root.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryPresetFolder()
    {
        if (saved)
            ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        root.deleteRecursively();
    }

private:
    static std::optional<std::string> readEnvironment()
    {
        if (const char* value = std::getenv("XDG_CONFIG_HOME"))
            return std::string(value);
        return std::nullopt;
    }

    const std::optional<std::string> saved;
    const juce::File root;
};

std::vector<juce::Component*> windowsOtherThan(const juce::Component& editor)
{
    std::vector<juce::Component*> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i); window != &editor && window->isShowing())
            windows.push_back(window);
    return windows;
}

// The editor with every other window on screen drawn over it where it stands, cropped to all of them.
juce::Image composeScreen(juce::Component& editor)
{
    struct Layer
    {
        juce::Image image;
        juce::Rectangle<int> bounds;
    };
    std::vector<Layer> layers;
    auto addLayer = [&layers](juce::Component& window)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return;
        const auto scale = window.getDesktopScaleFactor();
        layers.push_back(
            {window.createComponentSnapshot(window.getLocalBounds(), true, scale), peer->getBounds()});
    };

    addLayer(editor);
    for (auto* window : windowsOtherThan(editor))
        addLayer(*window);
    if (layers.empty())
        return {};

    auto area = layers.front().bounds;
    for (const auto& layer : layers)
        area = area.getUnion(layer.bounds);

    juce::Image screen(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g(screen);
    g.fillAll(juce::Colour(0xff202226));
    for (const auto& layer : layers)
        g.drawImage(layer.image, (layer.bounds - area.getPosition()).toFloat());
    return screen;
}

enum class Shown
{
    menu,
    saveDialog,
    renameDialog,
    deleteDialog
};

juce::Image render(Shown shown, int uiScalePercent)
{
    // Without a window manager JUCE's first window would end the process on an X error.
    if (const auto problem = vellox::desktop::windowManagerProblem(); !problem.empty())
    {
        std::cerr << "preset pages need a display with a window manager: " << problem << "\n";
        return {};
    }

    TemporaryPresetFolder folder;
    VelloxProcessor processor;
    processor.uiScale = uiScalePercent;
    auto editor = std::make_unique<VelloxEditor>(processor);
    auto& manager = *editor->getPresetManager();
    editor->addToDesktop(juce::ComponentPeer::windowHasDropShadow);
    editor->setTopLeftPosition(40, 40);
    editor->setVisible(true);
    editor->toFront(true);
    // A menu closes itself when the window it belongs to is moved or loses the focus, as the window
    // manager's placing of a new window does: wait until that is over and the editor has the focus.
    if (!waitUntil([&] { return editor->hasKeyboardFocus(true) && juce::Process::isForegroundProcess(); }))
        std::cerr << "the window manager never gave the editor window the focus\n";
    pumpFor(200);

    if (shown == Shown::menu)
    {
        manager.loadPreset(1);
        manager.savePreset("My Vocal Chain");
        manager.loadPreset(1);
        editor->getPresetButton().triggerClick();
        if (!waitUntil([&] { return !windowsOtherThan(*editor).empty(); }))
            std::cerr << "the preset menu did not open\n";
        // Keys open the first sub-menu as the mouse would: highlight "Vocal", then step into it.
        if (auto windows = windowsOtherThan(*editor); !windows.empty())
        {
            windows.front()->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
            windows.front()->keyPressed(juce::KeyPress(juce::KeyPress::rightKey));
        }
        // Taken at once: with the pointer elsewhere, the menus may close again on their next timer tick.
        if (!waitUntil([&] { return windowsOtherThan(*editor).size() >= 2; }))
            std::cerr << "the preset sub-menu did not open\n";
    }
    else
    {
        manager.savePreset("My Vocal Chain");
        if (shown == Shown::saveDialog)
            editor->showSavePresetDialog();
        else if (shown == Shown::renameDialog)
            editor->showRenamePresetDialog();
        else
            editor->showDeletePresetDialog();
        if (!waitUntil([&] { return !windowsOtherThan(*editor).empty(); }))
            std::cerr << "the preset dialog did not open\n";
        pumpFor(200);
    }

    auto image = composeScreen(*editor);
    juce::PopupMenu::dismissAllActiveMenus();
    editor.reset();
    pumpFor(50);
    return image;
}

GalleryPageRegistration menu100{"preset_menu_100", []
                                {
                                    return render(Shown::menu, 100);
                                }};
GalleryPageRegistration menu200{"preset_menu_200", []
                                {
                                    return render(Shown::menu, 200);
                                }};
GalleryPageRegistration save100{"preset_save_100", []
                                {
                                    return render(Shown::saveDialog, 100);
                                }};
GalleryPageRegistration save200{"preset_save_200", []
                                {
                                    return render(Shown::saveDialog, 200);
                                }};
GalleryPageRegistration rename100{"preset_rename_100", []
                                  {
                                      return render(Shown::renameDialog, 100);
                                  }};
GalleryPageRegistration rename200{"preset_rename_200", []
                                  {
                                      return render(Shown::renameDialog, 200);
                                  }};
GalleryPageRegistration delete100{"preset_delete_100", []
                                  {
                                      return render(Shown::deleteDialog, 100);
                                  }};
GalleryPageRegistration delete200{"preset_delete_200", []
                                  {
                                      return render(Shown::deleteDialog, 200);
                                  }};
} // namespace
