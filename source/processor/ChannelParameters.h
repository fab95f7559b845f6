#pragma once

#include "processor/SidechainEqDesign.h"

class VelloxProcessor;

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

// Current real value of the parameter baseId + suffix, or fallback when there is none. Does not
// allocate, so the audio thread may call it.
float getChannelParameterValue(const VelloxProcessor& processor, const char* baseId, const char* suffix,
                               float fallback);

// Reads channel A's set (suffix "") or channel B's ("B"); "revision" and "saturation" are global and
// shared by both. Frequencies are clamped below Nyquist at the processor's base rate. Does not allocate.
ChannelParameters snapshotChannelParameters(const VelloxProcessor& processor, const char* suffix);
