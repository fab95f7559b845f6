/*
 * Drives the processor the way a host does, for tests. Parameters are set through their normalised
 * values, and the bus layout is built from a main set and a sidechain set. render pushes a whole
 * signal through processBlock one block at a time: it copies main and sidechain input into one
 * work buffer and copies the main channels back out. The remaining helpers build sines and
 * constants and measure level in dB and a sine's delay from its phase.
 */
#include "support/ProcessorRunner.h"

#include <cmath>

namespace vellox::testing
{
void setParameter(VelloxProcessor& processor, const juce::String& id, float realValue)
{
    auto* parameter = processor.apvts.getParameter(id);
    // An id the tree does not have gives null, which the assertion catches in debug builds.
    jassert(parameter != nullptr);
    // convertTo0to1 maps the real value into the parameter's range, so callers pass a dB value or
    // a choice index as it reads.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(realValue));
}

void setLayout(VelloxProcessor& processor, const Set& main, const Set& sidechain)
{
    juce::AudioProcessor::BusesLayout layout;
    // Input bus 0 is the main bus and bus 1 the sidechain; the output has only the main bus.
    layout.inputBuses.add(main);
    layout.inputBuses.add(sidechain);
    layout.outputBuses.add(main);
    const bool accepted = processor.setBusesLayout(layout);
    // ignoreUnused stops release builds, where jassert compiles to nothing, from warning that
    // accepted is unused.
    jassert(accepted);
    juce::ignoreUnused(accepted);
}

juce::AudioBuffer<float> render(VelloxProcessor& processor, const juce::AudioBuffer<float>& input,
                                const RenderOptions& options)
{
    const int mainChannels = processor.getChannelCountOfBus(true, 0);
    const int sidechainChannels = processor.getChannelCountOfBus(true, 1);
    const int total = input.getNumSamples();
    juce::AudioBuffer<float> output(mainChannels, total);
    // Main channels come first and sidechain channels after them, the order processBlock sees the
    // input buses in; it is allocated once at the full block size.
    juce::AudioBuffer<float> block(mainChannels + sidechainChannels, options.blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += options.blockSize)
    {
        // The last block may be shorter: 1000 samples in blocks of 512 give blocks of 512 and 488.
        const int n = std::min(options.blockSize, total - start);
        if (options.beforeBlock)
            options.beforeBlock(start);
        // Shrinking to n keeps the allocation and does not clear, since the copies below overwrite
        // every channel.
        block.setSize(mainChannels + sidechainChannels, n, false, false, true);
        // Channels past the input's last one read its last channel, so a mono signal feeds every
        // main channel.
        for (int c = 0; c < mainChannels; ++c)
            block.copyFrom(c, 0, input, std::min(c, input.getNumChannels() - 1), start, n);
        for (int c = 0; c < sidechainChannels; ++c)
        {
            // Without a sidechain signal these channels are cleared; otherwise they would keep
            // what the previous block left in them.
            if (options.sidechain != nullptr)
                block.copyFrom(mainChannels + c, 0, *options.sidechain,
                               std::min(c, options.sidechain->getNumChannels() - 1), start, n);
            else
                block.clear(mainChannels + c, 0, n);
        }
        // The processor works in place, so afterwards the first mainChannels channels hold its
        // output.
        processor.processBlock(block, midi);
        for (int c = 0; c < mainChannels; ++c)
            output.copyFrom(c, start, block, c, 0, n);
    }
    return output;
}

juce::AudioBuffer<float> makeSine(int channels, int samples, double frequency, float amplitude,
                                  double sampleRate)
{
    juce::AudioBuffer<float> buffer(channels, samples);
    for (int i = 0; i < samples; ++i)
    {
        // The phase is zero at sample 0 and every channel gets the same value; 1000 Hz at 48000 Hz
        // repeats every 48 samples.
        const auto value = static_cast<float>(
            amplitude * std::sin(2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate));
        for (int c = 0; c < channels; ++c)
            buffer.setSample(c, i, value);
    }
    return buffer;
}

juce::AudioBuffer<float> makeConstant(int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer(channels, samples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), value, samples);
    return buffer;
}

double rmsDb(const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    double sum = 0.0;
    for (int i = start; i < start + length; ++i)
        sum += static_cast<double>(buffer.getSample(channel, i)) * buffer.getSample(channel, i);
    // This is the mean square in dB, so a full-scale sine reads about -3.01 dB; the tiny offset
    // makes silence read -300 dB rather than minus infinity.
    return 10.0 * std::log10(sum / length + 1e-30);
}

double measureSineDelay(const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output,
                        int channel, double frequency, double sampleRate, int start, int length)
{
    // The angle per sample; phaseOf correlates the window with a complex exponential at this
    // frequency and returns the sine's phase at sample 0.
    const double w = 2.0 * juce::MathConstants<double>::pi * frequency / sampleRate;
    auto phaseOf = [&](const juce::AudioBuffer<float>& buffer)
    {
        double re = 0.0, im = 0.0;
        for (int i = start; i < start + length; ++i)
        {
            re += buffer.getSample(channel, i) * std::cos(w * i);
            im -= buffer.getSample(channel, i) * std::sin(w * i);
        }
        return std::atan2(im, re);
    };
    // A delay of d samples lowers the phase by w*d, so the difference over w is the delay: at 1000
    // Hz and 48000 Hz, a difference of pi/2 gives 12 samples.
    double difference = phaseOf(input) - phaseOf(output);
    // Each phase lies in (-pi, pi], so this puts the difference in [0, 2 pi): delays are measured
    // modulo one period.
    while (difference < 0.0)
        difference += 2.0 * juce::MathConstants<double>::pi;
    return difference / w;
}
} // namespace vellox::testing
