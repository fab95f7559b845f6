/*
 * Computes the display's response curves with the processing code's own gain computer and EQ band
 * design, so plots follow the audio path. The sidechain curve is built in two steps:
 * designDisplayEqBands designs the four bands once, then sidechainResponseDb sums, per frequency,
 * the dB responses of the HPF and each enabled band.
 */
#include "gui/DisplayCurves.h"

#include "gui/DisplayMath.h"
#include "processor/GainModel.h"

#include <cmath>
#include <complex>

namespace
{
constexpr double eqEnableThresholdDb = 0.05;
constexpr double hpfEnableThresholdHz = 20.5;
} // namespace

double compCurvePoint(double levelDb, int ratioIndex, float grLimit, int revisionIndex)
{
    return applyGrLimit(computeGainReduction(levelDb, ratioIndex, revisionIndex),
                        static_cast<double>(grLimit));
}

EqBandDesign designDisplayEqBands(const float frequencyHz[4], const float gainDb[4], const float q[4],
                                  double sampleRate)
{
    EqBandDesign design;
    for (int band = 0; band < 4; ++band)
    {
        // A disabled band keeps zeroed coefficients and is skipped by sidechainResponseDb.
        design.enabled[band] = std::abs(static_cast<double>(gainDb[band])) > eqEnableThresholdDb;
        if (design.enabled[band])
            design.coefficients[band] =
                designEqBand(band, sampleRate, frequencyHz[band], gainDb[band], q[band]);
    }
    return design;
}

double biquadMagnitudeDb(const BiquadCoefficients& c, double frequencyHz, double sampleRate)
{
    // Evaluates the transfer function on the unit circle; std::norm gives the squared magnitude,
    // hence 10 log10, and the tiny terms keep a zero numerator or denominator from yielding
    // infinity.
    const double omega = juce::MathConstants<double>::twoPi * frequencyHz / sampleRate;
    const std::complex<double> z1 = std::polar(1.0, -omega);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> numerator = c.b0 + c.b1 * z1 + c.b2 * z2;
    const std::complex<double> denominator = 1.0 + c.a1 * z1 + c.a2 * z2;
    return 10.0 * std::log10(std::norm(numerator) / (std::norm(denominator) + 1.0e-30) + 1.0e-30);
}

double sidechainResponseDb(double frequencyHz, double hpfHz, const EqBandDesign& bands, double sampleRate)
{
    double db = 0.0;
    if (hpfHz > hpfEnableThresholdHz)
        db += butterworthHighPassDb(frequencyHz, hpfHz);
    // Cascaded stages multiply, so their dB responses add.
    for (int band = 0; band < 4; ++band)
        if (bands.enabled[band])
            db += biquadMagnitudeDb(bands.coefficients[band], frequencyHz, sampleRate);
    return db;
}
