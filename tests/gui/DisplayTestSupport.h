/*
 * Helpers for tests of VelloxDisplay. They write and read parameters by id in their own units and
 * switch the view through dispMode. They also record host-visible events by parameter id and build
 * mouse and wheel events. The fixture builds a panel-sized display, runs its timer once and paints
 * it, so the plot area is laid out before node positions are read from the EQ parameters.
 */
#pragma once

#include "gui/VelloxDisplay.h"
#include "processor/VelloxProcessor.h"

#include <string>
#include <vector>

namespace display_test
{
// Converts the plain value to normalised and goes through setValueNotifyingHost, so an attached
// HostRecorder logs a set.
inline void setRaw(VelloxProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

inline float raw(VelloxProcessor& processor, const juce::String& id)
{
    // Reads the stored plain value, not the normalised one.
    return processor.apvts.getRawParameterValue(id)->load();
}

inline void setView(VelloxProcessor& processor, DisplayMode mode)
{
    // The view is stored as the mode's number in the dispMode parameter.
    setRaw(processor, "dispMode", static_cast<float>(mode));
}

// Records what the host would see: gesture starts and ends and value changes, by parameter id.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    explicit HostRecorder(VelloxProcessor& p) : processor(p) { processor.addListener(this); }
    ~HostRecorder() override { processor.removeListener(this); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        // Entries read as kind then id, for example "set scEqFreq1".
        events.push_back("set " + idOf(index));
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        events.push_back("begin " + idOf(index));
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        events.push_back("end " + idOf(index));
    }

    // The events without the value changes, which a drag produces in any number.
    std::vector<std::string> gestures() const
    {
        std::vector<std::string> result;
        for (const auto& e : events)
            if (e.rfind("set ", 0) != 0)
                result.push_back(e);
        return result;
    }

    std::vector<std::string> events;

private:
    std::string idOf(int index) const
    {
        // A parameter that is not a HostedAudioProcessorParameter is named by its index digits
        // instead.
        const auto* parameter =
            dynamic_cast<juce::HostedAudioProcessorParameter*>(processor.getParameters()[index]);
        return parameter != nullptr ? parameter->getParameterID().toStdString() : std::to_string(index);
    }

    VelloxProcessor& processor;
};

inline juce::MouseEvent mouseEvent(juce::Component& target, juce::Point<float> position,
                                   juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                   int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    // The press point equals the position and the moved flag is false, so each event looks like a
    // press without dragging.
    return juce::MouseEvent(
        juce::Desktop::getInstance().getMainMouseSource(), position, mods,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &target, &target, now, position, now, clicks, false);
}

inline juce::MouseWheelDetails wheel(float deltaY, bool smooth, float deltaX = 0.0f)
{
    juce::MouseWheelDetails details{};
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    // Reversed and inertial are fixed off, so only the deltas and smoothness vary between tests.
    details.isReversed = false;
    details.isSmooth = smooth;
    details.isInertial = false;
    return details;
}

// Paints the display as the panel does, so the plot and title rectangles are laid out.
inline juce::Image paintDisplay(VelloxDisplay& display)
{
    // jmax keeps the image at least 1 by 1, so a display with no size can still be painted.
    juce::Image image(juce::Image::ARGB, juce::jmax(1, display.getWidth()),
                      juce::jmax(1, display.getHeight()), true);
    juce::Graphics g(image);
    display.paintEntireComponent(g, false);
    return image;
}

// A display of the panel's size (124 by 104) showing the given view, painted once.
struct DisplayFixture
{
    explicit DisplayFixture(DisplayMode mode = DisplayMode::scEq)
    {
        setView(processor, mode);
        display = std::make_unique<VelloxDisplay>(processor);
        display->setBounds(0, 0, 124, 104);
        // One timer tick runs before the first paint.
        display->timerCallback();
        paintDisplay(*display);
    }

    juce::Point<float> nodePosition(int band, const juce::String& suffix = {}) const
    {
        // Bands count from 0 here, but ids count from 1: band 0 reads "scEqFreq1" plus the suffix.
        const juce::String number(band + 1);
        const auto plot = display->getPlotArea();
        // const_cast is needed because getRawParameterValue is not const and this method is.
        auto& tree = const_cast<VelloxProcessor&>(processor).apvts;
        return {eqFrequencyToX(tree.getRawParameterValue("scEqFreq" + number + suffix)->load(), plot),
                eqGainToY(tree.getRawParameterValue("scEqGain" + number + suffix)->load(), plot)};
    }

    VelloxProcessor processor;
    std::unique_ptr<VelloxDisplay> display;
};
} // namespace display_test
