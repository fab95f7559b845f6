/*
 * Generates four built-in test signals by name. Each fill function writes channel 0 only, and
 * generateTestSignal copies it to the other channels. The noise and drum generators use fixed
 * seeds, so a given name, rate and length always produce the same samples.
 */
#include "TestSignals.h"

namespace vellox::host
{
namespace
{
float decibelsToGain(float db)
{
    return juce::Decibels::decibelsToGain(db);
}

void fillSteps(juce::AudioBuffer<float>& buffer, double sampleRate)
{
    const float levelsDb[] = {-30.0f, -6.0f, -18.0f, 0.0f};
    // Half a second per level: at 48000 Hz each step is 24000 samples, and the four levels repeat
    // every two seconds.
    const int stepLength = static_cast<int>(sampleRate * 0.5);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float gain = decibelsToGain(levelsDb[(i / stepLength) % 4]);
        const auto phase = juce::MathConstants<double>::twoPi * 220.0 * i / sampleRate;
        buffer.setSample(0, i, gain * static_cast<float>(std::sin(phase)));
    }
}

void fillSine(juce::AudioBuffer<float>& buffer, double sampleRate)
{
    const float gain = decibelsToGain(-12.0f);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample(0, i,
                         gain * static_cast<float>(
                                    std::sin(juce::MathConstants<double>::twoPi * 1000.0 * i / sampleRate)));
}

void fillNoise(juce::AudioBuffer<float>& buffer)
{
    // A fixed seed makes the noise identical on every run, so renders can be compared.
    juce::Random random(1234);
    // Paul Kellet's economy pink filter.
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float white = random.nextFloat() * 2.0f - 1.0f;
        b0 = 0.99765f * b0 + white * 0.0990460f;
        b1 = 0.96300f * b1 + white * 0.2965164f;
        b2 = 0.57000f * b2 + white * 1.0526913f;
        buffer.setSample(0, i, 0.25f * 0.25f * (b0 + b1 + b2 + white * 0.1848f));
    }
}

void fillDrums(juce::AudioBuffer<float>& buffer, double sampleRate)
{
    juce::Random random(99);
    // Half a second per beat is 120 bpm; t restarts at zero on every beat.
    const int beat = static_cast<int>(sampleRate * 0.5);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const double t = (i % beat) / sampleRate;
        // The kick's pitch falls from 170 Hz at the start of the beat towards 50 Hz as the
        // exponential decays.
        const double kickFrequency = 50.0 + 120.0 * std::exp(-t * 30.0);
        const double kick =
            std::sin(juce::MathConstants<double>::twoPi * kickFrequency * t) * std::exp(-t * 8.0);
        // Offsetting by half a beat places the hat's attack midway between kicks, where tHat
        // returns to zero.
        const double tHat = ((i + beat / 2) % beat) / sampleRate;
        const double hat = (random.nextDouble() * 2.0 - 1.0) * std::exp(-tHat * 60.0) * 0.3;
        buffer.setSample(0, i, static_cast<float>(0.9 * kick + hat));
    }
}
} // namespace

juce::StringArray testSignalNames()
{
    return {"steps", "sine", "noise", "drums"};
}

bool generateTestSignal(const juce::String& name, double sampleRate, double seconds, int numChannels,
                        juce::AudioBuffer<float>& destination)
{
    // Every argument is checked before destination is touched, so a rejected call leaves the
    // buffer as it was.
    if (!testSignalNames().contains(name) || sampleRate <= 0.0 || seconds <= 0.0 || numChannels < 1)
        return false;

    // At least one sample is allocated; for example, 48000 Hz for 2 s gives 96000 samples.
    destination.setSize(numChannels, juce::jmax(1, static_cast<int>(sampleRate * seconds)));
    destination.clear();
    if (name == "steps")
        fillSteps(destination, sampleRate);
    else if (name == "sine")
        fillSine(destination, sampleRate);
    else if (name == "noise")
        fillNoise(destination);
    else
        fillDrums(destination, sampleRate);

    for (int channel = 1; channel < numChannels; ++channel)
        destination.copyFrom(channel, 0, destination, 0, 0, destination.getNumSamples());
    return true;
}
} // namespace vellox::host
