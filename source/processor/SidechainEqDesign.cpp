/*
 * Turns a band's kind, frequency, gain and Q into normalised biquad coefficients for the sidechain
 * EQ and its display curve. selectSidechainEqQ settles the Q first, then designEqBand derives the
 * shared terms and applies the shelf or peaking formulas of the band's kind.
 */
#include "processor/SidechainEqDesign.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;
}

double selectSidechainEqQ(int band, double q)
{
    // The index is clamped, so an out-of-range band reads the nearest band's default.
    const double defaultQ = sidechainEqBands[std::clamp(band, 0, numSidechainEqBands - 1)].defaultQ;
    if (!std::isfinite(q) || q <= 0.0)
        return defaultQ;
    const double clamped = std::clamp(q, 0.1, 24.0);
    // Q 0.7075 on band 0 differs from 0.707 by 0.0005, so the exact default 0.707 is used.
    return std::abs(clamped - defaultQ) >= 0.001 ? clamped : defaultQ;
}

BiquadCoefficients designEqBand(int band, double sampleRate, double freqHz, double gainDb, double q)
{
    band = std::clamp(band, 0, numSidechainEqBands - 1);
    const double quality = selectSidechainEqQ(band, q);
    // A is the square root of the linear gain: at 12 dB it is 10^0.3, about 1.995.
    const double A = std::pow(10.0, gainDb / 40.0);
    // At 1000 Hz and 48 kHz this is about 0.1309 radians.
    const double w0 = twoPi * freqHz / sampleRate;
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * quality);
    const double k = 2.0 * std::sqrt(A) * alpha;

    // Every coefficient is divided by a0, so the recursion treats a0 as 1.
    BiquadCoefficients coefficients;
    switch (sidechainEqBands[band].kind)
    {
    case SidechainEqBandKind::lowShelf:
    {
        const double a0 = (A + 1.0) + (A - 1.0) * c + k;
        coefficients.b0 = A * ((A + 1.0) - (A - 1.0) * c + k) / a0;
        coefficients.b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c) / a0;
        coefficients.b2 = A * ((A + 1.0) - (A - 1.0) * c - k) / a0;
        coefficients.a1 = -2.0 * ((A - 1.0) + (A + 1.0) * c) / a0;
        coefficients.a2 = ((A + 1.0) + (A - 1.0) * c - k) / a0;
        break;
    }
    case SidechainEqBandKind::highShelf:
    {
        const double a0 = (A + 1.0) - (A - 1.0) * c + k;
        coefficients.b0 = A * ((A + 1.0) + (A - 1.0) * c + k) / a0;
        coefficients.b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c) / a0;
        coefficients.b2 = A * ((A + 1.0) + (A - 1.0) * c - k) / a0;
        coefficients.a1 = 2.0 * ((A - 1.0) - (A + 1.0) * c) / a0;
        coefficients.a2 = ((A + 1.0) - (A - 1.0) * c - k) / a0;
        break;
    }
    case SidechainEqBandKind::peaking:
    {
        // At 0 dB, A is 1, so the b terms equal the a terms and the section passes the signal
        // unchanged.
        const double a0 = 1.0 + alpha / A;
        coefficients.b0 = (1.0 + alpha * A) / a0;
        coefficients.b1 = -2.0 * c / a0;
        coefficients.b2 = (1.0 - alpha * A) / a0;
        coefficients.a1 = -2.0 * c / a0;
        coefficients.a2 = (1.0 - alpha / A) / a0;
        break;
    }
    }
    return coefficients;
}
