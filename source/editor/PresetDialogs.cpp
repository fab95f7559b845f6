/*
 * Runs the preset save, rename and delete dialogs, each one an AlertWindow held in presetDialog.
 * Each show method follows the same order: openPresetDialog closes any earlier window and creates
 * a new one, a name field and buttons are added, and enterModalState registers a DialogFinished
 * that carries the member function to run on the answer. The handlers ask the manager to act. When
 * a save or rename fails, they rewrite the message and re-enter modal state on the same window
 * instead of closing it.
 */
#include "editor/PresetDialogs.h"

#include "presets/PresetFileNames.h"
#include "presets/PresetManager.h"

namespace
{
// The confirm button returns 1 and is bound to Return; Cancel returns 0 and is bound to Escape.
// Only 1 counts as a yes.
constexpr int confirmResult = 1;
constexpr int cancelResult = 0;
// The same id is used to add the field, to focus it and to read it back.
const char* const nameFieldId = "name";

juce::String quoted(const juce::String& text)
{
    return "\"" + text + "\"";
}
} // namespace

// Routes a dialog's modal result back to its handler while the editor, these dialogs and that very dialog
// still exist: a dialog replaced or deleted in the meantime must not close its successor.
class PresetDialogs::DialogFinished : public juce::ModalComponentManager::Callback
{
public:
    // The window pointer is taken when this object is built, so it must be created after
    // presetDialog holds the window; enterModalState does this.
    DialogFinished(PresetDialogs& owner, ResultHandler handlerToCall)
        : editor(&owner.editor), dialogs(&owner), dialog(owner.presetDialog.get()), handler(handlerToCall)
    {
    }

    void modalStateFinished(int result) override
    {
        // The handler is dropped if the editor, these dialogs or the window is gone, or if
        // presetDialog now holds a different window.
        if (editor == nullptr || dialogs == nullptr || dialog == nullptr ||
            dialogs->presetDialog.get() != dialog.getComponent())
            return;
        (dialogs.get()->*handler)(result);
    }

private:
    juce::Component::SafePointer<juce::Component> editor;
    juce::WeakReference<PresetDialogs> dialogs;
    juce::Component::SafePointer<juce::AlertWindow> dialog;
    ResultHandler handler;
};

PresetDialogs::PresetDialogs(juce::Component& owningEditor, PresetManager& presetManager,
                             juce::LookAndFeel* dialogLookAndFeel, juce::Component* dialogPlacement)
    : editor(owningEditor), placeOver(dialogPlacement != nullptr ? *dialogPlacement : owningEditor),
      manager(presetManager), lookAndFeel(dialogLookAndFeel)
{
}

PresetDialogs::~PresetDialogs()
{
    // Clearing the master reference nulls every DialogFinished's weak pointer, so any answer that
    // still arrives returns early.
    closePresetDialog();
    masterReference.clear();
}

void PresetDialogs::closePresetDialog()
{
    if (presetDialog == nullptr)
        return;
    // The look-and-feel is detached before the window is deleted.
    presetDialog->setLookAndFeel(nullptr);
    presetDialog.reset();
}

void PresetDialogs::openPresetDialog(const juce::String& title, const juce::String& message,
                                     juce::MessageBoxIconType icon)
{
    // Keeps at most one dialog alive; opening a new one discards the old window unanswered.
    closePresetDialog();
    presetDialog = std::make_unique<juce::AlertWindow>(title, message, icon, &placeOver);
    presetDialog->setLookAndFeel(lookAndFeel);
}

void PresetDialogs::addNameField(const juce::String& initialName)
{
    // The final false makes it a plain, non-password field.
    presetDialog->addTextEditor(nameFieldId, initialName, "Name:", false);
}

void PresetDialogs::addButtons(const juce::String& confirmText)
{
    presetDialog->addButton(confirmText, confirmResult, juce::KeyPress(juce::KeyPress::returnKey));
    presetDialog->addButton("Cancel", cancelResult, juce::KeyPress(juce::KeyPress::escapeKey));
}

void PresetDialogs::enterModalState(ResultHandler handler)
{
    // The last argument false leaves the window undeleted on dismissal, because presetDialog keeps
    // owning it. The name field is focused afterwards; the delete dialog has none, so the lookup
    // returns null.
    presetDialog->enterModalState(true, new DialogFinished(*this, handler), false);
    if (auto* field = presetDialog->getTextEditor(nameFieldId))
        field->grabKeyboardFocus();
}

void PresetDialogs::keepOpenWithMessage(const juce::String& message, ResultHandler handler)
{
    // The message is changed on the window that is already open, keeping what the user typed.
    presetDialog->setMessage(message);
    enterModalState(handler);
}

juce::String PresetDialogs::enteredName() const
{
    return presetDialog->getTextEditorContents(nameFieldId);
}

void PresetDialogs::showSavePresetDialog()
{
    openPresetDialog("Save Preset", "Enter a name:", juce::MessageBoxIconType::NoIcon);
    // The field is prefilled with the current preset name.
    addNameField(manager.currentName);
    addButtons("Save");
    enterModalState(&PresetDialogs::savePresetDialogFinished);
}

void PresetDialogs::showSaveFailedDialog(const juce::String& name)
{
    openPresetDialog("Save Preset", describeSaveFailure(name), juce::MessageBoxIconType::NoIcon);
    addNameField(name);
    addButtons("Save");
    enterModalState(&PresetDialogs::savePresetDialogFinished);
}

void PresetDialogs::showRenamePresetDialog()
{
    openPresetDialog("Rename Preset", "New name:", juce::MessageBoxIconType::NoIcon);
    addNameField(manager.currentName);
    addButtons("Rename");
    enterModalState(&PresetDialogs::renamePresetDialogFinished);
}

void PresetDialogs::showDeletePresetDialog()
{
    openPresetDialog("Delete Preset", "Delete " + quoted(manager.currentName) + "?",
                     juce::MessageBoxIconType::WarningIcon);
    addButtons("Delete");
    enterModalState(&PresetDialogs::deletePresetDialogFinished);
}

juce::String PresetDialogs::describeSaveFailure(const juce::String& name) const
{
    // The checks run in order: no folder, then a name that maps to no file, then any other
    // failure. The name is trimmed for display only.
    if (manager.getUserPresetFolder() == juce::File())
        return "There is no folder to keep presets in, so nothing can be saved.";
    if (manager.getPresetFile(name) == juce::File())
        return quoted(name.trim()) + " cannot be used as a preset name. Enter another name:";
    return quoted(name.trim()) + " could not be saved. Enter another name:";
}

void PresetDialogs::savePresetDialogFinished(int result)
{
    // presetDialog can be null if the dialog was closed before the answer was handled.
    if (result == confirmResult && presetDialog != nullptr)
    {
        const auto name = enteredName();
        if (!manager.savePreset(name))
        {
            // A failed save re-enters modal state with the same handler, so the user can try again
            // until they save or cancel.
            keepOpenWithMessage(describeSaveFailure(name), &PresetDialogs::savePresetDialogFinished);
            return;
        }
    }
    closePresetDialog();
}

void PresetDialogs::renamePresetDialogFinished(int result)
{
    if (result == confirmResult && presetDialog != nullptr)
    {
        const auto name = enteredName();
        const auto currentFile = getPresetFileInFolder(manager.getUserPresetFolder(), manager.currentName);
        const auto target = manager.getPresetFile(name);
        // The same name, also in other letter case, is no rename: the dialog just closes.
        const bool sameFile = target.getFullPathName().equalsIgnoreCase(currentFile.getFullPathName());

        // An error is shown only when the rename failed, the current preset is a user preset and
        // the target is a different file. Every other failure closes silently.
        if (!manager.renameCurrentPreset(name) && manager.isCurrentPresetUser() && !sameFile)
        {
            const auto reason =
                target == juce::File()
                    ? quoted(name.trim()) + " cannot be used as a preset name."
                    : "Could not rename " + quoted(manager.currentName) + " to " + quoted(name.trim()) + ".";
            keepOpenWithMessage(reason + " Enter another name:", &PresetDialogs::renamePresetDialogFinished);
            return;
        }
    }
    closePresetDialog();
}

void PresetDialogs::deletePresetDialogFinished(int result)
{
    // Any answer other than confirm closes the window without deleting anything.
    if (result == confirmResult)
        manager.deleteCurrentPreset();
    closePresetDialog();
}
