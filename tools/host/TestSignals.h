#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vellox::host
{
// Built-in test signals, so that nothing has to be downloaded to hear the plug-in work.
//  "steps": a 220 Hz tone stepping through -30, -6, -18 and 0 dBFS, half a second each
//  "sine":  a steady 1 kHz tone at -12 dBFS
//  "noise": pink-ish noise at about -12 dBFS RMS
//  "drums": a synthetic kick and hat loop at 120 bpm
juce::StringArray testSignalNames();
bool generateTestSignal(const juce::String& name, double sampleRate, double seconds, int numChannels,
                        juce::AudioBuffer<float>& destination);
} // namespace vellox::host
