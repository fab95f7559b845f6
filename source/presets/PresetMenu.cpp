/*
 * Builds the preset popup menu and acts on its answer. buildPresetMenu refreshes the list and
 * refills menuIdToPreset right before showing, so item ids match the list the answer is looked up
 * in. The answer arrives later through a weak reference and is checked against the current state
 * before any command runs.
 */
#include "presets/PresetManager.h"

namespace
{
juce::PopupMenu makeMenu(juce::LookAndFeel* lookAndFeel)
{
    juce::PopupMenu menu;
    // A null lookAndFeel leaves the menu on its default look.
    if (lookAndFeel != nullptr)
        menu.setLookAndFeel(lookAndFeel);
    return menu;
}
} // namespace

juce::PopupMenu PresetManager::buildPresetMenu(juce::LookAndFeel* lookAndFeel)
{
    refreshPresetList();

    auto menu = makeMenu(lookAndFeel);
    for (const auto& section : buildMenuSections())
    {
        auto subMenu = makeMenu(lookAndFeel);
        for (const auto& [itemId, presetIndex] : section.items)
            subMenu.addItem(itemId, presets[static_cast<size_t>(presetIndex)].name, true,
                            presetIndex == currentIndex);
        menu.addSubMenu(section.title, subMenu, true);
    }

    const bool userPresetIsCurrent = isCurrentPresetUser();
    menu.addSeparator();
    menu.addItem(presetMenuSave, "Save", userPresetIsCurrent);
    menu.addItem(presetMenuSaveAs, "Save As...", true);
    menu.addItem(presetMenuRename, "Rename...", userPresetIsCurrent);
    menu.addItem(presetMenuDelete, "Delete", userPresetIsCurrent);
    menu.addSeparator();
    menu.addItem(presetMenuResetToInit, "Reset to Init", true);
    return menu;
}

void PresetManager::showPresetMenu(juce::Component* target, juce::LookAndFeel* lookAndFeel)
{
    buildPresetMenu(lookAndFeel)
        .showMenuAsync(juce::PopupMenu::Options().withTargetComponent(target),
                       [manager = juce::WeakReference<PresetManager>(this)](int result)
                       { handlePresetMenuResult(manager, result); });
}

void PresetManager::handlePresetMenuResult(const juce::WeakReference<PresetManager>& managerReference,
                                           int result)
{
    auto* manager = managerReference.get();
    if (manager == nullptr || result < 1)
        return;

    switch (result)
    {
    case presetMenuSave:
        // With no user preset current, Save falls back to asking for a name as Save As does.
        if (!manager->isCurrentPresetUser())
        {
            if (manager->onSaveAsRequested)
                manager->onSaveAsRequested();
        }
        else if (const auto name = manager->currentName; !manager->savePreset(name) && manager->onSaveFailed)
        {
            // Reached only when savePreset under the current name fails; that call takes the path
            // that writes the current entry's own file.
            manager->onSaveFailed(name);
        }
        break;

    case presetMenuSaveAs:
        if (manager->onSaveAsRequested)
            manager->onSaveAsRequested();
        break;

    case presetMenuRename:
        // Checked again here because the current preset can change between showing the menu and
        // its answer.
        if (manager->isCurrentPresetUser() && manager->onRenameRequested)
            manager->onRenameRequested();
        break;

    case presetMenuDelete:
        if (manager->isCurrentPresetUser() && manager->onDeleteRequested)
            manager->onDeleteRequested();
        break;

    case presetMenuResetToInit:
        manager->resetParametersToDefaults();
        manager->currentName = "Init";
        // Found by name, as after a refresh; -1 when no entry is named "Init", leaving nothing
        // ticked.
        manager->currentIndex = manager->findIndexByName(manager->currentName);
        manager->publishCurrentPreset();
        break;

    default:
        // Ids missing from the map are ignored.
        if (const auto mapped = manager->menuIdToPreset.find(result); mapped != manager->menuIdToPreset.end())
            manager->loadPreset(mapped->second);
        break;
    }
}
