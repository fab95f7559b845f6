/*
 * Handles the mouse on the display's title row and on the SC EQ nodes. A click in the title row
 * selects a channel tab or toggles the EXT and SOLO buttons. A left press on a node begins change
 * gestures on that band's frequency and gain, each drag moves both through plotArea, and release
 * ends the gestures. A double-click resets a band's gain or Q, and the wheel steps Q. The code
 * shares dragNode, the two drag parameter pointers, wheelNode/wheelRemainder and the readout
 * fields, and it relies on plotArea and titleArea as the last paint laid them out.
 */
#include "gui/VelloxDisplay.h"

#include "processor/VelloxProcessor.h"

#include <cmath>

namespace
{
// Pointer-to-node distance in pixels; the hit test needs a distance strictly below this.
constexpr float nodeReach = 11.0f;
// The displayMode value whose view holds the editable nodes and the EXT/SOLO buttons.
constexpr int sidechainEqView = 2;
// With smooth wheels, each 0.1 of accumulated delta counts as one Q step.
constexpr float smoothWheelStep = 0.1f;
constexpr float minimumQ = 0.1f, maximumQ = 24.0f;

// Half-open test: left and top edges are inside, right and bottom are not, e.g. left 10, width 15
// accepts x = 24.9 but not x = 25.
bool insideTitleRect(juce::Point<float> p, float left, float top, float width, float height)
{
    return p.x >= left && p.y >= top && p.x < left + width && p.y < top + height;
}
} // namespace

// The mouse is ignored while the plug-in is bypassed; the node editing also needs the plot that the
// last SC EQ paint laid out, since an empty plot has no frequency or gain axis to map the pointer onto.
bool VelloxDisplay::acceptsMouse() const
{
    return active;
}

bool VelloxDisplay::plotIsUsable() const
{
    return !plotArea.isEmpty();
}

juce::String VelloxDisplay::bandParameterId(const char* base, int band) const
{
    // Bands 0..3 become suffixes 1..4, and channel 1 adds "B": band 0 on channel 1 gives
    // "scEqFreq1B", on channel 0 "scEqFreq1".
    return juce::String(base) + juce::String(band + 1) + (channel == 1 ? "B" : "");
}

juce::RangedAudioParameter* VelloxDisplay::getParameter(const juce::String& id) const
{
    // Null when the tree has no parameter with this id, which every caller checks for.
    return processor.apvts.getParameter(id);
}

juce::RangedAudioParameter* VelloxDisplay::getEqFreqParameter(int band) const
{
    return getParameter(bandParameterId("scEqFreq", band));
}

juce::RangedAudioParameter* VelloxDisplay::getEqGainParameter(int band) const
{
    return getParameter(bandParameterId("scEqGain", band));
}

juce::RangedAudioParameter* VelloxDisplay::getEqQParameter(int band) const
{
    return getParameter(bandParameterId("scEqQ", band));
}

float VelloxDisplay::readRaw(const juce::String& id, float fallback) const
{
    const auto* value = processor.apvts.getRawParameterValue(id);
    // The fallback stands in only when the tree has no such parameter.
    return value != nullptr ? value->load() : fallback;
}

int VelloxDisplay::hitTestEqNode(juce::Point<float> position) const
{
    if (!plotIsUsable())
        return -1;

    for (int band = 0; band < 4; ++band)
    {
        // Node positions come from the live raw parameter values, not from the snapshot in state,
        // so they can differ from the drawn dots until the next capture; 20 Hz and 0 dB stand in
        // for missing parameters.
        const juce::Point<float> node(
            eqFrequencyToX(readRaw(bandParameterId("scEqFreq", band), 20.0f), plotArea),
            eqGainToY(readRaw(bandParameterId("scEqGain", band), 0.0f), plotArea));
        if (position.getDistanceFrom(node) < nodeReach)
            return band;
    }
    return -1;
}

void VelloxDisplay::endEqGestures()
{
    // Ends only gestures that were begun and clears both pointers, so a repeated call does
    // nothing.
    if (dragFreqParameter != nullptr)
        dragFreqParameter->endChangeGesture();
    if (dragGainParameter != nullptr)
        dragGainParameter->endChangeGesture();
    dragFreqParameter = nullptr;
    dragGainParameter = nullptr;
}

void VelloxDisplay::setWithGesture(juce::RangedAudioParameter& parameter, float normalisedValue)
{
    // Wraps a single change in its own gesture so the host records it as one discrete edit.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(normalisedValue);
    parameter.endChangeGesture();
}

bool VelloxDisplay::handleTitleRowClick(juce::Point<float> position)
{
    // These rectangles must match what drawChannelTabs and drawSidechainEqView draw: tabs at x + 2
    // + 17 × tab, 15 × 12 px; EXT from width − 61, 26 px wide; SOLO from width − 32, 30 px wide.
    const float x = titleArea.getX(), y = titleArea.getY(), width = titleArea.getWidth();

    // Reads dual-channel mode live from the processor, while paint uses the snapshot's
    // dualChannel.
    if (processor.isDualChannelMode())
        for (int tab = 0; tab < 2; ++tab)
            if (insideTitleRect(position, x + 2.0f + 17.0f * static_cast<float>(tab), y + 1.0f, 15.0f, 12.0f))
            {
                // The selected channel also picks the "B" parameter ids for every later edit.
                channel = tab;
                refresh();
                return true;
            }

    // Returning true here consumes every click in the other views, plot included, so mouseDown
    // never hit-tests nodes there.
    if (displayMode != sidechainEqView)
        return true; // nothing else to click outside the SC EQ view

    if (insideTitleRect(position, x + width - 61.0f, y + 1.0f, 26.0f, 12.0f))
    {
        toggleExternalSidechain();
        refresh();
        return true;
    }
    if (insideTitleRect(position, x + width - 32.0f, y + 1.0f, 30.0f, 12.0f))
    {
        // Flips the processor's sidechain-listen flag.
        processor.sidechainListen.exchange(!processor.sidechainListen.load());
        refresh();
        return true;
    }
    // False means a click in the SC EQ view that hit no title control, and mouseDown goes on to
    // the node hit test.
    return false;
}

void VelloxDisplay::toggleExternalSidechain()
{
    // The source is handled as two-state: a normalised value above 0.5 goes to 0, anything else to
    // 1.
    if (auto* source = getParameter("scSource"))
        setWithGesture(*source, source->getValue() > 0.5f ? 0.0f : 1.0f);
}

void VelloxDisplay::mouseDown(const juce::MouseEvent& event)
{
    // Any press first closes open gestures and clears dragNode, so a press that misses every node
    // leaves no drag behind.
    endEqGestures();
    dragNode = -1;

    if (!acceptsMouse() || !event.mods.isLeftButtonDown())
        return;
    if (handleTitleRowClick(event.position))
        return;
    if (event.mods.isAltDown())
        return; // an Alt click never grabs a node

    const int band = hitTestEqNode(event.position);
    if (band < 0)
        return;

    dragNode = band;
    auto* frequency = getEqFreqParameter(band);
    auto* gain = getEqGainParameter(band);
    endEqGestures();
    dragFreqParameter = frequency;
    dragGainParameter = gain;
    // Gestures begin only on the parameters found; mouseDrag does nothing unless both exist.
    if (dragFreqParameter != nullptr)
        dragFreqParameter->beginChangeGesture();
    if (dragGainParameter != nullptr)
        dragGainParameter->beginChangeGesture();
}

void VelloxDisplay::mouseDrag(const juce::MouseEvent& event)
{
    if (dragNode < 0 || dragFreqParameter == nullptr || dragGainParameter == nullptr)
        return;
    if (!acceptsMouse() || !plotIsUsable())
        return;

    // Frequency is clamped to the parameter's own range, gain to a fixed ±12 dB whatever the gain
    // parameter allows.
    const auto& range = dragFreqParameter->getNormalisableRange();
    const double frequency = juce::jlimit(static_cast<double>(range.start), static_cast<double>(range.end),
                                          eqXToFrequency(event.position.x, plotArea));
    const double gain = juce::jlimit(-12.0, 12.0, eqYToGain(event.position.y, plotArea));

    // No begin/end here: each drag event changes the values inside the gesture mouseDown began and
    // notifies the host.
    dragFreqParameter->setValueNotifyingHost(dragFreqParameter->convertTo0to1(static_cast<float>(frequency)));
    dragGainParameter->setValueNotifyingHost(dragGainParameter->convertTo0to1(static_cast<float>(gain)));
    refresh();
}

void VelloxDisplay::mouseUp(const juce::MouseEvent&)
{
    // A release with no drag in progress changes nothing and does not repaint.
    if (dragFreqParameter == nullptr)
        return;
    endEqGestures();
    dragNode = -1;
    refresh();
}

void VelloxDisplay::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (!acceptsMouse() || displayMode != sidechainEqView)
        return;
    const int band = hitTestEqNode(event.position);
    if (band < 0)
        return;

    // The press just before this double-click may have begun a drag on the same node; its gestures
    // end here so the reset is an edit of its own.
    endEqGestures();
    dragNode = -1;

    // Alt resets Q to the parameter default and shows the Q readout; a plain double-click sets
    // gain to 0 dB with no readout.
    const bool resetQ = event.mods.isAltDown();
    auto* parameter = resetQ ? getEqQParameter(band) : getEqGainParameter(band);
    if (parameter == nullptr)
        return;

    if (resetQ)
    {
        setWithGesture(*parameter, parameter->getDefaultValue());
        readoutNode = band;
        readoutTicks = readoutDurationTicks;
    }
    else
    {
        setWithGesture(*parameter, parameter->convertTo0to1(0.0f));
    }
    refresh();
}

void VelloxDisplay::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Only a non-inertial wheel event over a node in the SC EQ view, with no drag in progress,
    // edits Q; every other event goes to the base class.
    const int band = acceptsMouse() && displayMode == sidechainEqView && dragNode < 0 && !wheel.isInertial
                         ? hitTestEqNode(event.position)
                         : -1;
    if (band < 0)
    {
        juce::Component::mouseWheelMove(event, wheel);
        return;
    }

    // The vertical delta is used first; the horizontal one only with Shift held and no vertical
    // movement.
    float delta = wheel.deltaY;
    if (delta == 0.0f)
        delta = event.mods.isShiftDown() ? wheel.deltaX : 0.0f;
    if (wheel.isReversed)
        delta = -delta;

    int steps = 0;
    if (wheel.isSmooth)
    {
        // The remainder carries only on the same node and in the same direction, e.g. remainder
        // 0.05 plus delta 0.08 gives sum 0.13, one step, remainder about 0.03.
        const bool sameDirection = (delta < 0.0f) == (wheelRemainder < 0.0f);
        const float carry = band == wheelNode && sameDirection ? wheelRemainder : 0.0f;
        const float sum = carry + delta;
        // The cast truncates toward zero, so negative sums step the same way: −0.25 gives −2 steps
        // and a remainder of −0.05.
        steps = static_cast<int>(sum / smoothWheelStep);
        wheelRemainder = sum - static_cast<float>(steps) * smoothWheelStep;
    }
    else
    {
        wheelRemainder = 0.0f;
        // A notched wheel gives one step per event by sign alone; its magnitude is ignored.
        steps = delta > 0.0f ? 1 : (delta < 0.0f ? -1 : 0);
    }
    // Recorded even when no step results, so the next event on this node can carry the remainder.
    wheelNode = band;
    if (steps == 0)
        return;

    auto* qParameter = getEqQParameter(band);
    if (qParameter == nullptr)
        return;

    // Shift turns the step size from 0.4 to 0.1 as well as allowing the horizontal delta.
    const float step = event.mods.isShiftDown() ? 0.1f : 0.4f;
    const float q =
        readRaw(bandParameterId("scEqQ", band), qParameter->convertFrom0to1(qParameter->getValue()));
    // Rounded to one decimal, then clamped: Q 1.0 with 2 steps of 0.4 gives 1.8, and 23.9 plus 0.4
    // gives 24.3, clamped to 24.0.
    const float newQ =
        juce::jlimit(minimumQ, maximumQ, std::round((static_cast<float>(steps) * step + q) * 10.0f) / 10.0f);
    setWithGesture(*qParameter, qParameter->convertTo0to1(newQ));
    // Arms the Q readout for this band for readoutDurationTicks timer ticks.
    readoutNode = band;
    readoutTicks = readoutDurationTicks;
    refresh();
}
