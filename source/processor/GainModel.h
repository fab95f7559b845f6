#pragma once

#include <algorithm>

// The compressor's static gain computer, GR Limit stage and timing maps. Pure functions of their
// arguments and of the model tables, shared by the audio path and the GUI (curves, knob texts), so what
// the user sees is computed by the code that processes the audio.

// The static curve of one ratio and revision, looked up once so that per-sample callers skip the table.
struct GainCurve
{
    double threshold = 0.0, kneeWidth = 0.0, halfKnee = 0.0, slope = 0.0; // slope = 1 - 1/ratio
};

// Indices follow the `Ratio` and `Revision` choices and are clamped to 0..4.
GainCurve gainCurve(int ratioIndex, int revisionIndex);

// Gain reduction in dB (positive lowers the gain) for a detector level in dBFS on the given curve.
inline double gainReductionOnCurve(const GainCurve& curve, double levelDb)
{
    // The knee is centred 9 dB below the table threshold.
    double excess = levelDb + 9.0 - curve.threshold;
    if (excess <= -curve.halfKnee)
        excess = 0.0;
    else if (excess < curve.halfKnee)
        excess = (excess + curve.halfKnee) * (excess + curve.halfKnee) / (2.0 * curve.kneeWidth);
    return curve.slope * excess;
}

// Gain reduction in dB for a detector level in dBFS, ratio and revision indices as for gainCurve.
double computeGainReduction(double levelDb, int ratioIndex, int revisionIndex);

// Soft-knee transfer: unity below the knee, slope above it, never negative.
inline double softKneeCurve(double x, double threshold, double kneeWidth, double slope)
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

// The GR Limit stage for one "grLimit" value, resolved once per block.
struct GrLimitStage
{
    bool active = false;
    double ceilingDb = 20.0, slope = 0.0;
};

// For the channel's "grLimit" value (0..100): a soft ceiling of 20 - grLimit/5 dB on the gain reduction;
// off at 0.5 and below.
GrLimitStage grLimitStage(double grLimit);

inline double applyGrLimit(double gainReductionDb, const GrLimitStage& stage)
{
    return stage.active ? softKneeCurve(gainReductionDb, stage.ceilingDb, 4.0, stage.slope) : gainReductionDb;
}

// Returns the gain reduction limited by the GR Limit stage of the given "grLimit" value.
double applyGrLimit(double gainReductionDb, double grLimit);

// Breakpoints of every timing map on the normalised control axis.
const double (&timingBreakpoints())[3];

// Piecewise-linear map through (breakpoints[k], values[k]); x is clamped to the outer breakpoints.
double interpolateThreePoint(const double breakpoints[3], const double values[3], double x);

// Attack time in ms for the normalised attack control.
double attackTimeMs(double attack);

// Release time in ms shown by the release knob; the audio path's two release stages have their own
// tables.
double releaseTimeMs(double release);
