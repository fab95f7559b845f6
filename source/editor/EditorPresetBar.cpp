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

void VelloxEditor::openPresetMenu()
{
    if (presetManager != nullptr)
        presetManager->showPresetMenu(&presetButton, &lookAndFeel);
}

void VelloxEditor::showSavePresetDialog()
{
    if (presetDialogs != nullptr)
        presetDialogs->showSavePresetDialog();
}

void VelloxEditor::showRenamePresetDialog()
{
    if (presetDialogs != nullptr)
        presetDialogs->showRenamePresetDialog();
}

void VelloxEditor::showDeletePresetDialog()
{
    if (presetDialogs != nullptr)
        presetDialogs->showDeletePresetDialog();
}
