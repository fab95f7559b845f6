#pragma once

#include <juce_core/juce_core.h>

// What the panel's knobs say about their values, and the display units their detents are counted in.
// Arguments are parameter values in the parameter's own units. Pure functions; any float is accepted.

// "+2.0 dB", "0.0 dB", "-3.5 dB": the sign follows the value, not its rounded text.
juce::String formatGainDb(float value);
// Microseconds below one millisecond ("350 us"), else milliseconds with one decimal ("12.5 ms").
juce::String formatAttack(float value);
juce::String formatRelease(float value);
juce::String formatMixPercent(float value);
// "OFF" at or below 20.5 Hz, where the sidechain filter is bypassed.
juce::String formatScHpf(float value);
// The ceiling the GR limit sets, "OFF" when disengaged and "AMP" once below half a dB.
juce::String formatGrLimitKnob(float value);
juce::String formatDrivePercent(float value);

// The attack knob's value as milliseconds of attack time.
double attackToDisplay(float value);
// The release knob's value as milliseconds of release time.
double releaseToDisplay(float value);
// Drive (0..1) as percent and back; the way back does not clamp.
double drivePercent(float value);
float driveFromPercent(double percent);
// The GR limit (0..100) as its ceiling in dB: 20 at 0, 0 at 100.
double grLimitToDisplay(float value);

// The inverse of grLimitToDisplay, holding the display values at the parameter's two ends; does not clamp.
struct GrLimitFromDisplay
{
    double atRangeStart = 20.0;
    double atRangeEnd = 0.0;

    float operator()(double ceilingDb) const;
};
