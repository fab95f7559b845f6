#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The header's options button: three vertical dots, with an accent wash while hovered or pressed.
class KebabButton : public juce::Button
{
public:
    explicit KebabButton(const juce::String& name = {}) : juce::Button(name) {}

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KebabButton)
};
