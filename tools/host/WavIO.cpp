/*
 * Reads a WAV file into a float buffer sized from the file and writes a buffer as 24-bit WAV. Both
 * report failure by returning false and filling errorMessage with the file's path.
 */
#include "WavIO.h"

namespace vellox::host
{
bool readWav(const juce::File& file, juce::AudioBuffer<float>& destination, double& sampleRate,
             juce::String& errorMessage)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader(
        format.createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr)
    {
        errorMessage = "cannot read WAV file " + file.getFullPathName();
        return false;
    }

    destination.setSize(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    reader->read(&destination, 0, destination.getNumSamples(), 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}

bool writeWav(const juce::File& file, const juce::AudioBuffer<float>& source, double sampleRate,
              juce::String& errorMessage)
{
    // Deleting first makes the output replace any existing file, since JUCE's file output stream
    // appends to an existing file.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
    {
        errorMessage = "cannot write " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer(format.createWriterFor(
        stream.get(), sampleRate, static_cast<unsigned int>(source.getNumChannels()), 24, {}, 0));
    if (writer == nullptr)
    {
        errorMessage = "cannot create a WAV writer for " + file.getFullPathName();
        return false;
    }
    stream.release(); // the writer owns the stream now
    // The writer completes the WAV header when it is destroyed on leaving the function.
    return writer->writeFromAudioSampleBuffer(source, 0, source.getNumSamples());
}
} // namespace vellox::host
