#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

class VelloxProcessor;

// One entry of the preset list: a factory preset or a user preset file.
struct PresetEntry
{
    juce::String name;     // listed name; for a user preset its file name without extension
    juce::String category; // factory category, or "User"
    juce::String content;  // a user preset file's text as read at the last refresh; empty for factory
    bool isUser = false;
    int factoryIndex = -1; // row of the factory table; -1 for user presets
};

// Item ids of the preset menu's commands; preset items count up from 1.
enum PresetMenuCommand
{
    presetMenuSave = 9001,
    presetMenuSaveAs = 9002,
    presetMenuRename = 9003,
    presetMenuDelete = 9004,
    presetMenuResetToInit = 9005
};

// One sub-menu of the preset menu: a factory category or "User", with (menu item id, list index) items.
struct PresetMenuSection
{
    juce::String title;
    std::vector<std::pair<int, int>> items;
};

// Keeps the flat preset list (factory presets in table order, then the user's preset files), applies
// presets to the processor, saves, renames and deletes user preset files, and keeps the current preset's
// name in the plug-in state. One per open editor; message thread only. Refusals are written to
// juce::Logger as one line each.
class PresetManager
{
public:
    PresetManager(juce::AudioProcessorValueTreeState& apvts, VelloxProcessor& processor);
    ~PresetManager();

    void refreshPresetList();
    void loadPreset(int index);
    // With no current entry, previous goes to the last entry and next to the first; both wrap around.
    void loadPreviousPreset();
    void loadNextPreset();

    // Saves the current parameters as a user preset and makes it current. Saving under the current user
    // entry's own name writes that entry's file. Returns false (and keeps the current preset) when the
    // name cannot be stored or the file cannot be written.
    bool savePreset(const juce::String& name);
    // Renames the current user preset's file, replacing another preset of the new name. False when
    // nothing was renamed; everything then stays as it was.
    bool renameCurrentPreset(const juce::String& newName);
    void deleteCurrentPreset();

    bool isCurrentPresetUser() const;
    void resetParametersToDefaults();
    void publishCurrentPreset();
    void selectPresetFile(const juce::File& file);

    // The file under which a preset name is stored; empty when the name cannot be stored or there is no
    // user preset folder.
    juce::File getPresetFile(const juce::String& name) const;
    // "TAVIK Audio"/<product>/"Presets" in the user's application-data folder; empty when there is none.
    juce::File getUserPresetFolder() const;

    // The preset menu's sub-menus in order (factory categories as they first appear, then "User" when
    // there are user presets), with item ids counted from 1; refills menuIdToPreset.
    std::vector<PresetMenuSection> buildMenuSections();

    // The preset menu: refreshes the list, then builds the category sub-menus, "User" and the commands,
    // each menu given lookAndFeel when it is not null.
    juce::PopupMenu buildPresetMenu(juce::LookAndFeel* lookAndFeel);
    // Builds the preset menu and shows it asynchronously at target; the answer goes to
    // handlePresetMenuResult and is dropped when this manager no longer exists by then.
    void showPresetMenu(juce::Component* target, juce::LookAndFeel* lookAndFeel);
    // Acts on a preset-menu answer: 0 (dismissed) does nothing, 9001-9005 run the commands, other ids
    // load the preset mapped in menuIdToPreset.
    static void handlePresetMenuResult(const juce::WeakReference<PresetManager>& manager, int result);

    std::function<void(const juce::String&)> onPresetChanged;
    std::function<void()> onSaveAsRequested;
    std::function<void()> onRenameRequested;
    std::function<void()> onDeleteRequested;
    // Told the name when the menu's "Save" could not write the current user preset.
    std::function<void(const juce::String&)> onSaveFailed;

    juce::AudioProcessorValueTreeState& apvts;
    VelloxProcessor& processor;

    std::vector<PresetEntry> presets;
    std::map<int, int> menuIdToPreset;
    int currentIndex = 0;
    juce::String currentName{"Init"};

private:
    juce::String getProductName() const;
    int findIndexByName(const juce::String& name) const;
    void applyFactoryPreset(int factoryIndex);
    void applyUserPreset(const PresetEntry& entry);
    juce::File getCurrentUserPresetFile() const;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PresetManager)
    JUCE_DECLARE_NON_COPYABLE(PresetManager)
};
