#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Parameters that belong to the plug-in's setup in the host's project rather than to a preset:
// never saved into a preset and never changed by loading one.
const std::vector<juce::String>& getNonPresetParameterIds();
bool isNonPresetParameterId(const juce::String& parameterId);

// The processor settings kept as attributes of the state root; never part of a preset.
const std::vector<juce::Identifier>& getGlobalSettingIds();

// Root property naming the current preset, stored with the plug-in state.
extern const juce::Identifier presetNameProperty;
// Root property of a preset file naming the product that saved it.
extern const juce::Identifier presetProductProperty;

// Removes the global settings and the non-preset parameters from a copy of the state.
void stripNonPresetState(juce::ValueTree& state);

// Builds the state that loading a preset puts in place, afresh: a tree of the live state's type with one
// parameter element per preset parameter, taken from the first element of the preset that carries its
// id (finite values clamped to the parameter's range, otherwise its default), and the non-preset
// parameters at their current values. Nothing else of the preset is kept.
juce::ValueTree buildLoadedPresetState(const juce::XmlElement& preset,
                                       juce::AudioProcessorValueTreeState& apvts);
