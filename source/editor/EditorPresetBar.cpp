/*
 * Forwards the preset bar's previous and next actions to the preset manager when one is present,
 * otherwise doing nothing, and labels the preset button with the preset name, or "(no preset)"
 * when that name is empty.
 */
#include "editor/VelloxEditor.h"

void VelloxEditor::updatePresetButtonText(const juce::String& name)
{
    presetButton.setButtonText(name.isEmpty() ? juce::String("(no preset)") : name);
}

void VelloxEditor::selectPreviousPreset()
{
    if (presetManager != nullptr)
        presetManager->loadPreviousPreset();
}

void VelloxEditor::selectNextPreset()
{
    if (presetManager != nullptr)
        presetManager->loadNextPreset();
}

// The preset menu and its dialogs are not wired yet.
void VelloxEditor::openPresetMenu() {}
void VelloxEditor::showSavePresetDialog() {}
void VelloxEditor::showRenamePresetDialog() {}
void VelloxEditor::showDeletePresetDialog() {}
