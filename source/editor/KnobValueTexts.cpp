/*
 * Turns knob parameter values into the text the panel shows, and into the display units their
 * detents use. Attack and release times come from the gain model's attackTimeMs and releaseTimeMs;
 * the other values are scaled or rounded here directly.
 */
#include "editor/KnobValueTexts.h"

#include "processor/GainModel.h"

namespace
{
juce::String oneDecimal(double value)
{
    return juce::String(value, 1);
}

juce::String wholeNumber(double value)
{
    return juce::String(juce::roundToInt(value));
}
} // namespace

juce::String formatGainDb(float value)
{
    return juce::String(value > 0.0f ? "+" : "") + oneDecimal(static_cast<double>(value)) + " dB";
}

juce::String formatAttack(float value)
{
    const double ms = attackTimeMs(static_cast<double>(value));
    // For example, 0.35 ms becomes "350 us", while 1.0 ms and above stay in milliseconds.
    if (ms < 1.0)
        return wholeNumber(ms * 1000.0) + " us";
    return oneDecimal(ms) + " ms";
}

juce::String formatRelease(float value)
{
    return wholeNumber(releaseTimeMs(static_cast<double>(value))) + " ms";
}

juce::String formatMixPercent(float value)
{
    return wholeNumber(static_cast<double>(value)) + " %";
}

juce::String formatScHpf(float value)
{
    if (value <= 20.5f)
        return "OFF";
    return wholeNumber(static_cast<double>(value)) + " Hz";
}

juce::String formatGrLimitKnob(float value)
{
    if (value <= 0.5f)
        return "OFF";
    // For example, 50 gives a 10 dB ceiling, shown as "10 dB"; 98 gives 0.4 dB, below half a dB,
    // shown as "AMP".
    const double ceilingDb = grLimitToDisplay(value);
    if (ceilingDb < 0.5)
        return "AMP";
    return wholeNumber(ceilingDb) + " dB";
}

juce::String formatDrivePercent(float value)
{
    return wholeNumber(static_cast<double>(value * 100.0f)) + " %";
}

double attackToDisplay(float value)
{
    return attackTimeMs(static_cast<double>(value));
}

double releaseToDisplay(float value)
{
    return releaseTimeMs(static_cast<double>(value));
}

double drivePercent(float value)
{
    return static_cast<double>(value) * 100.0;
}

float driveFromPercent(double percent)
{
    return static_cast<float>(percent / 100.0);
}

double grLimitToDisplay(float value)
{
    return 20.0 - juce::jlimit(0.0, 100.0, static_cast<double>(value)) / 100.0 * 20.0;
}

float GrLimitFromDisplay::operator()(double ceilingDb) const
{
    // Linear interpolation back from dB to 0..100. With the default ends, 10 dB gives (20 - 10) /
    // 20 * 100 = 50.
    return static_cast<float>((atRangeStart - ceilingDb) / (atRangeStart - atRangeEnd) * 100.0);
}
