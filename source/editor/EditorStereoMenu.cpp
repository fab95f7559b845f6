/*
 * Shows the stereo-mode and options pop-up menus, built by free functions from the processor's
 * state, and applies the chosen items. The menus open asynchronously, and each callback holds a
 * SafePointer, so a result that arrives after the editor is deleted is dropped. A stereo choice
 * relays the layout only when the free setter reports a change; an options choice re-applies the
 * UI scale when its follow-up asks for it.
 */
#include "editor/VelloxEditor.h"

#include "editor/OptionsMenu.h"
#include "processor/VelloxProcessor.h"

StereoSelection VelloxEditor::getStereoSelection() const
{
    return ::getStereoSelection(processor);
}

void VelloxEditor::setStereoSelection(StereoSelection selection)
{
    // Forcing makes updateChannelLayout rebuild even when its cached mode, channel count and sum
    // flag look unchanged.
    if (::setStereoSelection(processor, *gang, selection))
        updateChannelLayout(true);
}

void VelloxEditor::showStereoMenu()
{
    buildStereoMenu(getStereoSelection(), lookAndFeel)
        .showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&modeButton),
                       [editor = juce::Component::SafePointer<VelloxEditor>(this)](int itemId)
                       {
                           if (editor != nullptr)
                               editor->stereoMenuItemChosen(itemId);
                       });
}

void VelloxEditor::stereoMenuItemChosen(int itemId)
{
    const auto selection = stereoSelectionForMenuResult(itemId);
    // A negative selection from the result mapping changes nothing.
    if (selection >= 0)
        setStereoSelection(selection);
}

void VelloxEditor::showOptionsMenu()
{
    buildOptionsMenu(processor, lookAndFeel)
        .showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&menuButton),
                       [editor = juce::Component::SafePointer<VelloxEditor>(this)](int itemId)
                       {
                           if (editor != nullptr)
                               editor->optionsMenuItemChosen(itemId);
                       });
}

void VelloxEditor::optionsMenuItemChosen(int itemId)
{
    if (applyOptionsMenuChoice(processor, itemId) == OptionsMenuFollowUp::applyUiScale)
        applyUiScale();
}
