#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PresetManager;

// The editor's modal "Save Preset", "Rename Preset" and "Delete Preset" dialogs. At most one is open; it
// is kept in presetDialog until its answer has been handled. A save or rename that cannot be done keeps
// the dialog open and says why. Answers arriving after the editor closed do nothing.
class PresetDialogs
{
public:
    // The dialogs are centred over placeOver (the editor when null) and take its display scale, so that a
    // panel drawn through a scaling transform gets dialogs of the same size.
    PresetDialogs(juce::Component& editor, PresetManager& manager, juce::LookAndFeel* lookAndFeel,
                  juce::Component* placeOver = nullptr);
    // Deletes an open dialog without acting on it.
    ~PresetDialogs();

    void showSavePresetDialog();
    // The save dialog, offering name again with the reason it could not be saved.
    void showSaveFailedDialog(const juce::String& name);
    void showRenamePresetDialog();
    void showDeletePresetDialog();

    void closePresetDialog();

    // The open dialog, or null.
    juce::AlertWindow* getPresetDialog() const noexcept { return presetDialog.get(); }

private:
    class DialogFinished;
    using ResultHandler = void (PresetDialogs::*)(int);

    void openPresetDialog(const juce::String& title, const juce::String& message,
                          juce::MessageBoxIconType icon);
    void addNameField(const juce::String& initialName);
    void addButtons(const juce::String& confirmText);
    void enterModalState(ResultHandler handler);
    // Leaves the dialog open with the reason in place of its message, waiting for another answer.
    void keepOpenWithMessage(const juce::String& message, ResultHandler handler);

    void savePresetDialogFinished(int result);
    void renamePresetDialogFinished(int result);
    void deletePresetDialogFinished(int result);

    juce::String describeSaveFailure(const juce::String& name) const;
    juce::String enteredName() const;

    juce::Component& editor;
    juce::Component& placeOver;
    PresetManager& manager;
    juce::LookAndFeel* lookAndFeel;
    std::unique_ptr<juce::AlertWindow> presetDialog;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PresetDialogs)
    JUCE_DECLARE_NON_COPYABLE(PresetDialogs)
};
