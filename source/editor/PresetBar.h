#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetDialogs;
class PresetManager;

// The header's preset bar: "<", the current preset's name (opening the preset menu) and ">". It connects
// the preset manager's callbacks to itself and to the preset dialogs, and disconnects them when destroyed.
class PresetBar : public juce::Component
{
public:
    PresetBar(PresetManager& manager, PresetDialogs& dialogs, juce::LookAndFeel* menuLookAndFeel);
    ~PresetBar() override;

    // The bar's place in the editor's logical coordinates: right-aligned on the header line.
    static juce::Rectangle<int> getBoundsInEditor(int editorLogicalWidth);

    void resized() override;

    void openPresetMenu();
    void selectPreviousPreset();
    void selectNextPreset();
    void updatePresetButtonText(const juce::String& presetName);

    juce::TextButton prevPresetButton{"<"};
    juce::TextButton presetButton;
    juce::TextButton nextPresetButton{">"};

private:
    PresetManager& manager;
    juce::LookAndFeel* menuLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetBar)
};
