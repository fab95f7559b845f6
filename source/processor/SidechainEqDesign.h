#pragma once

#include "processor/Biquad.h"

// Band design of the four-band sidechain EQ, shared by the detector and the display's response curve.

constexpr int numSidechainEqBands = 4;

enum class SidechainEqBandKind
{
    lowShelf,
    peaking,
    highShelf
};

struct SidechainEqBand
{
    SidechainEqBandKind kind;
    double minHz, maxHz, defaultQ;
};

// Band 0 low shelf, bands 1 and 2 peaking, band 3 high shelf.
constexpr SidechainEqBand sidechainEqBands[numSidechainEqBands] = {
    {SidechainEqBandKind::lowShelf, 30.0, 300.0, 0.707},
    {SidechainEqBandKind::peaking, 100.0, 2000.0, 0.9},
    {SidechainEqBandKind::peaking, 500.0, 8000.0, 0.9},
    {SidechainEqBandKind::highShelf, 2000.0, 18000.0, 0.707},
};

constexpr double sidechainEqMaxGainDb = 12.0;

// The Q a band is designed with: a finite positive q clamped to 0.1..24, unless it is within 0.001 of
// the band's default, which is then used exactly; anything else gives the default.
double selectSidechainEqQ(int band, double q);

// Shelf (slope 1) or peaking biquad of the given band (0..3, clamped) at fs, for f, gain and q as given
// (no range clamping of f or gain here).
BiquadCoefficients designEqBand(int band, double sampleRate, double freqHz, double gainDb, double q);
