#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ChannelGang;
class VelloxProcessor;

// The panel's one view of "stereoMode" and "sumSc": 0 "Stereo", 1 "Summed S/C", 2 "Dual Mono",
// 3 "Mid-Side". The stereo menu's item id of a selection is the selection + 1.
using StereoSelection = int;

struct StereoSelections
{
    static constexpr StereoSelection stereo = 0;
    static constexpr StereoSelection summedSidechain = 1;
    static constexpr StereoSelection dualMono = 2;
    static constexpr StereoSelection midSide = 3;
    static constexpr int count = 4;
};

// The selection's name as the mode button and the stereo menu show it; "Stereo" for unknown values.
const char* stereoSelectionName(StereoSelection selection);

// True for the selections in which channel B follows channel A ("Stereo", "Summed S/C").
bool isLinkedSelection(StereoSelection selection);

StereoSelection getStereoSelection(const VelloxProcessor& processor);

// Writes "sumSc" and then "stereoMode" for the selection, each as a complete gesture, and copies channel
// A onto B first when the link between the channels changes. Returns false, having done nothing, when the
// selection is the current one or not a selection at all.
bool setStereoSelection(VelloxProcessor& processor, ChannelGang& gang, StereoSelection selection);

// The stereo menu: one item per selection, the current one ticked, drawn with the given look-and-feel.
juce::PopupMenu buildStereoMenu(StereoSelection current, juce::LookAndFeel& lookAndFeel);

// The selection a stereo-menu result chooses, or -1 for a dismissed menu or an unknown id.
StereoSelection stereoSelectionForMenuResult(int itemId);
