#pragma once

#include <array>

// The compressor's constant model tables. Each accessor returns a table that is filled once, on first
// use, under the thread-safe initialisation of function-local statics; later calls only read it.

constexpr int numModelRevisions = 5; // index order of `Revision`
constexpr int numModelRatios = 5;    // index order of `Ratio`
constexpr int gainCurveValuesPerEntry = 3;
constexpr int gainCurveTableSize = numModelRevisions * numModelRatios * gainCurveValuesPerEntry;

// Offsets of one gain-curve entry's values: threshold T (dB), knee width W (dB), ratio R.
constexpr int gainCurveThreshold = 0;
constexpr int gainCurveKneeWidth = 1;
constexpr int gainCurveRatio = 2;

using GainCurveTable = std::array<double, gainCurveTableSize>;
using TimingTable = double[3];
using RevisionTable = std::array<double, numModelRevisions>;

// Revision-major, then ratio, then {T, W, R}.
const GainCurveTable& gainCurveTable();

// Breakpoints x0 < x1 < x2 of every timing map on the normalised control axis.
const TimingTable& timingBreakpointTable();
// Values at the three breakpoints: attack time, the two release stages (ms), the weight of release
// stage 1 in the envelope output, and the release knob's displayed time (ms).
const TimingTable& attackTimeTable();
const TimingTable& releaseStage1Table();
const TimingTable& releaseStage2Table();
const TimingTable& releaseBlendTable();
const TimingTable& releaseDisplayTable();

// Saturation character per revision: the drive amount at a saturation of 0, the factor on the
// "saturation" control, and the bias amount (0..1 scales).
const RevisionTable& driveFloorTable();
const RevisionTable& driveScaleTable();
const RevisionTable& driveBiasTable();
