#pragma once

#include "editor/ChannelGang.h"
#include "editor/ChannelStrip.h"
#include "editor/PresetDialogs.h"
#include "editor/StereoSelection.h"
#include "gui/FilmstripCache.h"
#include "gui/KebabButton.h"
#include "gui/ModeButton.h"
#include "gui/OmbrelLookAndFeel.h"
#include "gui/PowerLamp.h"
#include "gui/PowerToggle.h"
#include "gui/VelloxBarMeters.h"
#include "gui/VelloxDisplay.h"
#include "presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

class VelloxProcessor;

// The front panel. Builds every component in its constructor, lays the panel out in logical units
// (456 or 744 by 584) inside one content component that carries the UI-scale transform, paints the
// panel itself and polls the processor every 33 ms. Message thread only.
class VelloxEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    static constexpr int narrowWidth = 456;
    static constexpr int wideWidth = 744;
    static constexpr int panelHeight = 584;
    static constexpr int headerHeight = 56;
    static constexpr int timerIntervalMs = 33;

    explicit VelloxEditor(VelloxProcessor& processorToEdit);
    ~VelloxEditor() override;

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

    // ---- Layout and scaling ----
    void applyUiScale();
    // The UI scale as a factor on logical units: the setting's percentage x 1.25.
    float getScaleFactor() const;

    // ---- Meter timer, revision and bypass looks ----
    void updateChannelLayout(bool force);
    void updateVuMeter(GlimmoVU& meter, int channel);
    void updateGrLimitLamp(ChannelStrip& strip, int channel);
    void applyRevisionLook();
    void setPowered(bool on);

    // ---- Control bindings ----
    void bypassChanged(float value);
    void togglePower();

    // ---- Stereo selection and options menu ----
    StereoSelection getStereoSelection() const;
    void setStereoSelection(StereoSelection selection);
    void showStereoMenu();
    void stereoMenuItemChosen(int itemId);
    void showOptionsMenu();
    void optionsMenuItemChosen(int itemId);

    // ---- A/B gang (lives as long as the editor) ----
    ChannelGang& getGang() { return *gang; }

    // ---- Preset bar ----
    void openPresetMenu();
    void selectPreviousPreset();
    void selectNextPreset();
    void updatePresetButtonText(const juce::String& name);
    void showSavePresetDialog();
    void showRenamePresetDialog();
    void showDeletePresetDialog();

    // ---- Read access for tests and tools ----
    ChannelStrip& getStrip(int index) { return index == 0 ? stripA : stripB; }
    juce::Component& getContentComponent() { return contentComponent; }
    VelloxDisplay* getDisplay() const { return display.get(); }
    VelloxBarMeters* getBarMeters() const { return barMeters.get(); }
    DetentedKnob* getTrimKnob(int index) const
    {
        return index == 0 ? inputTrimKnob.get() : outputTrimKnob.get();
    }
    ModeButton& getModeButton() { return modeButton; }
    KebabButton& getMenuButton() { return menuButton; }
    juce::TextButton& getPresetButton() { return presetButton; }
    juce::TextButton& getPrevPresetButton() { return prevPresetButton; }
    juce::TextButton& getNextPresetButton() { return nextPresetButton; }
    PowerLamp* getPowerLamp(int index) const { return powerLamps[static_cast<size_t>(index)].get(); }
    PowerToggle& getPowerToggle() { return powerToggle; }
    PresetManager* getPresetManager() const { return presetManager.get(); }
    PresetDialogs* getPresetDialogs() const { return presetDialogs.get(); }
    juce::Rectangle<int> getKnobArea(int index) const { return knobAreas[static_cast<size_t>(index)]; }
    bool isPowered() const { return powered; }
    bool isShowingChannelB() const { return showChannelB; }
    bool isModeButtonVisible() const { return modeButtonVisible; }
    int getEditorWidth() const { return editorWidth; }
    int getShownRevision() const { return shownRevision; }
    // The panel image painted for this revision and width; null when the fallback panel is painted.
    const juce::Image& getPanelImage(int revision, bool wide) const;

    void timerCallback() override;

private:
    ChannelStrip createChannelStrip(const juce::String& suffix);
    std::unique_ptr<DetentedKnob> createChannelKnob(const juce::String& parameterId,
                                                    const juce::String& label,
                                                    const juce::StringArray& endLabels,
                                                    std::function<juce::String(float)> valueToText);
    std::unique_ptr<DetentedKnob> createTrimKnob(const juce::String& parameterId, const juce::String& label);
    void loadPanelImages();
    void createPowerSection();

    void layoutChannelStrip(ChannelStrip& strip, int x0, int stripIndex);
    void drawKnobAreaOutline(juce::Graphics& g, int stripIndex) const;
    void drawVuScrews(juce::Graphics& g, juce::Rectangle<int> meterBounds) const;
    void drawRailTexts(juce::Graphics& g) const;
    bool clipLiesInsideMeterWindow(juce::Graphics& g) const;
    int currentRevisionIndex() const;
    // True while a pop-up menu drawn with this editor's look-and-feel is on screen.
    bool hasOpenMenu() const;

    std::shared_ptr<FilmstripCacheImpl> filmstripCache = getSharedFilmstripCache();
    // Created once the panel stands and destroyed first, so that it ends its gestures before anything else.
    std::unique_ptr<ChannelGang> gang;
    std::array<juce::Rectangle<int>, 2> knobAreas;

    VelloxProcessor& processor;
    OmbrelLookAndFeel lookAndFeel;
    juce::Component contentComponent;
    ChannelStrip stripA, stripB;
    std::unique_ptr<VelloxDisplay> display;
    std::unique_ptr<VelloxBarMeters> barMeters;
    std::unique_ptr<DetentedKnob> inputTrimKnob, outputTrimKnob;
    ModeButton modeButton;
    juce::TextButton presetButton{"Init"};
    juce::TextButton prevPresetButton{"<"};
    juce::TextButton nextPresetButton{">"};
    KebabButton menuButton;
    std::unique_ptr<PresetManager> presetManager;
    // Owns the one open preset dialog; destroyed before presetManager.
    std::unique_ptr<PresetDialogs> presetDialogs;
    std::array<juce::Image, 5> panelNarrow, panelWide;
    juce::Image screwImage;
    std::array<std::unique_ptr<PowerLamp>, 3> powerLamps;
    PowerToggle powerToggle;
    std::unique_ptr<juce::ParameterAttachment> bypassAttachment;
    juce::AudioParameterChoice* revisionParameter = nullptr;
    int shownRevision = -1;
    bool powered = true;
    int editorWidth = narrowWidth;
    bool showChannelB = false;
    bool modeButtonVisible = false;
    int lastStereoMode = -1;
    int lastChannelCount = -1;
    bool lastSummed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VelloxEditor)
};
