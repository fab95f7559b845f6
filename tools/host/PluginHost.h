#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace vellox::host
{
// Loads the first plug-in class of a VST3 bundle through JUCE's VST3 hosting, as a DAW does.
// Must be called on the message thread. On failure returns null and fills errorMessage.
std::unique_ptr<juce::AudioPluginInstance> loadVst3(const juce::File& bundle, double sampleRate,
                                                    int blockSize, juce::String& errorMessage);

// The gain reduction (dB, 0 or negative) that the plug-in's VST3 component reports through the
// PreSonus gain-reduction extension, or nothing when the component does not answer it.
std::optional<double> queryReportedGainReduction(juce::AudioPluginInstance& instance);

// VST3 knows parameters by number only; JUCE's VST3 wrapper derives that number from the string id.
juce::String vst3ParameterNumberFor(const juce::String& parameterId);

// Finds a parameter by its string identifier or its VST3 parameter number.
juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& instance, const juce::String& id);

// Sets a parameter from a text in its own units or choice name; false when the id is unknown.
bool setParameterFromText(juce::AudioPluginInstance& instance, const juce::String& id,
                          const juce::String& text);

struct RenderResult
{
    juce::AudioBuffer<float> output;
    int latencySamples = 0;
    std::optional<double> reportedGainReductionDb; // read after the last block
};

// Runs the input (and an optional sidechain) through the prepared plug-in block by block. The
// caller sets the bus layout first; the output has the main bus's channel count.
RenderResult render(juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input,
                    const juce::AudioBuffer<float>* sidechain, double sampleRate, int blockSize);
} // namespace vellox::host
