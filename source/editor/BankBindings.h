#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The button banks' getters and setters, bound to one choice parameter that may be missing.

// The selected ratio index; 0 without the parameter.
int getRatioValue(const juce::AudioParameterChoice* parameter);
// The selected revision index; 4 ("Rev H") without the parameter.
int getRevisionValue(const juce::AudioParameterChoice* parameter);
// Writes the choice as one complete host gesture, even when it is already selected; ignored without
// the parameter.
void setRatioValue(juce::AudioParameterChoice* parameter, int index);
void setRevisionValue(juce::AudioParameterChoice* parameter, int index);
