/*
 * Derives the envelope's one-pole coefficients and release blend from its normalised attack and
 * release controls, through the three-point timing maps.
 */
#include "processor/GainEnvelope.h"

#include "processor/GainModel.h"
#include "processor/ModelTables.h"

#include <algorithm>
#include <cmath>

namespace
{
double onePoleCoefficient(double timeMs, double sampleRate)
{
    // This is the coefficient for a time constant of timeMs. For example, 1 ms at 48 kHz is 48
    // samples, so exp(-1/48) is about 0.979.
    return std::exp(-1.0 / (timeMs * 0.001 * sampleRate));
}
} // namespace

void GainEnvelope::setTiming(double newAttack, double newRelease)
{
    attack = std::clamp(newAttack, 0.0, 1.0);
    release = std::clamp(newRelease, 0.0, 1.0);
    updateTimingCoefficients();
}

void GainEnvelope::updateTimingCoefficients()
{
    const auto& breakpoints = timingBreakpoints();
    attackCoef = onePoleCoefficient(attackTimeMs(attack), sampleRate);
    release1Coef =
        onePoleCoefficient(interpolateThreePoint(breakpoints, releaseStage1Table(), release), sampleRate);
    release2Coef =
        onePoleCoefficient(interpolateThreePoint(breakpoints, releaseStage2Table(), release), sampleRate);
    releaseBlend = interpolateThreePoint(breakpoints, releaseBlendTable(), release);
}
