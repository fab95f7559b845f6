/*
 * Maps the two parameters "stereoMode" and "sumSc" to and from one selection index used by the
 * mode button and the stereo menu. getStereoSelection reads their raw values. setStereoSelection
 * writes both parameters back, copying channel A onto B when switching between joined and split
 * channels. buildStereoMenu and stereoSelectionForMenuResult translate between selections and menu
 * item ids, which are offset by one.
 */
#include "editor/StereoSelection.h"

#include "editor/ChannelGang.h"
#include "processor/VelloxProcessor.h"

namespace
{
bool isValidSelection(StereoSelection selection)
{
    // Rejects -1, which is the value for a dismissed menu, and anything of count or above.
    return selection >= 0 && selection < StereoSelections::count;
}

// A complete gesture, sent even when the value stays, so the host records the choice.
void writeAsGesture(juce::RangedAudioParameter* parameter, float plainValue)
{
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    // setValueNotifyingHost takes a normalised value, so the plain value is converted first.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(plainValue));
    parameter->endChangeGesture();
}
} // namespace

const char* stereoSelectionName(StereoSelection selection)
{
    switch (selection)
    {
    case StereoSelections::summedSidechain:
        return "Summed S/C";
    case StereoSelections::dualMono:
        return "Dual Mono";
    case StereoSelections::midSide:
        return "Mid-Side";
    default:
        return "Stereo";
    }
}

bool isLinkedSelection(StereoSelection selection)
{
    // Any value other than Dual Mono or Mid-Side counts as linked, including unknown ones such as
    // -1.
    return selection != StereoSelections::dualMono && selection != StereoSelections::midSide;
}

StereoSelection getStereoSelection(const VelloxProcessor& processor)
{
    const auto& apvts = processor.apvts;
    // Adding 0.5 rounds the float to the nearest mode: 0.4 gives 0 and 1.0 gives 1.
    const auto mode = static_cast<int>(apvts.getRawParameterValue("stereoMode")->load() + 0.5f);
    // In mode 0 the sidechain flag alone decides between Stereo and Summed S/C.
    if (mode <= 0)
        return apvts.getRawParameterValue("sumSc")->load() > 0.5f ? StereoSelections::summedSidechain
                                                                  : StereoSelections::stereo;
    // Modes above 2 are clamped to 2, so they read as Mid-Side.
    return juce::jmin(mode, 2) == 1 ? StereoSelections::dualMono : StereoSelections::midSide;
}

bool setStereoSelection(VelloxProcessor& processor, ChannelGang& gang, StereoSelection selection)
{
    // If the selection is unchanged, no gesture is sent and channel B is not copied.
    if (!isValidSelection(selection) || selection == getStereoSelection(processor))
        return false;

    // Stereo and Summed S/C both map to mode 0 and differ only in "sumSc".
    const int newMode = selection == StereoSelections::dualMono  ? 1
                        : selection == StereoSelections::midSide ? 2
                                                                 : 0;

    // Channel B starts from channel A's settings whenever the channels are joined or split.
    if ((processor.getStereoMode() == 0) != (newMode == 0))
        gang.copyChannelAToB();

    auto& apvts = processor.apvts;
    // Worked example: Summed S/C writes sumSc 1 then mode 0, and Mid-Side writes sumSc 0 then mode
    // 2.
    writeAsGesture(apvts.getParameter("sumSc"), selection == StereoSelections::summedSidechain ? 1.0f : 0.0f);
    writeAsGesture(apvts.getParameter("stereoMode"), static_cast<float>(newMode));
    return true;
}

juce::PopupMenu buildStereoMenu(StereoSelection current, juce::LookAndFeel& lookAndFeel)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&lookAndFeel);
    // Item ids start at 1 because a PopupMenu result of 0 means the menu was dismissed.
    for (int selection = 0; selection < StereoSelections::count; ++selection)
        menu.addItem(selection + 1, stereoSelectionName(selection), true, selection == current);
    return menu;
}

StereoSelection stereoSelectionForMenuResult(int itemId)
{
    const auto selection = itemId - 1;
    // An id of 0 becomes -1, which setStereoSelection then rejects.
    return isValidSelection(selection) ? selection : -1;
}
