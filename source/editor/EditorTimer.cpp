/*
 * Drives the editor from its timer. Each tick re-checks the channel layout and re-applies the
 * revision look when the processor's revision has changed. Then, for channel A and, when shown,
 * channel B, it moves the VU needle toward the processor's gain reduction, steps the GR-limit lamp
 * and refreshes the ratio and revision banks. Meter and lamp state lives on those components,
 * advancing once per tick and repainting only when what they show changes. setPowered pushes the
 * power state to each powered element and repaints the editor so the unpowered shade appears or
 * clears.
 */
#include "editor/MeterBallistics.h"
#include "editor/VelloxEditor.h"
#include "gui/GlimmoVUWindowLayer.h"
#include "gui/Palette.h"
#include "processor/VelloxProcessor.h"

#include <cmath>
#include <functional>

void VelloxEditor::timerCallback()
{
    // The layout goes first so that showChannelB is current before the strips below are updated.
    updateChannelLayout(false);

    const int revision = currentRevisionIndex();
    if (revision != shownRevision)
    {
        shownRevision = revision;
        applyRevisionLook();
        repaint();
        contentComponent.repaint();
    }

    const auto updateStrip = [this](ChannelStrip& strip, int channel)
    {
        if (strip.vu != nullptr)
            updateVuMeter(*strip.vu, channel);
        updateGrLimitLamp(strip, channel);
        if (strip.ratioBank != nullptr)
            strip.ratioBank->refresh();
        if (strip.revisionBank != nullptr)
            strip.revisionBank->refresh();
    };
    updateStrip(stripA, 0);
    if (showChannelB)
        updateStrip(stripB, 1);
}

void VelloxEditor::updateChannelLayout(bool force)
{
    auto& apvts = processor.apvts;
    const int channels = processor.numMeterChannels.load();

    int mode = 0;
    if (auto* stereoMode = apvts.getRawParameterValue("stereoMode"))
        mode = juce::jlimit(0, 2, static_cast<int>(stereoMode->load() + 0.5f));
    bool summed = false;
    // The sidechain sum flag is read only in mode 0; in other modes it stays false, so toggling it
    // there causes no relayout.
    if (mode == 0)
        if (auto* sumSc = apvts.getRawParameterValue("sumSc"))
            summed = sumSc->load() > 0.5f;

    // Without force, nothing is rebuilt unless the mode, the channel count or the sum flag differs
    // from the last call.
    if (!force && mode == lastStereoMode && channels == lastChannelCount && summed == lastSummed)
        return;

    lastStereoMode = mode;
    lastChannelCount = channels;
    lastSummed = summed;

    showChannelB = channels > 1;
    modeButtonVisible = channels > 1;
    editorWidth = channels < 2 ? narrowWidth : wideWidth;

    stripB.setVisible(channels > 1);
    modeButton.setVisible(modeButtonVisible);
    const juce::String modeText(stereoSelectionName(getStereoSelection()));
    if (modeButton.getButtonText() != modeText)
        modeButton.setButtonText(modeText);

    contentComponent.setBounds(0, 0, editorWidth, panelHeight);
    applyUiScale();
    resized();
    repaint();
}

void VelloxEditor::updateVuMeter(GlimmoVU& meter, int channel)
{
    const float target = sanitiseGainReduction(processor.meters[channel].grDb.load());

    if (meter.levelMode)
    {
        meter.levelMode = false;
        meter.repaint();
    }
    if (meter.modeLabel != "GR")
    {
        meter.modeLabel = "GR";
        meter.repaint();
    }

    meter.targetDb = target;
    // A one-pole step toward the target. With a coefficient of 0.25, shown 0 dB and target 8 dB,
    // the needle shows 2 dB after one tick and 3.5 dB after the next.
    meter.shownDb += (target - meter.shownDb) * meter.smoothingCoefficient;

    // The needle's angle for a reduction, by the meter's own gain-reduction law.
    const auto angleOf = [&meter](float reductionDb)
    {
        if (meter.style.grLinear)
        {
            // The half sweep in degrees times pi/180 gives radians. The reduction then maps
            // linearly from -h at 0 dB to +h at full scale, with the divisor held at 0.001 dB or
            // more.
            const float h = meter.style.halfSweepDegrees * 0.017453292f;
            return -h +
                   2.0f * h *
                       juce::jlimit(0.0f, 1.0f, reductionDb / juce::jmax(meter.style.grFullScaleDb, 0.001f));
        }
        // Otherwise the meter's own VU law is read at the negated reduction, clamped to 0..23 dB.
        return meter.vuNeedleAngle(-juce::jlimit(0.0f, 23.0f, reductionDb));
    };

    // Settling is judged on needle angle rather than dB, so it follows what the screen shows.
    // After two ticks in a row within tolerance the needle jumps to the target, and any tick
    // outside the tolerance restarts the count.
    if (std::abs(angleOf(target) - angleOf(meter.shownDb)) < needleSettleToleranceRadians)
    {
        if (meter.settleTicks >= 2)
        {
            meter.shownDb = target;
        }
        else if (++meter.settleTicks >= 2)
        {
            meter.shownDb = target;
        }
    }
    else
    {
        meter.settleTicks = 0;
    }

    // The key folds in the style counter, level mode, lit state and exact angle bits. An identical
    // key means an identical needle, so the repaint is skipped.
    if (meter.skipUnchangedRepaints)
    {
        const auto key =
            makeNeedleKey(meter.styleCounter, meter.levelMode, meter.lit, angleOf(meter.shownDb));
        if (key == meter.lastNeedleKey)
            return;
        meter.lastNeedleKey = key;
    }

    // Repainting only the window layer keeps the clip inside it, which lets the editor's paint
    // return early.
    if (meter.windowLayer != nullptr)
        meter.windowLayer->repaint();
    else
        meter.repaint();
}

void VelloxEditor::updateGrLimitLamp(ChannelStrip& strip, int channel)
{
    if (strip.grLimitLamp == nullptr)
        return;
    auto& lamp = *strip.grLimitLamp;
    lamp.targetLevel = grLimitLampTarget(processor.meters[channel].grLimitDb.load());
    const float old = lamp.shownLevel;
    lamp.shownLevel = nextGrLimitLampLevel(old, lamp.targetLevel);
    // The comparison is exact, so any change in the shown level, however small, repaints the lamp.
    if (!std::equal_to<float>()(lamp.shownLevel, old))
        lamp.repaint();
}

void VelloxEditor::applyRevisionLook()
{
    const int r = currentRevisionIndex();

    // Revisions 0 and 4 use black knob labels, ticks and values. Bank text turns black only in
    // revision 4, and revision 1 has its own set of ratio labels.
    const auto knobColour = (r == 0 || r == 4) ? juce::Colour(0xff000000) : Palette::text;
    for (auto* strip : {&stripA, &stripB})
        for (auto* knob : strip->knobs())
        {
            if (knob == nullptr)
                continue;
            knob->labelColour = knobColour;
            knob->tickColour = knobColour;
            knob->endLabelColour = knobColour;
            knob->valueTextColour = knobColour;
            knob->repaint();
        }

    const auto ratioLabels = r == 1 ? juce::StringArray{"ALL", "20", "8", "4", "2"}
                                    : juce::StringArray{"ALL", "20", "12", "8", "4"};
    const auto bankColour = r == 4 ? juce::Colour(0xff000000) : Palette::text;
    for (auto* strip : {&stripA, &stripB})
        for (auto* bank : {strip->ratioBank.get(), strip->revisionBank.get()})
            if (bank != nullptr)
            {
                bank->textColour = bankColour;
                bank->repaint();
            }

    // The labels go to both strips, including a hidden channel B, so it is already correct when it
    // is shown.
    for (auto* strip : {&stripA, &stripB})
        if (strip->ratioBank != nullptr)
            strip->ratioBank->setLabels(ratioLabels);
}

void VelloxEditor::setPowered(bool on)
{
    powered = on;

    // Each element below changes and repaints only when its state differs, so a repeated call with
    // the same value costs only the final editor repaint.
    if (powerToggle.isOn != on)
    {
        powerToggle.isOn = on;
        powerToggle.repaint();
    }

    const float lampLevel = on ? 1.0f : 0.0f;
    for (auto& lamp : powerLamps)
        if (lamp != nullptr && !std::equal_to<float>()(lamp->level, lampLevel))
        {
            lamp->level = lampLevel;
            lamp->repaint();
        }

    if (display != nullptr && display->active != on)
    {
        display->active = on;
        display->refresh();
    }

    if (barMeters != nullptr && barMeters->active != on)
    {
        barMeters->active = on;
        barMeters->shownState = barMeters->captureState();
        barMeters->repaint();
    }

    for (auto* strip : {&stripA, &stripB})
        if (strip->vu != nullptr && strip->vu->lit != on)
        {
            strip->vu->lit = on;
            strip->vu->repaint();
        }

    // The editor repaint brings in or clears the shade that paintOverChildren draws while
    // unpowered.
    repaint();
}
