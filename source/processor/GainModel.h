#pragma once

// The compressor's static gain computer, GR Limit stage and timing maps. Pure functions of their
// arguments and of the model tables, shared by the audio path and the GUI (curves, knob texts), so what
// the user sees is computed by the code that processes the audio.

// Gain reduction in dB (positive lowers the gain) for a detector level in dBFS. Indices follow the
// `Ratio` and `Revision` choices and are clamped to 0..4.
double computeGainReduction(double levelDb, int ratioIndex, int revisionIndex);

// Soft-knee transfer: unity below the knee, slope above it, never negative.
double softKneeCurve(double x, double threshold, double kneeWidth, double slope);

// GR Limit stage for the channel's "grLimit" value (0..100): a soft ceiling of 20 - grLimit/5 dB on the
// gain reduction; off at 0.5 and below. Returns the limited gain reduction.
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
