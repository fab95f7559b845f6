#include "processor/ModelTables.h"

// How the model is voiced.
//
// Gain curve. The detector level is an instantaneous peak, so the curve is voiced on peaks: a table
// threshold T sits 9 dB above the knee centre, so the knees are centred between about -20 and -13 dBFS of
// detector level and the input gain drives the program into them. Within a revision the threshold rises
// with the ratio and the knee narrows, as on a classic peak limiter: "4" is a soft leveller, "20" a
// near-brick limiter. "All" drops the threshold, takes the widest knee and a ratio far beyond 20, so it
// grabs hard and early. Rev A sits low with firm knees and ratios a touch above nominal; Rev AE follows
// it a dB higher and softer; LN is the cleanest leveller, lowest at "4" with even knees; Rev F softens
// the knee and runs ratios slightly under nominal for transparent work; Rev H, the default, has the
// highest thresholds and the smoothest knees. Program peaking near -6 dBFS (about -18 dBFS RMS) gets
// about 2 dB of reduction from Rev H at "4" with 2 dB of input gain, and close to 20 dB from Rev A at
// "All" with 12 dB.
//
// Timing. Attack runs from 20 us (catches single-cycle transients) through 200 us at the centre to 1 ms,
// which lets a drum's front edge through. Release has two stages running together: a fast stage (20 to
// 250 ms) that recovers from short peaks and a slow stage (150 ms to 2 s) that holds sustained
// reduction; the fast stage weighs more at short settings, so short settings pump and long settings
// ride the program. The release knob shows the time in which the blend recovers about three quarters of
// a reduction, from 45 ms to 1.2 s.
//
// Saturation. The drive amount maps to a tanh drive of 0.05 (clean) to 7 (crushed). Every revision keeps
// a small floor of colour and a ceiling below the harshest setting; Rev A and AE carry the most colour
// and asymmetry (even harmonics), LN the least.

namespace
{
// clang-format off
constexpr GainCurveTable gainCurveValues = {
    //   T      W     R       ratio
    // Rev A
     -10.0,   6.0,   4.2, // 4
      -9.0,   5.0,   8.5, // 8
      -8.0,   4.0,  12.5, // 12
      -7.0,   3.0,  21.0, // 20
     -11.0,  14.0,  40.0, // All
    // Rev AE
      -9.0,   7.0,   4.0, // 4
      -8.0,   6.0,   8.0, // 8
      -7.0,   5.0,  12.0, // 12
      -6.0,   4.0,  20.0, // 20
     -10.0,  15.0,  36.0, // All
    // LN
     -10.5,   6.0,   4.0, // 4
      -9.0,   5.5,   8.0, // 8
      -8.0,   4.5,  12.0, // 12
      -7.0,   3.5,  20.0, // 20
     -11.0,  14.0,  32.0, // All
    // Rev F
      -8.0,   8.0,   3.8, // 4
      -7.0,   7.0,   7.6, // 8
      -6.0,   6.0,  11.5, // 12
      -5.0,   5.0,  19.0, // 20
     -10.0,  16.0,  30.0, // All
    // Rev H
      -7.5,   8.0,   4.0, // 4
      -6.5,   7.0,   8.0, // 8
      -5.5,   6.0,  12.0, // 12
      -4.5,   5.0,  20.0, // 20
      -9.0,  18.0,  28.0, // All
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
