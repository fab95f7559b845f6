#pragma once

#include "processor/ChannelState.h"
#include "processor/VelloxProcessor.h"

// What one call of processBlock reads once and accumulates for its meters.
struct VelloxProcessor::BlockContext
{
    int numSamples = 0;
    int numChannels = 0; // main channels processed: 1 or 2

    bool bypass = false;
    bool midSide = false;
    bool dual = false;
    bool summedSidechain = false;
    bool external = false;
    bool analyserOn = false;
    bool listen = false;
    bool oversampledDetector = false;
    int factor = 1;

    ChannelParameters snapA, snapB;

    const float* sidechain[2]{};

    float inPeak[2]{}, inRms[2]{};
    double maxEnv[2]{}, maxLimit[2]{};
    float outPeak[2]{};
    double outSumSq[2]{};
};
