#pragma once

#include <algorithm>
#include <cmath>

// Level conversions and the Nyquist guard shared by the signal path.

inline double toDecibels(double gain)
{
    return 20.0 * std::log10(gain + 1e-9);
}

inline double decibelsToGain(double decibels)
{
    return std::pow(10.0, decibels / 20.0);
}

// Keeps a filter frequency below Nyquist at the given base rate.
inline double clampBelowNyquist(double frequencyHz, double sampleRate)
{
    return std::min(frequencyHz, 0.49 * sampleRate);
}
