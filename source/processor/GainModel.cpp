#include "processor/GainModel.h"

#include "processor/ModelTables.h"

#include <algorithm>

double computeGainReduction(double levelDb, int ratioIndex, int revisionIndex)
{
    const int ratio = std::clamp(ratioIndex, 0, numModelRatios - 1);
    const int revision = std::clamp(revisionIndex, 0, numModelRevisions - 1);
    const double* entry =
        gainCurveTable().data() + (revision * numModelRatios + ratio) * gainCurveValuesPerEntry;
    const double threshold = entry[gainCurveThreshold];
    const double kneeWidth = entry[gainCurveKneeWidth];
    const double ratioFactor = entry[gainCurveRatio];

    // The knee is centred 9 dB below the table threshold.
    double excess = levelDb + 9.0 - threshold;
    const double halfKnee = kneeWidth * 0.5;
    if (excess <= -halfKnee)
        excess = 0.0;
    else if (excess < halfKnee)
        excess = (excess + halfKnee) * (excess + halfKnee) / (2.0 * kneeWidth);

    return (1.0 - 1.0 / ratioFactor) * excess;
}

double softKneeCurve(double x, double threshold, double kneeWidth, double slope)
{
    const double kneeStart = threshold - kneeWidth * 0.5;
    double y;
    if (x <= kneeStart)
        y = x;
    else if (x - kneeStart >= kneeWidth)
        y = (x - threshold) * slope + threshold;
    else
        y = x + (slope - 1.0) / (2.0 * kneeWidth) * (x - kneeStart) * (x - kneeStart);
    return std::max(y, 0.0);
}

double applyGrLimit(double gainReductionDb, double grLimit)
{
    if (grLimit <= 0.5)
        return gainReductionDb;

    const double ceilingDb = 20.0 - std::clamp(grLimit, 0.0, 100.0) / 100.0 * 20.0;
    const double slope = 0.08 * std::clamp(ceilingDb * 0.5, 0.0, 1.0);
    return softKneeCurve(gainReductionDb, ceilingDb, 4.0, slope);
}

const double (&timingBreakpoints())[3]
{
    return timingBreakpointTable();
}

double interpolateThreePoint(const double breakpoints[3], const double values[3], double x)
{
    double f = x;
    if (x > breakpoints[2])
        f = breakpoints[2];
    if (x < breakpoints[0])
        f = breakpoints[0];

    if (f <= breakpoints[1])
        return values[0] + (values[1] - values[0]) * (f - breakpoints[0]) / (breakpoints[1] - breakpoints[0]);
    return values[1] + (values[2] - values[1]) * (f - breakpoints[1]) / (breakpoints[2] - breakpoints[1]);
}

double attackTimeMs(double attack)
{
    return interpolateThreePoint(timingBreakpoints(), attackTimeTable(), attack);
}

double releaseTimeMs(double release)
{
    return interpolateThreePoint(timingBreakpoints(), releaseDisplayTable(), release);
}
