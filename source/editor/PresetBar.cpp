/*
 * Builds a three-button preset strip whose "<" and ">" buttons step through presets and whose
 * middle button shows the current name and opens the preset menu. The constructor connects the
 * manager's callbacks: name changes update the middle button, and the save, rename, delete and
 * save-failed requests open the matching dialog. The destructor clears each of those callbacks, so
 * the manager never calls into a destroyed bar. getBoundsInEditor places the bar in the editor,
 * and resized lays the buttons out inside it.
 */
#include "editor/PresetBar.h"

#include "editor/PresetDialogs.h"
#include "presets/PresetManager.h"

namespace
{
const juce::Colour buttonColour{0xff101114};
const juce::Colour buttonTextColour{0xffe2e4e8};

// Offsets from the editor's right edge and sizes, in logical units.
constexpr int barRightInset = 273;
// Worked example: barWidth is 200 + 22 = 222. In a 456-wide editor the bar spans x 183 to 405,
// which leaves 51 units to the right edge.
constexpr int barY = 17;
constexpr int barHeight = 22;
constexpr int stepButtonWidth = 22;
constexpr int nameButtonX = 26;
constexpr int nameButtonWidth = 170;
constexpr int nextButtonX = 200;
constexpr int barWidth = nextButtonX + stepButtonWidth;

void styleButton(juce::TextButton& button)
{
    button.setColour(juce::TextButton::buttonColourId, buttonColour);
    button.setColour(juce::TextButton::buttonOnColourId, buttonColour);
    button.setColour(juce::TextButton::textColourOffId, buttonTextColour);
    button.setColour(juce::TextButton::textColourOnId, buttonTextColour);
}
} // namespace

PresetBar::PresetBar(PresetManager& presetManager, PresetDialogs& dialogs,
                     juce::LookAndFeel* lookAndFeelForMenus)
    : manager(presetManager), menuLookAndFeel(lookAndFeelForMenus)
{
    // The colours are set before the buttons become visible, so the first paint already uses them.
    for (auto* button : {&prevPresetButton, &presetButton, &nextPresetButton})
    {
        styleButton(*button);
        addAndMakeVisible(*button);
    }

    presetButton.onClick = [this]
    {
        openPresetMenu();
    };
    prevPresetButton.onClick = [this]
    {
        selectPreviousPreset();
    };
    nextPresetButton.onClick = [this]
    {
        selectNextPreset();
    };

    manager.onPresetChanged = [this](const juce::String& name)
    {
        updatePresetButtonText(name);
    };
    // The dialogs object is captured by reference, so it must outlive this bar, whose destructor
    // removes the capture.
    manager.onSaveAsRequested = [&dialogs]
    {
        dialogs.showSavePresetDialog();
    };
    manager.onRenameRequested = [&dialogs]
    {
        dialogs.showRenamePresetDialog();
    };
    manager.onDeleteRequested = [&dialogs]
    {
        dialogs.showDeletePresetDialog();
    };
    manager.onSaveFailed = [&dialogs](const juce::String& name)
    {
        dialogs.showSaveFailedDialog(name);
    };

    // Shows the name the manager already holds, so the button has text before the first
    // onPresetChanged call.
    updatePresetButtonText(manager.currentName);
}

PresetBar::~PresetBar()
{
    // Every callback captured this bar or its dialogs. Clearing them stops the manager from
    // calling into freed objects.
    manager.onPresetChanged = nullptr;
    manager.onSaveAsRequested = nullptr;
    manager.onRenameRequested = nullptr;
    manager.onDeleteRequested = nullptr;
    manager.onSaveFailed = nullptr;
}

juce::Rectangle<int> PresetBar::getBoundsInEditor(int editorLogicalWidth)
{
    return {editorLogicalWidth - barRightInset, barY, barWidth, barHeight};
}

void PresetBar::resized()
{
    prevPresetButton.setBounds(0, 0, stepButtonWidth, barHeight);
    // The buttons sit at 0 to 22, 26 to 196 and 200 to 222, with a 4-unit gap on each side of the
    // name button.
    presetButton.setBounds(nameButtonX, 0, nameButtonWidth, barHeight);
    nextPresetButton.setBounds(nextButtonX, 0, stepButtonWidth, barHeight);
}

void PresetBar::openPresetMenu()
{
    manager.showPresetMenu(&presetButton, menuLookAndFeel);
}

void PresetBar::selectPreviousPreset()
{
    manager.loadPreviousPreset();
}

void PresetBar::selectNextPreset()
{
    manager.loadNextPreset();
}

void PresetBar::updatePresetButtonText(const juce::String& presetName)
{
    // An empty name would leave a blank button, so a placeholder is shown instead.
    presetButton.setButtonText(presetName.isEmpty() ? juce::String("(no preset)") : presetName);
}
