#pragma once

#include "processor/SidechainEqDesign.h"

// The display's curves, computed by the same gain model and filter design that process the audio.

// Gain reduction in dB that a channel applies to a static level: the gain computer followed by the
// GR Limit stage.
double compCurvePoint(double levelDb, int ratioIndex, float grLimit, int revisionIndex);

// The four sidechain-EQ bands of one parameter set, designed as the audio path designs them.
// A band whose gain is within +-0.05 dB is disabled and contributes nothing.
struct EqBandDesign
{
    BiquadCoefficients coefficients[4] = {};
    bool enabled[4] = {};
};
EqBandDesign designDisplayEqBands(const float frequencyHz[4], const float gainDb[4], const float q[4],
                                  double sampleRate);

// Magnitude in dB of one biquad (a0 = 1) at frequencyHz.
double biquadMagnitudeDb(const BiquadCoefficients& coefficients, double frequencyHz, double sampleRate);

// Response in dB of the sidechain HPF (off at 20.5 Hz and below) and the enabled EQ bands at frequencyHz.
double sidechainResponseDb(double frequencyHz, double hpfHz, const EqBandDesign& bands, double sampleRate);
