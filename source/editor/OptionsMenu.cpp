/*
 * Builds the options pop-up menu from the processor's current state and maps a chosen item id back
 * to a change on the processor. Each group of items takes its ids from OptionsMenuIds as an offset
 * into the group's range, so applying a choice is a range test followed by subtracting the group's
 * first id. Every sub-menu gets the same look-and-feel, and the ticked item in each one mirrors
 * the processor's current value.
 */
#include "editor/OptionsMenu.h"

#include "processor/VelloxProcessor.h"

namespace
{
using Ids = OptionsMenuIds;

// Oversampling names in index order; an item's index is the stored mode value.
const juce::StringArray oversamplingNames{"Off", "2x", "4x", "8x"};
// UI scale percentages. Each menu id is the percentage plus 300, so 125 % is item 425.
constexpr int uiScalePercentages[] = {100, 125, 150, 175, 200};

// The index of a choice parameter as the menus tick it: its raw value rounded.
int roundedChoice(const VelloxProcessor& processor, const char* parameterId)
{
    return static_cast<int>(processor.apvts.getRawParameterValue(parameterId)->load() + 0.5f);
}

juce::PopupMenu makeSubMenu(juce::LookAndFeel& lookAndFeel)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&lookAndFeel);
    return menu;
}

// Sets a choice parameter by index; convertTo0to1 turns the index into the normalised value that
// the host is notified of.
void setChoiceWithoutGesture(VelloxProcessor& processor, const char* parameterId, int index)
{
    if (auto* parameter = processor.apvts.getParameter(parameterId))
        parameter->setValueNotifyingHost(parameter->convertTo0to1(static_cast<float>(index)));
}

bool inRange(int id, int first, int last)
{
    return id >= first && id <= last;
}
} // namespace

juce::PopupMenu buildOptionsMenu(const VelloxProcessor& processor, juce::LookAndFeel& lookAndFeel)
{
    auto uiScaleMenu = makeSubMenu(lookAndFeel);
    const auto uiScale = processor.uiScale.load();
    for (const auto percent : uiScalePercentages)
        uiScaleMenu.addItem(percent + 300, juce::String(percent) + "%", true, uiScale == percent);

    auto realtimeMenu = makeSubMenu(lookAndFeel);
    const auto osMode = processor.osMode.load();
    for (int i = 0; i < oversamplingNames.size(); ++i)
        realtimeMenu.addItem(Ids::osRealtimeFirst + i, oversamplingNames[i], true, osMode == i);

    auto offlineMenu = makeSubMenu(lookAndFeel);
    const auto osOffline = processor.osOffline.load();
    // Offline value 0 means "same as realtime", and the explicit rates follow as 1..4, so 4x is id
    // 203 with stored value 3.
    offlineMenu.addItem(Ids::osOfflineSameAsRealtime, "Same as Realtime", true, osOffline == 0);
    for (int i = 0; i < oversamplingNames.size(); ++i)
        offlineMenu.addItem(Ids::osOfflineSameAsRealtime + 1 + i, oversamplingNames[i], true,
                            osOffline == i + 1);

    auto displayMenu = makeSubMenu(lookAndFeel);
    const auto dispMode = roundedChoice(processor, "dispMode");
    for (int i = 0; i < dispModeChoices.size(); ++i)
        displayMenu.addItem(Ids::displayFirst + i, dispModeChoices[i], true, dispMode == i);

    auto scInputMenu = makeSubMenu(lookAndFeel);
    const auto external = processor.apvts.getRawParameterValue("scSource")->load() > 0.5f;
    scInputMenu.addItem(Ids::scInternal, "Internal", true, !external);
    scInputMenu.addItem(Ids::scExternal, "External (SC bus)", true, external);

    auto lookMenu = makeSubMenu(lookAndFeel);
    const auto lookMode = roundedChoice(processor, "lookMode");
    for (int i = 0; i < lookModeChoices.size(); ++i)
        lookMenu.addItem(Ids::lookFirst + i, lookModeChoices[i], true, lookMode == i);

    auto detectorMenu = makeSubMenu(lookAndFeel);
    const auto detOs = processor.detOs.load();
    detectorMenu.addItem(Ids::detectorOsOff, "Off", true, detOs == 0);
    detectorMenu.addItem(Ids::detectorOsOn, "On", true, detOs == 1);

    auto menu = makeSubMenu(lookAndFeel);
    // The version and latency items are disabled and only show information.
    menu.addItem(Ids::productVersion, juce::String("Vellox ") + JucePlugin_VersionString, false, false);
    menu.addSeparator();
    menu.addSubMenu("Display", displayMenu);
    menu.addSubMenu("UI scale", uiScaleMenu);
    menu.addSeparator();
    menu.addSubMenu("SC input", scInputMenu);
    menu.addSubMenu("Look (detection)", lookMenu);
    menu.addSubMenu("Oversampling (Realtime)", realtimeMenu);
    menu.addSubMenu("Oversampling (Offline)", offlineMenu);
    menu.addSubMenu("Detector OS", detectorMenu);
    menu.addItem(Ids::latency, "Latency: " + juce::String(processor.getLatencySamples()) + " smp", false,
                 false);
    return menu;
}

OptionsMenuFollowUp applyOptionsMenuChoice(VelloxProcessor& processor, int itemId)
{
    if (itemId == Ids::scInternal || itemId == Ids::scExternal)
    {
        // Internal gives index 0 and external gives index 1.
        setChoiceWithoutGesture(processor, "scSource", itemId - Ids::scInternal);
    }
    else if (inRange(itemId, Ids::osRealtimeFirst, Ids::osRealtimeLast))
    {
        processor.osMode.exchange(itemId - Ids::osRealtimeFirst);
        // The latency is recomputed because the oversampling setting has just changed.
        processor.updateLatency();
    }
    else if (inRange(itemId, Ids::osOfflineSameAsRealtime, Ids::osOfflineLast))
    {
        processor.osOffline.exchange(itemId - Ids::osOfflineSameAsRealtime);
        processor.updateLatency();
    }
    else if (itemId == Ids::detectorOsOff || itemId == Ids::detectorOsOn)
    {
        // The detector's oversampling adds no latency of its own.
        processor.detOs.exchange(itemId - Ids::detectorOsOff);
    }
    else if (inRange(itemId, Ids::uiScaleFirst, Ids::uiScaleLast))
    {
        // For example, id 425 stores 125. The clamp keeps the stored scale within 100..200, and
        // the caller re-applies it.
        processor.uiScale.exchange(juce::jlimit(100, 200, itemId - 300));
        return OptionsMenuFollowUp::applyUiScale;
    }
    else if (inRange(itemId, Ids::displayFirst, Ids::displayLast))
    {
        setChoiceWithoutGesture(processor, "dispMode", itemId - Ids::displayFirst);
    }
    else if (inRange(itemId, Ids::lookFirst, Ids::lookLast))
    {
        setChoiceWithoutGesture(processor, "lookMode", itemId - Ids::lookFirst);
    }
    // Any id not matched above, including that of a dismissed menu, ends here.
    return OptionsMenuFollowUp::none;
}
