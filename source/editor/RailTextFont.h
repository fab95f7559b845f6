#pragma once

#include <juce_graphics/juce_graphics.h>

// The small bold system face of the power rail texts. "Arial" where it is installed, else its
// metric-compatible stand-in "Liberation Sans"; empty when neither is, and the embedded bold face serves.
juce::String chooseRailTextFamily(const juce::StringArray& installedFamilies);

// The rail text font at this height, bold; the family is looked up once per process.
juce::Font getRailTextFont(float height);
