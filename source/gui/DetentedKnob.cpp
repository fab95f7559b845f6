/*
 * Binds a rotary control to one host parameter through a ParameterAttachment. The attachment's
 * callback keeps currentValue as the snapped, normalised parameter value, and every edit made with
 * the knob goes back through the attachment rather than writing currentValue itself. A press opens
 * a host gesture, and mouseUp, double-click or the destructor closes it; drags and detent wheel
 * steps in between are reported as part of it. With Ctrl held and detents set, nextDetentValue
 * walks in display units and converts back with displayToValue. Each edit calls flashValue, whose
 * timer moves the caption through hold, fade-out and fade-in states.
 */
#include "gui/DetentedKnob.h"

#include <cmath>
#include <limits>

DetentedKnob::DetentedKnob(juce::RangedAudioParameter& parameterToControl, juce::Colour cap, float arc,
                           juce::StringArray labelsAroundSweep, juce::Colour valueBase)
    : parameter(parameterToControl), capColour(cap), arcDegrees(arc), endLabels(std::move(labelsAroundSweep)),
      valueColour(valueBase), attachment(
                                  parameterToControl, [this](float v) { attachmentChanged(v); }, nullptr)
{
    // Pulls the parameter's present value into currentValue so the first paint shows it rather
    // than 0.
    attachment.sendInitialUpdate();
}

DetentedKnob::~DetentedKnob()
{
    // A knob destroyed mid-drag must not leave the host waiting for the end of the gesture.
    endOpenGesture();
}

void DetentedKnob::attachmentChanged(float newValue)
{
    const auto& range = parameter.getNormalisableRange();
    const auto normalised = range.convertTo0to1(range.snapToLegalValue(newValue));
    // An unchanged value is skipped, so a repeated notification costs no repaint.
    if (normalised == currentValue)
        return;

    currentValue = normalised;
    repaint();
}

float DetentedKnob::realValueOf(float normalised) const
{
    const auto& range = parameter.getNormalisableRange();
    // Clamps first, so callers may pass out-of-range positions such as currentValue plus a wheel
    // step; the result is always a legal parameter value.
    return range.snapToLegalValue(range.convertFrom0to1(juce::jlimit(0.0f, 1.0f, normalised)));
}

double DetentedKnob::toDisplayValue(float parameterValue) const
{
    return toDisplay ? toDisplay(parameterValue) : static_cast<double>(parameterValue);
}

void DetentedKnob::endOpenGesture()
{
    // Calls after the first do nothing, so each beginGesture is matched by one endGesture.
    if (!gestureOpen)
        return;

    gestureOpen = false;
    attachment.endGesture();
}

void DetentedKnob::setDetents(double step, std::function<double(float)> newToDisplay,
                              std::function<float(double)> newFromDisplay)
{
    // The list ends up holding at most one band, reaching to +infinity, so every display value
    // falls inside it.
    detents.clear();
    if (step > 0.0)
        detents.push_back({std::numeric_limits<double>::infinity(), step});

    toDisplay = std::move(newToDisplay);
    fromDisplay = std::move(newFromDisplay);
}

float DetentedKnob::displayToValue(double x) const
{
    if (fromDisplay)
        return fromDisplay(x);
    if (!toDisplay)
        return static_cast<float>(x);

    const auto& range = parameter.getNormalisableRange();
    const auto displayHigh = toDisplay(range.end);
    const auto displayLow = toDisplay(range.start);
    const bool rising = displayHigh >= displayLow;

    // Bisects the normalised position over 60 halvings, far finer than float resolution; rising
    // flips the comparison so a display scale that falls as the parameter rises still converges,
    // and an x outside the display range ends the search at 0 or 1.
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 60; ++i)
    {
        const auto mid = (lo + hi) / 2.0;
        const auto d = toDisplay(range.convertFrom0to1(static_cast<float>(juce::jlimit(0.0, 1.0, mid))));
        if (rising == (x > d))
            lo = mid;
        else
            hi = mid;
    }
    return range.convertFrom0to1(static_cast<float>((lo + hi) / 2.0));
}

float DetentedKnob::nextDetentValue(int direction) const
{
    const auto& range = parameter.getNormalisableRange();
    const auto s = toDisplayValue(range.start);
    const auto e = toDisplayValue(range.end);
    const float fallback = direction > 0 ? range.end : range.start;
    // When the display scale runs backwards, a parameter step up is a display step down.
    const int displayDirection = s <= e ? direction : -direction;

    const auto cur = toDisplayValue(realValueOf(currentValue));
    // A change smaller than this relative amount counts as no move.
    const auto minimumMove = std::max(std::abs(cur), 1.0) * 1e-9;
    auto o = cur;

    // Each pass moves o by one detent; passes repeat when a detent converts back to the same legal
    // value, as with a coarse parameter step, until a real change is found or the range end is
    // passed.
    for (int pass = 0; pass < 100000; ++pass)
    {
        auto previousLimit = -std::numeric_limits<double>::infinity();
        for (const auto& band : detents)
        {
            const auto tolerance =
                std::isinf(band.upperLimit) ? 0.0 : std::max(std::abs(band.upperLimit), 1.0) * 1e-9;
            if (displayDirection > 0 && o < band.upperLimit - tolerance)
            {
                // Next multiple of step above o, capped at the band limit; the 1e-4 slack treats a
                // value within a hair of a detent as on it, so step 0.5 takes o 1.0 to 1.5 and o
                // 1.49999 to 2.0.
                o = std::min((std::floor(o / band.step + 1e-4) + 1.0) * band.step, band.upperLimit);
                break;
            }
            if (displayDirection < 0 && o <= band.upperLimit + tolerance)
            {
                // Mirror of the upward case: step 0.5 takes o 1.0 to 0.5, never below the previous
                // band's limit.
                o = std::max((std::ceil(o / band.step - 1e-4) - 1.0) * band.step, previousLimit);
                break;
            }
            previousLimit = band.upperLimit;
        }

        // Past the end of the display range the answer is the parameter's own end in the asked
        // direction.
        if ((displayDirection > 0 && o >= std::max(s, e)) || (displayDirection < 0 && o <= std::min(s, e)))
            return fallback;

        const auto v = juce::jlimit(range.start, range.end, displayToValue(o));
        const auto result = realValueOf(range.convertTo0to1(range.snapToLegalValue(v)));
        // Accepted only if the display moves in the asked direction; otherwise the next pass steps
        // on from o.
        if ((toDisplayValue(result) - cur) * displayDirection > minimumMove)
            return result;
    }
    return fallback;
}

void DetentedKnob::setNormalisedValue(float normalised, bool completeGesture)
{
    const auto v = realValueOf(normalised);
    if (completeGesture)
        attachment.setValueAsCompleteGesture(v);
    else
        attachment.setValueAsPartOfGesture(v);
    flashValue();
}

void DetentedKnob::mouseDown(const juce::MouseEvent&)
{
    // Drag distances are measured from the press point, so the drag origin is y 0 and the start
    // value is the present one.
    dragStartValue = currentValue;
    dragStartY = 0;
    lastDragY = 0;
    detentDragActive = false;
    detentPixels = 0.0f;

    // Opens at most one gesture even if a second press arrives before the first is closed.
    if (!gestureOpen)
    {
        attachment.beginGesture();
        gestureOpen = true;
    }
    flashValue();
}

void DetentedKnob::stepDetentsByDrag(int dy)
{
    if (!detentDragActive)
    {
        detentDragActive = true;
        detentPixels = 0.0f;
    }

    // Upward movement counts positive.
    detentPixels += static_cast<float>(lastDragY - dy);
    lastDragY = dy;

    // Spends accumulated pixels one detent at a time; a leftover smaller than the next detent's
    // cost is kept for the next drag event.
    while (detentPixels != 0.0f)
    {
        const int dir = detentPixels > 0.0f ? 1 : -1;
        const auto next = nextDetentValue(dir);
        const auto& range = parameter.getNormalisableRange();
        const auto distance = std::abs(range.convertTo0to1(range.snapToLegalValue(next)) - currentValue);
        if (!(distance > 0.0f))
        {
            // The end of the range: nothing more to step into.
            detentPixels = 0.0f;
            return;
        }

        // Cost scales with the detent's size in normalised units: a step of 0.05 needs 16 px,
        // while one of 0.005 would need 1.6 and is raised to 4.
        const auto need = std::max(distance * detentPixelsPerUnit, minimumDetentPixels);
        if (need > std::abs(detentPixels))
            return;

        detentPixels -= static_cast<float>(dir) * need;
        attachment.setValueAsPartOfGesture(next);
        flashValue();
    }
}

void DetentedKnob::mouseDrag(const juce::MouseEvent& event)
{
    if (!gestureOpen)
        return;

    const int dy = event.getDistanceFromDragStartY();

    if (!detents.empty())
    {
        if (event.mods.isCtrlDown())
        {
            stepDetentsByDrag(dy);
            return;
        }

        if (detentDragActive)
        {
            // Ctrl was released mid-drag: continue freely from where the detents left the knob.
            detentDragActive = false;
            dragStartValue = currentValue;
            dragStartY = dy;
        }
        // Kept current so that pressing Ctrl later counts only movement from this point.
        lastDragY = dy;
    }

    // Moving up lowers dy, so 80 px above the origin adds 0.5 and 160 px covers the whole range.
    const auto value = juce::jlimit(
        0.0f, 1.0f, dragStartValue - static_cast<float>(dy - dragStartY) / dragPixelsForFullRange);
    setNormalisedValue(value, false);
}

void DetentedKnob::mouseUp(const juce::MouseEvent&)
{
    endOpenGesture();
}

void DetentedKnob::mouseDoubleClick(const juce::MouseEvent&)
{
    // Closes any drag gesture first so the reset to the default is reported as its own complete
    // gesture; later drag events do nothing until the next press.
    endOpenGesture();
    attachment.setValueAsCompleteGesture(realValueOf(parameter.getDefaultValue()));
    flashValue();
}

void DetentedKnob::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // A purely horizontal scroll carries no vertical delta and is ignored.
    if (wheel.deltaY == 0.0f)
        return;

    const int dir = wheel.deltaY > 0.0f ? 1 : -1;

    if (!detents.empty() && event.mods.isCtrlDown())
    {
        const auto next = nextDetentValue(dir);
        // Joins a drag gesture if one is open; otherwise the step is a gesture of its own.
        if (gestureOpen)
            attachment.setValueAsPartOfGesture(next);
        else
            attachment.setValueAsCompleteGesture(next);
        flashValue();
        return;
    }

    // One step per event, whatever the size of its delta.
    setNormalisedValue(currentValue + static_cast<float>(dir) * wheelStep, !gestureOpen);
}

void DetentedKnob::flashValue()
{
    // Without a caption row there is nothing to flash.
    if (!(labelHeight > 0.0f))
        return;

    flashActive = true;
    flashAlpha = 1.0f;
    // Each call restarts the hold without restarting the timer, so repeated edits keep the value
    // shown; 54 ticks of 33 ms hold it for about 1.8 s.
    flashTicks = flashHoldTicks;
    flashState = FlashState::hold;
    if (!isTimerRunning())
        startTimer(flashTimerMs);
    repaint();
}

void DetentedKnob::timerCallback()
{
    switch (flashState)
    {
    case FlashState::hold:
        // Fade-out and fade-in then take ten ticks each at a step of 0.1.
        if (--flashTicks <= 0)
            flashState = FlashState::fadeOutValue;
        break;
    case FlashState::fadeOutValue:
        flashAlpha -= flashFadeStep;
        if (flashAlpha <= 0.0f)
        {
            flashAlpha = 0.0f;
            // Clearing flashActive swaps the caption from the value text back to the label at zero
            // alpha, so the label then fades in.
            flashActive = false;
            flashState = FlashState::fadeInLabel;
        }
        break;
    case FlashState::fadeInLabel:
        flashAlpha += flashFadeStep;
        if (flashAlpha >= 1.0f)
        {
            flashAlpha = 1.0f;
            flashState = FlashState::idle;
            stopTimer();
        }
        break;
    case FlashState::idle:
        stopTimer();
        break;
    }
    repaint();
}

juce::String DetentedKnob::getCaptionText() const
{
    // The value text appears only when a formatter is set; otherwise the label stays even during
    // the flash.
    if (flashActive && valueToText)
        return valueToText(realValueOf(currentValue));
    return label;
}
