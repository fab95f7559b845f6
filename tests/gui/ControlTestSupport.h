#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <string>
#include <vector>

// Helpers for the front-panel control tests: a processor holding a few parameters of known ranges, a
// record of what a host sees of them, and synthesised mouse events.
namespace control_test
{
// A bare processor with a parameter tree, so controls can be bound to real host-visible parameters.
class ParameterHostProcessor : public juce::AudioProcessor
{
public:
    ParameterHostProcessor() : apvts(*this, nullptr, "PARAMETERS", createLayout()) {}

    // "free": 0..1, continuous, default 0.3. "gain": -24..24 dB in 0.1 steps, default 0.
    // "steps": 0..10 in whole steps, default 5.
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add(std::make_unique<juce::AudioParameterFloat>(
            juce::ParameterID("free", 1), "Free", juce::NormalisableRange<float>(0.0f, 1.0f), 0.3f));
        layout.add(std::make_unique<juce::AudioParameterFloat>(
            juce::ParameterID("gain", 1), "Gain", juce::NormalisableRange<float>(-24.0f, 24.0f, 0.1f), 0.0f));
        layout.add(std::make_unique<juce::AudioParameterFloat>(
            juce::ParameterID("steps", 1), "Steps", juce::NormalisableRange<float>(0.0f, 10.0f, 1.0f), 5.0f));
        return layout;
    }

    juce::RangedAudioParameter& parameter(const char* id) { return *apvts.getParameter(id); }

    const juce::String getName() const override { return "ParameterHost"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    juce::AudioProcessorValueTreeState apvts;
};

// What a host sees of one processor's parameters, in order: 'b' gesture begin, 's' value set, 'e' end.
class HostGestureLog : private juce::AudioProcessorListener
{
public:
    explicit HostGestureLog(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
    ~HostGestureLog() override { processor.removeListener(this); }

    int count(char kind) const { return static_cast<int>(std::count(events.begin(), events.end(), kind)); }
    void clear() { events.clear(); }

    // True when every set lies inside a begin/end pair and every begin is closed.
    bool setsAreInsideGestures() const
    {
        int depth = 0;
        for (auto e : events)
        {
            if (e == 'b')
                ++depth;
            else if (e == 'e')
                --depth;
            else if (depth != 1)
                return false;
            if (depth < 0 || depth > 1)
                return false;
        }
        return depth == 0;
    }

    std::string events;

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { events += 's'; }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { events += 'b'; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override { events += 'e'; }

    juce::AudioProcessor& processor;
};

// A mouse event on component at position, for a press that started at downPosition.
inline juce::MouseEvent mouseEventAt(juce::Component& component, juce::Point<float> position,
                                     juce::Point<float> downPosition, juce::ModifierKeys mods = {},
                                     int numberOfClicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, downPosition, now, numberOfClicks, position != downPosition);
}

inline juce::MouseWheelDetails wheelDelta(float deltaX, float deltaY)
{
    juce::MouseWheelDetails wheel{};
    wheel.deltaX = deltaX;
    wheel.deltaY = deltaY;
    return wheel;
}

inline const juce::ModifierKeys ctrl{juce::ModifierKeys::ctrlModifier};
} // namespace control_test
