/*
 * Scales and lays out the editor. The content component is laid out at fixed design coordinates
 * and magnified by one transform, while the editor's own size is the design size times that
 * factor. resized switches the centre column between a narrow layout and a wide one when channel B
 * is shown, and places both strips. It also records each strip's knob area.
 */
#include "editor/VelloxEditor.h"

#include "processor/VelloxProcessor.h"

float VelloxEditor::getScaleFactor() const
{
    // uiScale is a percentage further multiplied by 1.25: 100 gives 1.25 and 80 gives 1.0.
    return static_cast<float>(processor.uiScale.load()) * 1.25f / 100.0f;
}

void VelloxEditor::applyUiScale()
{
    const float scale = getScaleFactor();
    // Children keep their design bounds; only this transform and the window size below change with
    // the scale.
    contentComponent.setTransform(juce::AffineTransform::scale(scale));
    setSize(juce::roundToInt(static_cast<float>(editorWidth) * scale),
            juce::roundToInt(static_cast<float>(panelHeight) * scale));
}

void VelloxEditor::resized()
{
    const bool wide = showChannelB;
    const auto at = [wide](int narrowX, int wideX)
    {
        // Every wide x is the narrow x plus 288, the gap between strip A's origin (12) and strip
        // B's (300): 312 becomes 600, 310 becomes 598.
        return wide ? wideX : narrowX;
    };
    const int w = editorWidth;

    layoutChannelStrip(stripA, 12, 0);
    if (showChannelB)
        layoutChannelStrip(stripB, 300, 1);

    modeButton.setBounds(at(312, 600), 468, 120, 24);
    if (display != nullptr)
        display->setBounds(at(310, 598), 126, 124, 104);
    if (barMeters != nullptr)
        barMeters->setBounds(at(310, 598), 238, 124, 134);
    if (inputTrimKnob != nullptr)
        inputTrimKnob->setBounds(at(308, 596), 376, 62, 84);
    if (outputTrimKnob != nullptr)
        outputTrimKnob->setBounds(at(374, 662), 376, 62, 84);
    for (size_t i = 0; i < powerLamps.size(); ++i)
        if (powerLamps[i] != nullptr)
            powerLamps[i]->setBounds(at(342, 630), 498 + 19 * static_cast<int>(i), 16, 16);
    powerToggle.setBounds(at(359, 647), 510, 26, 30);

    // The header buttons are anchored to the right edge w, so they follow the editor width rather
    // than the strip layout.
    menuButton.setBounds(w - 34, 17, 22, 22);
    prevPresetButton.setBounds(w - 273, 17, 22, 22);
    presetButton.setBounds(w - 247, 17, 170, 22);
    nextPresetButton.setBounds(w - 73, 17, 22, 22);
}

void VelloxEditor::layoutChannelStrip(ChannelStrip& strip, int x0, int stripIndex)
{
    const auto place = [](juce::Component* component, int x, int y, int width, int height)
    {
        if (component != nullptr)
            component->setBounds(x, y, width, height);
    };
    place(strip.vu.get(), x0 + 64, 102, 160, 160);
    place(strip.ratioBank.get(), x0 + 8, 100, 52, 165);
    place(strip.revisionBank.get(), x0 + 228, 100, 52, 165);
    place(strip.inputKnob.get(), x0 + 56, 279, 88, 100);
    place(strip.outputKnob.get(), x0 + 144, 279, 88, 100);
    place(strip.attackKnob.get(), x0 + 12, 364, 88, 100);
    place(strip.mixKnob.get(), x0 + 100, 364, 88, 100);
    place(strip.releaseKnob.get(), x0 + 188, 364, 88, 100);
    place(strip.scHpfKnob.get(), x0 + 12, 449, 88, 100);
    place(strip.driveKnob.get(), x0 + 100, 449, 88, 100);
    place(strip.grLimitKnob.get(), x0 + 188, 449, 88, 100);
    if (strip.grLimitLamp != nullptr && strip.grLimitKnob != nullptr)
    {
        const auto knob = strip.grLimitKnob->getBounds();
        // Placed from the knob's bounds after the knob itself: a grLimit knob at (x0 + 188, 449,
        // 88, 100) puts the 9 × 9 lamp at (x0 + 204, 534).
        strip.grLimitLamp->setBounds(knob.getX() + 16, knob.getBottom() - 15, 9, 9);
    }

    juce::Rectangle<int> area;
    bool first = true;
    for (auto* knob :
         {strip.inputKnob.get(), strip.outputKnob.get(), strip.attackKnob.get(), strip.mixKnob.get(),
          strip.releaseKnob.get(), strip.scHpfKnob.get(), strip.driveKnob.get(), strip.grLimitKnob.get()})
    {
        // Null and empty knobs are skipped. If every knob is skipped, the area stays an empty
        // rectangle.
        if (knob == nullptr || knob->getBounds().isEmpty())
            continue;
        area = first ? knob->getBounds() : area.getUnion(knob->getBounds());
        first = false;
    }
    knobAreas[static_cast<size_t>(stripIndex)] = area;
}
