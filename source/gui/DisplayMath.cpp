/*
 * Holds the display's stateless helpers: layout of the frame, title and plot areas, and the
 * mapping between EQ frequency and gain and plot pixels with its inverses. It also covers Hann
 * windowing, dB conversion and decay for the spectrum, plus readout text.
 */
#include "gui/DisplayMath.h"

#include <cmath>

namespace
{
constexpr float lowestFrequencyHz = 20.0f;
constexpr double frequencyDecades = 1000.0; // 20 Hz .. 20 kHz
constexpr float gainSpanDb = 12.0f;
constexpr float gainHeightShare = 0.42f;
constexpr float spectrumFloorDb = -90.0f;
// A quarter of the frame length: the Hann window's coherent gain of one half times half the frame.
constexpr float fullScaleMagnitude = 512.0f;
} // namespace

DisplayGeometry computeDisplayGeometry(float width, float height)
{
    auto nonNegative = [](float v)
    {
        return juce::jmax(0.0f, v);
    };
    DisplayGeometry geometry;
    // The frame is inset 1 px each side and the inner area a further 3 px, with the title at its
    // bottom and the plot above; 200 by 120 gives frame 198 by 118, title {4, 102, 192, 14} and
    // plot {7, 6, 186, 94}.
    geometry.frameWidth = nonNegative(width - 2.0f);
    geometry.frameHeight = nonNegative(height - 2.0f);
    const float innerWidth = nonNegative(geometry.frameWidth - 6.0f);
    const float innerHeight = nonNegative(geometry.frameHeight - 6.0f);
    const float titleHeight = juce::jmin(innerHeight, 14.0f);
    geometry.title = {4.0f, innerHeight + 4.0f - titleHeight, innerWidth, titleHeight};
    geometry.plot = {7.0f, 6.0f, nonNegative(innerWidth - 6.0f),
                     nonNegative(innerHeight - titleHeight - 4.0f)};
    return geometry;
}

float eqFrequencyToX(double frequencyHz, juce::Rectangle<float> plot)
{
    // Log scale over a 1000:1 span: 20 Hz maps to the left edge, 200 Hz a third across, 20 kHz the
    // right edge.
    const double position = std::log(frequencyHz / lowestFrequencyHz) / std::log(frequencyDecades);
    return plot.getX() + static_cast<float>(position) * plot.getWidth();
}

float eqGainToY(double gainDb, juce::Rectangle<float> plot)
{
    const float h = plot.getHeight();
    // Plus or minus 12 dB reach 42% of the height either side of centre, leaving a margin beyond
    // that.
    return plot.getY() + h / 2.0f - static_cast<float>(gainDb) / gainSpanDb * h * gainHeightShare;
}

double eqXToFrequency(float x, juce::Rectangle<float> plot)
{
    // Width is taken as at least 1 so an empty plot does not divide by zero.
    const double position = (x - plot.getX()) / juce::jmax(plot.getWidth(), 1.0f);
    return lowestFrequencyHz * std::pow(frequencyDecades, position);
}

double eqYToGain(float y, juce::Rectangle<float> plot)
{
    const float h = plot.getHeight();
    // An empty plot maps every y to 0 dB.
    if (h <= 0.0f)
        return 0.0;
    return (plot.getY() + h * 0.5f - y) / (h * gainHeightShare) * gainSpanDb;
}

void fillHannWindow(float* window, int size)
{
    // The size - 1 denominator makes the window symmetric, with the first and last samples at 0.
    const float denominator = static_cast<float>(size - 1);
    for (int i = 0; i < size; ++i)
        window[i] =
            0.5f - 0.5f * std::cos(static_cast<float>(2 * i) * juce::MathConstants<float>::pi / denominator);
}

float spectrumLevelDb(float fftMagnitude)
{
    const float m = fftMagnitude / fullScaleMagnitude;
    // Zero, negative and NaN magnitudes all go to the -90 dB floor.
    if (!(m > 0.0f))
        return spectrumFloorDb;
    return juce::jmax(20.0f * std::log10(m), spectrumFloorDb);
}

float nextSpectrumLevel(float previousDb, float newDb)
{
    if (newDb > previousDb)
        return newDb;
    // Rises at once and falls by 8% of the gap per frame, so -20 heading for -60 gives -23.2;
    // within 0.001 dB it snaps to the target so the decay ends.
    float e = 0.08f * newDb + 0.92f * previousDb;
    if (std::abs(e - newDb) < 0.001f)
        e = newDb;
    return e;
}

double butterworthHighPassDb(double frequencyHz, double cutoffHz)
{
    const double r = frequencyHz / cutoffHz;
    const double r4 = r * r * r * r;
    // Second-order Butterworth magnitude: -3.01 dB at the cutoff and about -12.3 dB an octave
    // below; the 1e-12 keeps 0 Hz finite at -120 dB.
    return 10.0 * std::log10(r4 / (r4 + 1.0) + 1.0e-12);
}

juce::String formatNodeReadout(double frequencyHz, double gainDb)
{
    // From 1 kHz up the frequency shows in kHz with two decimals, so 1500 Hz at +3 dB reads
    // 1.50kHz +3.0dB; below that it is a rounded integer, and negative gains carry their own minus
    // sign.
    const juce::String frequency = frequencyHz >= 1000.0 ? juce::String(frequencyHz / 1000.0, 2) + "k"
                                                         : juce::String(juce::roundToInt(frequencyHz));
    const juce::String sign = gainDb >= 0.0 ? "+" : "";
    return frequency + "Hz " + sign + juce::String(gainDb, 1) + "dB";
}

juce::String formatQReadout(double q)
{
    return "Q " + juce::String(q, 1);
}
