#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The stereo-mode selector: a dark bevelled button showing its text and a chevron that promises a menu.
class ModeButton : public juce::Button
{
public:
    explicit ModeButton(const juce::String& name = {}) : juce::Button(name) {}

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

    // Where the text goes in a button of this size, and the height of its font.
    static juce::Rectangle<float> textArea(float width, float height);
    static float fontHeight(float height);
    static float cornerSize(float height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModeButton)
};
