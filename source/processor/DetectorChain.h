#pragma once

#include "processor/ChannelParameters.h"
#include "processor/GainEnvelope.h"
#include "processor/GainModel.h"

#include <algorithm>
#include <cmath>

// The static curve and GR Limit stage of one channel, resolved once per block.
struct GainComputer
{
    GainCurve curve;
    GrLimitStage limit;
};

GainComputer makeGainComputer(const ChannelParameters& parameters);

// Filtered detector samples through the gain computer, the GR Limit stage and the envelope: reductionDb[i]
// receives the envelope output (gain reduction in dB) for filtered[i]. Raises maxLimit to the most the GR
// Limit stage removed and maxEnv to the largest envelope output. The envelope runs sample by sample; the
// level's logarithm runs over whole chunks.
void runGainComputer(GainEnvelope& envelope, const GainComputer& computer, const double* filtered,
                     double* reductionDb, int count, double& maxLimit, double& maxEnv);

// Linear gains for gain reductions in dB, in place: 10^(-dB/20), as an exponential, which costs less than
// pow.
void reductionsToGains(double* values, int count);

// The linked detector input: the larger rectified channel or, summed, the magnitude of their average.
inline double linkedDetectorInput(double left, double right, bool summed)
{
    return summed ? std::abs((left + right) * 0.5) : std::max(std::abs(left), std::abs(right));
}
