#include "processor/ModelTables.h"

// How the model is voiced.
//
// Gain curve. The detector level is an instantaneous peak, so the curve is voiced on peaks: a table
// threshold T sits 9 dB above the knee centre, so the knees are centred between about -13 and -4 dBFS of
// detector level. Within a revision the threshold rises with the ratio and the knee narrows, as on a
// classic peak limiter: "4" is a soft leveller, "20" a near-brick limiter. "All" drops the threshold,
// takes the widest knee and a ratio beyond 20, so it grabs hard and early. Rev A is the hottest and
// firmest, with ratios a touch above nominal; Rev AE follows it a little softer; LN is clean and even;
// Rev F softens the knee and runs ratios slightly under nominal for transparent work; Rev H, the
// default, has the highest thresholds and the smoothest knees. With input gains of 2 to 16 dB, program
// peaking near -6 dBFS gets from a couple of dB ("4", Rev H) to about 20 dB ("All", Rev A) of reduction.
//
// Timing. Attack runs from 20 us (catches single-cycle transients) through 200 us at the centre to 1 ms,
// which lets a drum's front edge through. Release has two stages running together: a fast stage (20 to
// 250 ms) that recovers from short peaks and a slow stage (150 ms to 2 s) that holds sustained
// reduction; the fast stage weighs more at short settings, so short settings pump and long settings
// ride the program. The release knob shows the time in which the blend recovers most of a typical
// peak, from 45 ms to 1.2 s.
//
// Saturation. The drive amount maps to a tanh drive of 0.05 (clean) to 7 (crushed). Every revision keeps
// a small floor of colour and a ceiling below the harshest setting; Rev A and AE carry the most colour
// and asymmetry (even harmonics), LN the least.

namespace
{
// clang-format off
constexpr GainCurveTable gainCurveValues = {
    //  T      W      R          ratio
    // Rev A
    -2.0,  6.0,  4.2,     //  4
    -1.0,  5.0,  8.5,     //  8
     0.0,  4.0, 12.5,     // 12
     1.0,  3.0, 21.0,     // 20
    -4.0, 14.0, 40.0,     // All
    // Rev AE
    -1.0,  7.0,  4.0,
     0.0,  6.0,  8.0,
     1.0,  5.0, 12.0,
     2.0,  4.0, 20.0,
    -3.0, 15.0, 36.0,
    // LN
     0.0,  6.0,  4.0,
     1.0,  5.5,  8.0,
     2.0,  4.5, 12.0,
     3.0,  3.5, 20.0,
    -2.0, 14.0, 32.0,
    // Rev F
     1.5,  8.0,  3.8,
     2.5,  7.0,  7.6,
     3.5,  6.0, 11.5,
     4.5,  5.0, 19.0,
    -1.0, 16.0, 30.0,
    // Rev H
     2.5,  8.0,  4.0,
     3.5,  7.0,  8.0,
     4.5,  6.0, 12.0,
     5.5,  5.0, 20.0,
     0.0, 18.0, 28.0,
};
// clang-format on
} // namespace

const GainCurveTable& gainCurveTable()
{
    static constexpr GainCurveTable table = gainCurveValues;
    return table;
}

const TimingTable& timingBreakpointTable()
{
    static constexpr double table[3] = {0.0, 0.5, 1.0};
    return table;
}

const TimingTable& attackTimeTable()
{
    static constexpr double table[3] = {0.02, 0.2, 1.0};
    return table;
}

const TimingTable& releaseStage1Table()
{
    static constexpr double table[3] = {20.0, 60.0, 250.0};
    return table;
}

const TimingTable& releaseStage2Table()
{
    static constexpr double table[3] = {150.0, 600.0, 2000.0};
    return table;
}

const TimingTable& releaseBlendTable()
{
    static constexpr double table[3] = {0.8, 0.6, 0.45};
    return table;
}

const TimingTable& releaseDisplayTable()
{
    static constexpr double table[3] = {45.0, 280.0, 1200.0};
    return table;
}

const RevisionTable& driveFloorTable()
{
    static constexpr RevisionTable table = {0.12, 0.10, 0.03, 0.06, 0.05};
    return table;
}

const RevisionTable& driveScaleTable()
{
    static constexpr RevisionTable table = {0.85, 0.9, 0.7, 0.75, 0.8};
    return table;
}

const RevisionTable& driveBiasTable()
{
    static constexpr RevisionTable table = {0.15, 0.2, 0.05, 0.1, 0.08};
    return table;
}
