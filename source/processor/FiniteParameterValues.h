#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A stored value such as "nan" or "1e99" would turn a parameter non-finite and poison the filter and
// envelope state that reads it. Before a state tree replaces the parameters, every "PARAM" child of
// its root whose value does not convert to a finite float gets its parameter's default instead.
void replaceNonFiniteParameterValues(juce::ValueTree& state,
                                     const juce::AudioProcessorValueTreeState& parameters);
