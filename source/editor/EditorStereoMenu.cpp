#include "editor/VelloxEditor.h"

#include "processor/VelloxProcessor.h"

const char* stereoSelectionName(int selection)
{
    switch (selection)
    {
    case 1:
        return "Summed S/C";
    case 2:
        return "Dual Mono";
    case 3:
        return "Mid-Side";
    default:
        return "Stereo";
    }
}

int VelloxEditor::getStereoSelection() const
{
    auto& apvts = processor.apvts;
    const auto* stereoMode = apvts.getRawParameterValue("stereoMode");
    const int m = stereoMode != nullptr ? static_cast<int>(stereoMode->load() + 0.5f) : 0;
    if (m <= 0)
    {
        const auto* sumSc = apvts.getRawParameterValue("sumSc");
        return sumSc != nullptr && sumSc->load() > 0.5f ? 1 : 0;
    }
    return juce::jmin(m, 2) == 1 ? 2 : 3;
}

// The stereo and options menus are not wired yet: their buttons do nothing.
void VelloxEditor::setStereoSelection(int) {}
void VelloxEditor::showStereoMenu() {}
void VelloxEditor::stereoMenuItemChosen(int) {}
void VelloxEditor::showOptionsMenu() {}
void VelloxEditor::optionsMenuItemChosen(int) {}
