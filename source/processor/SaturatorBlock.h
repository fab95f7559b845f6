#pragma once

#include "processor/Saturator.h"

// Block forms of Saturator::process with the same arithmetic: tanh runs over whole chunks, which lets the
// vector implementation of the C library do two samples at a time where it exists.
constexpr int saturatorChunk = 256;

// samples[i] = saturator.process(samples[i], 1).
void saturateBlock(const Saturator& saturator, float* samples, int numSamples);

// samples[i] = saturator.process(samples[i], gains[i]); numSamples <= saturatorChunk.
void saturateChunkWithGains(const Saturator& saturator, float* samples, const double* gains, int numSamples);
