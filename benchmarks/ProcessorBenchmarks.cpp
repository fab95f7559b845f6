/*
 * Measures the whole VelloxProcessor's CPU cost over one second of 48 kHz stereo in several
 * configurations. runProcessor sets the oversampling fields, runs the configuration's setup and
 * calls prepareToPlay. It then streams the test program block by block through processBlock inside
 * the benchmark loop. When oversampling is on, it afterwards times JUCE's main and dry oversampler
 * pair and the processor again with thread CPU time, best of five runs. It reports the pair's cost
 * and the ratio between the two as counters.
 */
#include "processor/VelloxProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>

// CPU cost of the whole processor per second of 48 kHz stereo audio, next to the cost of JUCE's
// oversampler pair alone (main and dry, up and down, the same stages): the part of the work that no
// implementation of this signal path can avoid. Each benchmark iteration is one second of audio, so the
// reported CPU time is milliseconds of CPU per second of audio; "vsOversamplers" is the ratio.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int secondOfAudio = 48000;

// CLOCK_THREAD_CPUTIME_ID counts only the CPU time of the calling thread, so time spent on other
// threads is excluded.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The left channel carries a 220 Hz sine and the right a 330 Hz sine (220 + 110·c). Both are
// scaled by 0.7 and by an envelope swinging between 0.6 and 1.0 at 3 Hz, so the peak is 0.7.
juce::AudioBuffer<float> makeProgram(int channels, int samples)
{
    juce::AudioBuffer<float> buffer(channels, samples);
    for (int i = 0; i < samples; ++i)
    {
        const double t = i / sampleRate;
        const double envelope = 0.6 + 0.4 * std::sin(2.0 * juce::MathConstants<double>::pi * 3.0 * t);
        for (int c = 0; c < channels; ++c)
            buffer.setSample(c, i,
                             static_cast<float>(
                                 0.7 * envelope *
                                 std::sin(2.0 * juce::MathConstants<double>::pi * (220.0 + 110.0 * c) * t)));
    }
    return buffer;
}

void setParameter(VelloxProcessor& processor, const char* id, float realValue)
{
    auto* parameter = processor.apvts.getParameter(id);
    // Takes a plain (unnormalised) value and converts it into the parameter's own range before
    // notifying the host.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(realValue));
}

// CPU seconds per second of stereo audio of JUCE's main and dry oversamplers at this factor.
double oversamplerPairCost(int osIndex, int blockSize)
{
    // Index 0 reports zero cost, and runProcessor then skips the comparison counters.
    if (osIndex == 0)
        return 0.0;
    auto main = VelloxProcessor::createOversampler(2, osIndex);
    auto dry = VelloxProcessor::createOversampler(2, osIndex);
    main->initProcessing(static_cast<size_t>(blockSize));
    dry->initProcessing(static_cast<size_t>(blockSize));
    auto program = makeProgram(2, blockSize);
    // One block of blockSize samples wraps the program buffer and is processed in place
    // repeatedly. The loop runs while done < 48000, so at 512 it makes 94 passes (48128 samples).
    juce::dsp::AudioBlock<float> block(program);

    // The minimum of five runs is kept, which discards runs slowed by interference.
    double best = 1e9;
    for (int run = 0; run < 5; ++run)
    {
        const double start = threadCpuSeconds();
        for (int done = 0; done < secondOfAudio; done += blockSize)
            for (auto* oversampler : {main.get(), dry.get()})
            {
                oversampler->processSamplesUp(block);
                oversampler->processSamplesDown(block);
            }
        best = std::min(best, threadCpuSeconds() - start);
    }
    return best;
}

struct Configuration
{
    // These defaults are what defaults() gets through {}: osMode 1, detOs 0, 512-sample blocks and
    // no setup.
    int osMode = 1;
    int detOs = 0;
    int blockSize = 512;
    std::function<void(VelloxProcessor&)> setup;
};

void runProcessor(benchmark::State& state, const Configuration& configuration)
{
    // Each benchmark sets up JUCE's GUI for the lifetime of its own processor.
    juce::ScopedJuceInitialiser_GUI juce;
    VelloxProcessor processor;
    // Both fields and the setup callback are applied before prepareToPlay.
    processor.osMode = configuration.osMode;
    processor.detOs = configuration.detOs;
    if (configuration.setup)
        configuration.setup(processor);
    processor.prepareToPlay(sampleRate, configuration.blockSize);

    const int blockSize = configuration.blockSize;
    const auto program = makeProgram(2, secondOfAudio);
    juce::AudioBuffer<float> block(2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        // Only whole blocks are processed. At 512 that is 93 blocks (47616 samples) and the last
        // 384 samples are never used; at 32 it is exactly 1500 blocks.
        for (int start = 0; start + blockSize <= secondOfAudio; start += blockSize)
        {
            // The block is refilled from the program every time because processBlock overwrites it
            // in place.
            block.copyFrom(0, 0, program, 0, start, blockSize);
            block.copyFrom(1, 0, program, 1, start, blockSize);
            processor.processBlock(block, midi);
        }
        benchmark::DoNotOptimize(block.getReadPointer(0));
    }

    // osMode is passed as the oversampler index, so the pair is built at the processor's own
    // factor.
    const double pair = oversamplerPairCost(configuration.osMode, blockSize);
    if (pair > 0.0)
    {
        // Re-measure the processor the same way as the pair, so that the ratio compares like with like.
        double best = 1e9;
        for (int run = 0; run < 5; ++run)
        {
            const double start = threadCpuSeconds();
            for (int done = 0; done + blockSize <= secondOfAudio; done += blockSize)
                processor.processBlock(block, midi);
            best = std::min(best, threadCpuSeconds() - start);
        }
        state.counters["oversamplersMs"] = pair * 1000.0;
        // The ratio of processor time to pair time: for example, 12 ms against 4 ms reports 3.
        state.counters["vsOversamplers"] = best / pair;
    }
}

void defaults(benchmark::State& state)
{
    runProcessor(state, {});
}

void realtimeFactor(benchmark::State& state)
{
    // The argument selects osMode 0..3, with detector oversampling off.
    runProcessor(state, {static_cast<int>(state.range(0)), 0, 512, {}});
}

void detectorOversampling8x(benchmark::State& state)
{
    runProcessor(state, {3, 1, 512, {}});
}

void lookMode(benchmark::State& state)
{
    const auto mode = static_cast<float>(state.range(0));
    // Runs with lookMode set to 0, 2 and 5.
    runProcessor(state, {1, 0, 512,
                         [mode](VelloxProcessor& p)
                         {
                             setParameter(p, "lookMode", mode);
                         }});
}

void dualWithAllFilters(benchmark::State& state)
{
    runProcessor(state, {1, 0, 512,
                         [](VelloxProcessor& p)
                         {
                             setParameter(p, "stereoMode", 1.0f);
                             // The empty suffix addresses channel A and "B" its twin, giving ids
                             // such as "scHpf", "scHpfB", "scEqGain1" through "scEqGain4B".
                             for (const char* suffix : {"", "B"})
                             {
                                 const juce::String s(suffix);
                                 setParameter(p, ("scHpf" + s).toRawUTF8(), 120.0f);
                                 for (int band = 1; band <= 4; ++band)
                                     setParameter(p, ("scEqGain" + juce::String(band) + s).toRawUTF8(), 4.0f);
                             }
                         }});
}

void smallBlocks(benchmark::State& state)
{
    // The same load at 32-sample blocks, with osMode 0 and 1.
    runProcessor(state, {static_cast<int>(state.range(0)), 0, 32, {}});
}
} // namespace

// Every benchmark reports milliseconds; since each iteration is a second of audio, this reads as
// ms of CPU per second of audio.
BENCHMARK(defaults)->Unit(benchmark::kMillisecond);
BENCHMARK(realtimeFactor)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(detectorOversampling8x)->Unit(benchmark::kMillisecond);
BENCHMARK(lookMode)->Arg(0)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(dualWithAllFilters)->Unit(benchmark::kMillisecond);
BENCHMARK(smallBlocks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
