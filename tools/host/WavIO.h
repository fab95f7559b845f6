/*
 * Declares WAV read and write helpers that return false on failure and fill errorMessage with the
 * file's path.
 */
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace vellox::host
{
bool readWav(const juce::File& file, juce::AudioBuffer<float>& destination, double& sampleRate,
             juce::String& errorMessage);
bool writeWav(const juce::File& file, const juce::AudioBuffer<float>& source, double sampleRate,
              juce::String& errorMessage);
} // namespace vellox::host
