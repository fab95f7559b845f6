#pragma once

#include <juce_graphics/juce_graphics.h>

// Geometry, mappings and number formats of the display, free of any component or processor state so the
// paint code, the mouse handling and the tests share one definition.

// Frame, title row and plot of a display of the given size; every difference is clamped at 0.
struct DisplayGeometry
{
    float frameWidth = 0.0f, frameHeight = 0.0f;
    juce::Rectangle<float> title;
    juce::Rectangle<float> plot;
};
DisplayGeometry computeDisplayGeometry(float width, float height);

// SC EQ plot: 20 Hz..20 kHz logarithmic across the width, +-12 dB over 42 % of the height each way.
float eqFrequencyToX(double frequencyHz, juce::Rectangle<float> plot);
float eqGainToY(double gainDb, juce::Rectangle<float> plot);
// Inverse mappings used by the node drag. A plot of width 0 counts as width 1; a plot without height
// has no gain axis and maps every position to 0 dB.
double eqXToFrequency(float x, juce::Rectangle<float> plot);
double eqYToGain(float y, juce::Rectangle<float> plot);

// Symmetric Hann window over the whole buffer, zero at both ends, not normalised.
void fillHannWindow(float* window, int size);

// Analyser level in dB of one FFT magnitude of a 2048-point Hann-windowed frame (full-scale sine: 0 dB),
// floored at -90 dB.
float spectrumLevelDb(float fftMagnitude);

// Spectrum ballistics per timer tick: rises at once, falls by 8 % of the distance per tick and snaps to
// the target within 0.001 dB.
float nextSpectrumLevel(float previousDb, float newDb);

// Analogue second-order Butterworth high-pass magnitude in dB at frequencyHz for the cutoff cutoffHz.
double butterworthHighPassDb(double frequencyHz, double cutoffHz);

// "80Hz +0.0dB", "1.50kHz -3.5dB"
juce::String formatNodeReadout(double frequencyHz, double gainDb);
// "Q 0.7"
juce::String formatQReadout(double q);
