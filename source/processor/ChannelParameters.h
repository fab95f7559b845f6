#pragma once

#include "processor/SidechainEqDesign.h"

#include <atomic>

class VelloxProcessor;
namespace juce
{
class AudioProcessorValueTreeState;
}

// One channel's parameter set read at one moment, converted to the units the blocks take. The initial
// values stand in for any parameter that cannot be read.
struct ChannelParameters
{
    double inputGain = 1.0;  // linear
    double outputGain = 1.0; // linear
    double mix = 1.0;        // 0..1, 1 fully wet
    double scHpf = 20.0;     // Hz, below Nyquist
    double grLimit = 0.0;    // 0..100
    double attack = 0.5;     // 0..1
    double release = 0.5;    // 0..1
    double saturationDrive = 0.0;
    double eqFreq[numSidechainEqBands] = {}; // Hz, below Nyquist
    double eqGain[numSidechainEqBands] = {}; // dB
    double eqQ[numSidechainEqBands] = {};
    int ratio = 0;    // `Ratio` index
    int revision = 4; // `Revision` index
    double saturationBias = 0.0;
};

// The parameter tree's atomics behind one channel's set, looked up once so that a snapshot on the audio
// thread is a handful of loads rather than a map search per parameter. A missing parameter stays null.
struct ChannelParameterSources
{
    const std::atomic<float>* input = nullptr;
    const std::atomic<float>* output = nullptr;
    const std::atomic<float>* attack = nullptr;
    const std::atomic<float>* release = nullptr;
    const std::atomic<float>* mix = nullptr;
    const std::atomic<float>* scHpf = nullptr;
    const std::atomic<float>* grLimit = nullptr;
    const std::atomic<float>* ratio = nullptr;
    const std::atomic<float>* revision = nullptr;
    const std::atomic<float>* saturation = nullptr;
    const std::atomic<float>* eqFreq[numSidechainEqBands] = {};
    const std::atomic<float>* eqGain[numSidechainEqBands] = {};
    const std::atomic<float>* eqQ[numSidechainEqBands] = {};
};

ChannelParameterSources resolveChannelParameterSources(const juce::AudioProcessorValueTreeState& parameters,
                                                       const char* suffix);

// Current real value of the parameter baseId + suffix, or fallback when there is none. Does not
// allocate, so the audio thread may call it.
float getChannelParameterValue(const VelloxProcessor& processor, const char* baseId, const char* suffix,
                               float fallback);

// Reads channel A's set (suffix "") or channel B's ("B"); "revision" and "saturation" are global and
// shared by both. Frequencies are clamped below Nyquist at the processor's base rate. Does not allocate.
ChannelParameters snapshotChannelParameters(const VelloxProcessor& processor, const char* suffix);

// The same from sources resolved beforehand; baseRate bounds the frequencies.
ChannelParameters snapshotChannelParameters(const ChannelParameterSources& sources, double baseRate);
