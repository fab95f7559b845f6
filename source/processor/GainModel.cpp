/*
 * Builds gain curves and GR Limit stages from the model tables and evaluates the three-point
 * timing maps. The index and double-argument wrappers rebuild the resolved struct on every call.
 */
#include "processor/GainModel.h"

#include "processor/ModelTables.h"

#include <algorithm>

GainCurve gainCurve(int ratioIndex, int revisionIndex)
{
    const int ratio = std::clamp(ratioIndex, 0, numModelRatios - 1);
    const int revision = std::clamp(revisionIndex, 0, numModelRevisions - 1);
    const double* entry =
        gainCurveTable().data() + (revision * numModelRatios + ratio) * gainCurveValuesPerEntry;
    GainCurve curve;
    curve.threshold = entry[gainCurveThreshold];
    curve.kneeWidth = entry[gainCurveKneeWidth];
    curve.halfKnee = curve.kneeWidth * 0.5;
    curve.slope = 1.0 - 1.0 / entry[gainCurveRatio];
    return curve;
}

double computeGainReduction(double levelDb, int ratioIndex, int revisionIndex)
{
    return gainReductionOnCurve(gainCurve(ratioIndex, revisionIndex), levelDb);
}

GrLimitStage grLimitStage(double grLimit)
{
    GrLimitStage stage;
    stage.active = !(grLimit <= 0.5);
    if (stage.active)
    {
        // A grLimit of 50 gives a 10 dB ceiling and the full slope of 0.08. The slope only shrinks
        // once the ceiling falls below 2 dB, which means a grLimit above 90.
        stage.ceilingDb = 20.0 - std::clamp(grLimit, 0.0, 100.0) / 100.0 * 20.0;
        stage.slope = 0.08 * std::clamp(stage.ceilingDb * 0.5, 0.0, 1.0);
    }
    return stage;
}

double applyGrLimit(double gainReductionDb, double grLimit)
{
    return applyGrLimit(gainReductionDb, grLimitStage(grLimit));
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

    // Each side of the middle breakpoint is linear. With breakpoints 0, 0.5, 1 and attack values
    // 0.02, 0.2, 1.0, x = 0.25 gives 0.02 + 0.18 * 0.5 = 0.11 ms.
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
