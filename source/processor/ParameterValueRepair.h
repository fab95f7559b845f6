#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Makes a state tree that is about to replace the parameters determine every parameter:
// - a stored value such as "nan" or "1e99" would turn a parameter non-finite and poison the filter and
//   envelope state that reads it, so such a value becomes the parameter's default;
// - a parameter the tree does not mention would keep whatever value the instance had, yet be saved
//   without a value and come back as its default next time, so it gets its default now;
// - every other value is stored as the number the parameter will read.
void repairParameterValues(juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters);
