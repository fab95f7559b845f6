#pragma once

#include "gui/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The gain-reduction limit lamp of a channel strip: a soft glow under a 16-frame strip, both following
// shownLevel, which the owner eases toward targetLevel on its timer and then repaints.
class GrLimitLamp : public juce::Component
{
public:
    static constexpr int frameCount = 16;

    GrLimitLamp() = default;
    ~GrLimitLamp() override;

    void paint(juce::Graphics& g) override;

    // The glow's colour at this level, or transparent when the lamp is too dim to glow.
    juce::Colour glowColour() const;
    // The fallback disc's colour at this level.
    juce::Colour fallbackDiscColour() const;

    Filmstrip filmstrip;
    juce::Colour colour{0xffff8a1e};
    float targetLevel = 0.0f;
    float shownLevel = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GrLimitLamp)
};
