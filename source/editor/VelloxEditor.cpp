/*
 * Builds the front panel. The constructor creates both channel strips, the display and bar meters,
 * the trim knobs, the mode and options buttons, the power section, the preset buttons with their
 * preset manager and dialogs, and finally the A/B gang, and then starts the polling timer. Every
 * visible child is added to contentComponent, not to the editor directly. The preset manager's
 * callbacks lead back to editor methods. The destructor tears things down in an order that keeps
 * open menus, dialogs and gang gestures from outliving what they depend on.
 */
#include "editor/VelloxEditor.h"

#include "editor/BankBindings.h"
#include "editor/ChannelVuStyle.h"
#include "editor/KnobValueTexts.h"
#include "gui/Palette.h"
#include "processor/VelloxProcessor.h"

namespace
{
// Returns null when the id is missing or the parameter is not a choice.
juce::AudioParameterChoice* findChoice(juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    return dynamic_cast<juce::AudioParameterChoice*>(apvts.getParameter(id));
}

// Holds a step size and optional mappings to and from display values; empty functions are passed
// on as they are.
struct KnobDetents
{
    double step;
    std::function<double(float)> toDisplay;
    std::function<float(double)> fromDisplay;
};
} // namespace

VelloxEditor::VelloxEditor(VelloxProcessor& processorToEdit)
    : juce::AudioProcessorEditor(processorToEdit), processor(processorToEdit)
{
    auto& apvts = processor.apvts;

    setLookAndFeel(&lookAndFeel);
    contentComponent.setVisible(true);
    addAndMakeVisible(contentComponent);

    // An empty suffix binds ids such as "input" and "ratio"; the suffix "B" binds "inputB" and
    // "ratioB".
    stripA = createChannelStrip({});
    stripB = createChannelStrip("B");
    stripB.setVisible(false);

    display = std::make_unique<VelloxDisplay>(processor);
    contentComponent.addAndMakeVisible(*display);
    barMeters = std::make_unique<VelloxBarMeters>(processor);
    contentComponent.addAndMakeVisible(*barMeters);

    // A trim knob is null when its parameter is missing, hence the null check in the loop below.
    inputTrimKnob = createTrimKnob("inputTrim", "IN");
    outputTrimKnob = createTrimKnob("outputTrim", "OUT");
    for (auto* trim : {inputTrimKnob.get(), outputTrimKnob.get()})
        if (trim != nullptr)
            trim->setDetents(0.1, {}, {});

    contentComponent.addAndMakeVisible(modeButton);
    modeButton.onClick = [this]
    {
        showStereoMenu();
    };
    modeButton.setButtonText("Stereo");
    contentComponent.addAndMakeVisible(menuButton);
    menuButton.onClick = [this]
    {
        showOptionsMenu();
    };

    loadPanelImages();
    screwImage = getCachedImage("kordel_screw_hex.png");
    createPowerSection();

    // The initial update is sent only after powerToggle is wired, so bypassChanged runs once with
    // the stored value.
    if (auto* bypass = apvts.getParameter("bypass"))
        bypassAttachment = std::make_unique<juce::ParameterAttachment>(*bypass, [this](float value)
                                                                       { bypassChanged(value); });
    powerToggle.onClick = [this]
    {
        togglePower();
    };
    if (bypassAttachment != nullptr)
        bypassAttachment->sendInitialUpdate();

    revisionParameter = findChoice(apvts, "revision");
    applyRevisionLook();
    // This is recorded after applyRevisionLook, as the revision the panel now shows.
    shownRevision = currentRevisionIndex();

    for (auto* button : {&presetButton, &prevPresetButton, &nextPresetButton})
    {
        button->setColour(juce::TextButton::buttonColourId, Palette::headerButton);
        button->setColour(juce::TextButton::buttonOnColourId, Palette::headerButton);
        button->setColour(juce::TextButton::textColourOffId, Palette::text);
        button->setColour(juce::TextButton::textColourOnId, Palette::text);
        contentComponent.addAndMakeVisible(*button);
    }

    presetManager = std::make_unique<PresetManager>(apvts, processor);
    presetManager->onPresetChanged = [this](const juce::String& name)
    {
        updatePresetButtonText(name);
    };
    presetManager->onSaveAsRequested = [this]
    {
        showSavePresetDialog();
    };
    presetManager->onRenameRequested = [this]
    {
        showRenamePresetDialog();
    };
    presetManager->onDeleteRequested = [this]
    {
        showDeletePresetDialog();
    };
    // Dialogs are placed over contentComponent, so they take its UI-scale transform. They need the
    // manager, so they are created after it.
    presetDialogs = std::make_unique<PresetDialogs>(*this, *presetManager, &lookAndFeel, &contentComponent);
    // This callback dereferences presetDialogs, so it is set only once that object exists.
    presetManager->onSaveFailed = [this](const juce::String& name)
    {
        presetDialogs->showSaveFailedDialog(name);
    };
    presetButton.setButtonText(presetManager->currentName);
    prevPresetButton.onClick = [this]
    {
        selectPreviousPreset();
    };
    nextPresetButton.onClick = [this]
    {
        selectNextPreset();
    };
    presetButton.onClick = [this]
    {
        openPresetMenu();
    };

    gang = std::make_unique<ChannelGang>(processor);

    // The layout is forced before B is copied, so the panel matches the current stereo mode.
    updateChannelLayout(true);
    // An editor opening in a linked mode starts with channel B equal to channel A.
    if (!processor.isDualChannelMode())
        gang->copyChannelAToB();

    startTimer(timerIntervalMs);
}

VelloxEditor::~VelloxEditor()
{
    // A pop-up menu of this editor still open would outlive the look-and-feel it draws with.
    if (hasOpenMenu())
        juce::PopupMenu::dismissAllActiveMenus();
    // An open preset dialog goes before the preset manager it would answer to.
    presetDialogs.reset();

    // Removes its listeners and ends every gesture it opened for the host.
    gang.reset();

    // Stopped after the gang is gone, and before the look-and-feel is detached.
    stopTimer();
    // Detached before the lookAndFeel member is destroyed.
    setLookAndFeel(nullptr);
    bypassAttachment.reset();
}

std::unique_ptr<DetentedKnob> VelloxEditor::createChannelKnob(const juce::String& parameterId,
                                                              const juce::String& label,
                                                              const juce::StringArray& endLabels,
                                                              std::function<juce::String(float)> valueToText)
{
    // Returns null for a missing parameter. Callers and the detent loop skip null knobs.
    auto* parameter = processor.apvts.getParameter(parameterId);
    if (parameter == nullptr)
        return nullptr;

    auto knob =
        std::make_unique<DetentedKnob>(*parameter, Palette::knobCap, 270.0f, endLabels, Palette::text);
    knob->label = label;
    knob->labelHeight = 14.0f;
    knob->valueToText = std::move(valueToText);
    knob->labelColour = Palette::text;
    knob->tickRing = true;
    knob->endLabelFontSize = 8.0f;
    knob->filmstripScale = 1.0f;
    loadFilmstrip(knob->filmstrip, "vellox_knob_silver.png", 150);
    contentComponent.addAndMakeVisible(*knob);
    return knob;
}

std::unique_ptr<DetentedKnob> VelloxEditor::createTrimKnob(const juce::String& parameterId,
                                                           const juce::String& label)
{
    auto* parameter = processor.apvts.getParameter(parameterId);
    if (parameter == nullptr)
        return nullptr;

    auto knob =
        std::make_unique<DetentedKnob>(*parameter, Palette::trimKnobCap, 270.0f,
                                       juce::StringArray{"-18", "0", "+18"}, juce::Colour(0x00000000));
    knob->label = label;
    knob->labelHeight = 12.0f;
    knob->valueToText = formatGainDb;
    knob->centreLabelAtTop = true;
    knob->sevenTickRing = true;
    knob->endLabelColour = Palette::text;
    knob->labelColour = Palette::text;
    knob->filmstripScale = 1.15f;
    loadFilmstrip(knob->filmstrip, "ombrel_knob_white.png", 150);
    contentComponent.addAndMakeVisible(*knob);
    return knob;
}

ChannelStrip VelloxEditor::createChannelStrip(const juce::String& suffix)
{
    auto& apvts = processor.apvts;
    ChannelStrip strip;

    // Only knobs built through this lambda get the suffix. The drive knob binds "saturation"
    // directly, so both strips share that parameter.
    const auto knob = [this, &suffix](const char* baseId, const char* label, juce::StringArray endLabels,
                                      std::function<juce::String(float)> text)
    {
        return createChannelKnob(baseId + suffix, label, endLabels, std::move(text));
    };
    strip.inputKnob = knob("input", "INPUT", {"-24", "0", "+24"}, formatGainDb);
    strip.outputKnob = knob("output", "OUTPUT", {"-24", "0", "+24"}, formatGainDb);
    strip.attackKnob = knob("attack", "ATTACK", {"SLOW", "", "FAST"}, formatAttack);
    strip.releaseKnob = knob("release", "RELEASE", {"SLOW", "", "FAST"}, formatRelease);
    strip.mixKnob = knob("mix", "MIX", {"0", "50", "100"}, formatMixPercent);
    strip.scHpfKnob = knob("scHpf", "SC HPF", {"OFF", "", "250"}, formatScHpf);
    strip.grLimitKnob = knob("grLimit", "GR LIMIT", {"OFF", "", "AMP"}, formatGrLimitKnob);
    strip.driveKnob = createChannelKnob("saturation", "DRIVE", {"0", "", "100"}, formatDrivePercent);

    const std::pair<DetentedKnob*, KnobDetents> detents[] = {
        {strip.inputKnob.get(), {0.1, {}, {}}},
        {strip.outputKnob.get(), {0.1, {}, {}}},
        {strip.attackKnob.get(), {0.1, attackToDisplay, {}}},
        {strip.releaseKnob.get(), {1.0, releaseToDisplay, {}}},
        {strip.mixKnob.get(), {1.0, {}, {}}},
        {strip.scHpfKnob.get(), {1.0, {}, {}}},
        {strip.grLimitKnob.get(), {1.0, grLimitToDisplay, GrLimitFromDisplay{20.0, 0.0}}},
        {strip.driveKnob.get(), {1.0, drivePercent, driveFromPercent}},
    };
    // Knobs whose parameter was missing are null and keep their default detents.
    for (const auto& [target, detent] : detents)
        if (target != nullptr)
            target->setDetents(detent.step, detent.toDisplay, detent.fromDisplay);

    strip.grLimitLamp = std::make_unique<GrLimitLamp>();
    strip.grLimitLamp->colour = juce::Colour(0xffff8a1e);
    strip.grLimitLamp->targetLevel = 0.0f;
    strip.grLimitLamp->shownLevel = 0.0f;
    loadFilmstrip(strip.grLimitLamp->filmstrip, "vellox_lamp_orange.png", GrLimitLamp::frameCount);
    contentComponent.addAndMakeVisible(*strip.grLimitLamp);

    auto* ratio = findChoice(apvts, "ratio" + suffix);
    // The labels read left to right ALL, 20, 12, 8, 4 and map to choice indices 4 down to 0, so
    // "ALL" selects index 4.
    strip.ratioBank = std::make_unique<VelloxButtonBank>(
        juce::StringArray{"ALL", "20", "12", "8", "4"}, std::vector<int>{4, 3, 2, 1, 0},
        [ratio] { return getRatioValue(ratio); }, [ratio](int index) { setRatioValue(ratio, index); }, -1,
        false);
    strip.ratioBank->setCaption("RATIO");
    contentComponent.addAndMakeVisible(*strip.ratioBank);

    // "revision" takes no suffix, so both strips' banks drive the same parameter, with A to H
    // mapped to indices 0 to 4.
    auto* revision = findChoice(apvts, "revision");
    strip.revisionBank = std::make_unique<VelloxButtonBank>(
        juce::StringArray{"A", "AE", "LN", "F", "H"}, std::vector<int>{0, 1, 2, 3, 4},
        [revision] { return getRevisionValue(revision); },
        [revision](int index) { setRevisionValue(revision, index); }, -1, true);
    strip.revisionBank->setCaption("REVISION");
    contentComponent.addAndMakeVisible(*strip.revisionBank);

    strip.vu = std::make_unique<GlimmoVU>();
    strip.vu->style = makeChannelVuStyle();
    strip.vu->applyStyle();
    strip.vu->repaint();
    strip.vu->skipUnchangedRepaints = true;
    strip.vu->smoothingCoefficient = 0.11f;
    contentComponent.addAndMakeVisible(*strip.vu);

    return strip;
}

void VelloxEditor::loadPanelImages()
{
    // Index 2 has an empty suffix, so that revision loads the plain panel file names.
    static constexpr const char* revisionSuffixes[5] = {"_reva", "_revae", "", "_revf", "_revh"};

    const auto plainNarrow = getCachedImage("vellox_panel_bg_narrow.png");
    const auto plainWide = getCachedImage("vellox_panel_bg_wide.png");
    for (size_t r = 0; r < 5; ++r)
    {
        const juce::String suffix(revisionSuffixes[r]);
        panelNarrow[r] = getCachedImage("vellox_panel_bg_narrow" + suffix + ".png");
        panelWide[r] = getCachedImage("vellox_panel_bg_wide" + suffix + ".png");
        // A missing revision image falls back to the plain panel. If that image is missing too,
        // the entry stays invalid.
        if (!panelNarrow[r].isValid())
            panelNarrow[r] = plainNarrow;
        if (!panelWide[r].isValid())
            panelWide[r] = plainWide;
    }
}

void VelloxEditor::createPowerSection()
{
    // Lamp 0 is red; lamps 1 and 2 are green.
    powerLamps[0] = std::make_unique<PowerLamp>("kordel_lamp_red.png", juce::Colour(0xffe5382c));
    powerLamps[1] = std::make_unique<PowerLamp>("kordel_lamp_green.png", juce::Colour(0xff5ec24f));
    powerLamps[2] = std::make_unique<PowerLamp>("kordel_lamp_green.png", juce::Colour(0xff5ec24f));
    for (auto& lamp : powerLamps)
        contentComponent.addAndMakeVisible(*lamp);
    contentComponent.addAndMakeVisible(powerToggle);
}

bool VelloxEditor::hasOpenMenu() const
{
    // Menu windows take the look-and-feel of the component that opened them.
    auto& desktop = juce::Desktop::getInstance();
    // Any desktop window other than this editor that uses this look-and-feel counts as an open
    // menu.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i);
            window != this && &window->getLookAndFeel() == &lookAndFeel)
            return true;
    return false;
}

const juce::Image& VelloxEditor::getPanelImage(int revision, bool wide) const
{
    // The revision is clamped, so 7 gives index 4 and -1 gives index 0.
    const auto index = static_cast<size_t>(juce::jlimit(0, 4, revision));
    return wide ? panelWide[index] : panelNarrow[index];
}

int VelloxEditor::currentRevisionIndex() const
{
    // Without the parameter, index 4 is used, the "H" entry in the revision bank.
    return revisionParameter != nullptr ? revisionParameter->getIndex() : 4;
}
