#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// One row of the compiled factory table. Gains in dB, mix in percent, scHpf in Hz; attack and release are
// the knobs' normalised positions; revision and ratio are choice indices.
struct FactoryPresetSpec
{
    const char* name;
    const char* category;
    int revision;
    float input;
    float output;
    float attack;
    float release;
    int ratio;
    float mix;
    float scHpf;
    float saturation;
    float scEqGain[4];
};

// A ready-to-apply factory preset: its listed name, its menu category and the (parameter id, real value)
// pairs that loading it sets, in the order they are set.
struct FactoryPreset
{
    juce::String name;
    juce::String category;
    std::vector<std::pair<juce::String, float>> values;
};

constexpr int numFactoryPresets = 31;

// The revision label that a listed name carries, for a revision index clamped to 0..4.
juce::String getFactoryRevisionLabel(int revision);

// Appends (id, value) for channel A and then (id + "B", value) for channel B.
void addChannelValue(FactoryPreset& preset, const juce::String& parameterId, float value);

FactoryPreset makeFactoryPreset(const FactoryPresetSpec& spec);

// The factory presets in table order, built anew on every call.
std::vector<FactoryPreset> createFactoryPresets();
