#pragma once

#include "processor/ChannelState.h"
#include "processor/GainModel.h"

#include <algorithm>
#include <cmath>

// One detector sample through the gain computer, the GR Limit stage and the envelope. Returns the
// envelope output (gain reduction in dB) and raises maxLimit to the amount the GR Limit stage removed.
inline double runGainComputer(GainEnvelope& envelope, const ChannelParameters& parameters, double filtered,
                              double& maxLimit)
{
    const double level = 20.0 * std::log10(std::abs(filtered) + 1e-9);
    const double reduction = computeGainReduction(level, parameters.ratio, parameters.revision);
    const double limited = applyGrLimit(reduction, parameters.grLimit);
    maxLimit = std::max(maxLimit, reduction - limited);
    return envelope.process(limited);
}

// Linear gain for a gain reduction in dB.
inline double reductionToGain(double reductionDb)
{
    return std::pow(10.0, -reductionDb / 20.0);
}

// The linked detector input: the larger rectified channel or, summed, the magnitude of their average.
inline double linkedDetectorInput(double left, double right, bool summed)
{
    return summed ? std::abs((left + right) * 0.5) : std::max(std::abs(left), std::abs(right));
}
