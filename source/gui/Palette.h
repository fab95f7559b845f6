#pragma once

#include <juce_graphics/juce_graphics.h>

// The fixed colours of the front panel, shared by every component and the editor.
// Colours with another alpha are derived at the point of use.
struct Palette
{
    static inline const juce::Colour tickDim{0xff40444c};
    static inline const juce::Colour grid{0xff2a2d34};
    static inline const juce::Colour accent{0xff4fae78};
    static inline const juce::Colour text{0xffe2e4e8};
    static inline const juce::Colour scaleText{0xff9a9890};
    static inline const juce::Colour knobOutline{0xff2e3138};
    static inline const juce::Colour knobCap{0xff191c21};
    static inline const juce::Colour trimKnobCap{0xffe9e7df};
    static inline const juce::Colour panel{0xff181a1f};
    static inline const juce::Colour headerLine{0xff0d0e11};
    static inline const juce::Colour textDim{0xff80858e};
    static inline const juce::Colour amber{0xfff2c14c};
    static inline const juce::Colour background{0xff3e2a1c};
    static inline const juce::Colour panelFallback{0xff5c3d28};
    static inline const juce::Colour red{0xffe05a4e};
    static inline const juce::Colour blue{0xff3f6fa8};
    static inline const juce::Colour header{0xff17191d};
    static inline const juce::Colour headerButton{0xff101114};
};
