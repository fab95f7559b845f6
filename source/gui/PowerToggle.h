#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The bypass rocker. A click only reports itself through onClick; the owner flips isOn once the bypass
// parameter has changed, and repaints.
class PowerToggle : public juce::Component
{
public:
    PowerToggle();
    ~PowerToggle() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    std::function<void()> onClick;
    // Own copies of the rocker's two halves (top off, bottom on); null when the artwork is missing.
    juce::Image offImage, onImage;
    bool isOn = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PowerToggle)
};
