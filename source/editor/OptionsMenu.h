#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VelloxProcessor;

// Item ids of the options menu; a chosen id identifies the item.
struct OptionsMenuIds
{
    static constexpr int productVersion = 1; // disabled
    static constexpr int latency = 3;        // disabled
    static constexpr int scInternal = 20, scExternal = 21;
    static constexpr int osRealtimeFirst = 100, osRealtimeLast = 103;
    static constexpr int osOfflineSameAsRealtime = 200, osOfflineLast = 204;
    static constexpr int uiScaleFirst = 400, uiScaleLast = 500; // id - 300 is the percentage
    static constexpr int displayFirst = 600, displayLast = 602;
    static constexpr int lookFirst = 720, lookLast = 725;
    static constexpr int detectorOsOff = 740, detectorOsOn = 741;
};

// Builds the options menu from the processor's current parameters and settings: the product and version,
// the sub-menus "Display", "UI scale", "SC input", "Look (detection)", "Oversampling (Realtime)",
// "Oversampling (Offline)" and "Detector OS", and the reported latency. Every menu uses the given
// look-and-feel.
juce::PopupMenu buildOptionsMenu(const VelloxProcessor& processor, juce::LookAndFeel& lookAndFeel);

// What the panel must do after a choice has been applied.
enum class OptionsMenuFollowUp
{
    none,
    applyUiScale
};

// Applies an options-menu result to the processor, on the message thread: parameters through
// setValueNotifyingHost without a gesture, settings by atomic exchange, the latency recomputed after an
// oversampling change. Dismissed menus and unknown ids change nothing.
OptionsMenuFollowUp applyOptionsMenuChoice(VelloxProcessor& processor, int itemId);
