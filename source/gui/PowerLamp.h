#pragma once

#include "gui/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A power lamp: a 16-frame strip from dark (level 0) to lit (level 1), or a plain disc without it.
// The owner sets level and repaints.
class PowerLamp : public juce::Component
{
public:
    static constexpr int frameCount = 16;

    PowerLamp(const char* fileName, juce::Colour fallbackColour);
    ~PowerLamp() override;

    void paint(juce::Graphics& g) override;

    Filmstrip filmstrip;
    juce::Colour colour;
    float level = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PowerLamp)
};
