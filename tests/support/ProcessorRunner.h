#pragma once

#include "processor/VelloxProcessor.h"

#include <functional>

// Drives a VelloxProcessor the way a host does: bus layout, preparation, parameter changes by their
// real values, and block-by-block rendering of whole signals.
namespace vellox::testing
{
using Set = juce::AudioChannelSet;

// Sets the parameter's real value (choices by index) as a host would, through its normalised value.
void setParameter(VelloxProcessor& processor, const juce::String& id, float realValue);

// Main bus in = out = main, sidechain bus as given (disabled by default).
void setLayout(VelloxProcessor& processor, const Set& main, const Set& sidechain = Set::disabled());

struct RenderOptions
{
    int blockSize = 512;
    const juce::AudioBuffer<float>* sidechain = nullptr;
    // Called before each block with the index of its first sample.
    std::function<void(int)> beforeBlock;
};

// Renders input through the prepared processor; returns the main bus output.
juce::AudioBuffer<float> render(VelloxProcessor& processor, const juce::AudioBuffer<float>& input,
                                const RenderOptions& options = {});

juce::AudioBuffer<float> makeSine(int channels, int samples, double frequency, float amplitude,
                                  double sampleRate = 48000.0);
juce::AudioBuffer<float> makeConstant(int channels, int samples, float value);

double rmsDb(const juce::AudioBuffer<float>& buffer, int channel, int start, int length);

// Delay in samples of output against input of a steady sine, from the phase of their cross-correlation.
double measureSineDelay(const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                        int channel, double frequency, double sampleRate, int start, int length);
} // namespace vellox::testing
