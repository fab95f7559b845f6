/*
 * Times the per-sample pieces of one channel's sidechain and output stage with Google Benchmark.
 * makeChannel builds a channel at 48 kHz and returns it with the ChannelParameters it was
 * configured from. detectorGainEnvelope then feeds a looping test signal through the high-pass,
 * the EQ, a dB level, the gain computer, the GR limit and the envelope. gainComputerOnly times the
 * gain computer and limit on a swept level with no filters, and saturatorAndDcBlocker times the
 * saturator followed by the DC blocker. Each iteration is one 512-sample block, and items
 * processed counts samples.
 */
#include "processor/ChannelState.h"
#include "processor/DspHelpers.h"
#include "processor/GainModel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// Cost of the per-sample detector, gain computer and envelope of one channel, the work the audio thread
// repeats for every detector sample (up to eight per base-rate sample with the oversampled detector).

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// 8192 samples (512 × 16) of a 220 Hz sine with peak 0.5, amplitude-modulated by 0.6 + 0.4·sin(25
// t) with t in seconds, so the envelope swings between 0.1 and 0.5; the benchmarks read it in a
// loop.
std::vector<double> makeProgram()
{
    std::vector<double> signal(blockSize * 16);
    for (size_t n = 0; n < signal.size(); ++n)
    {
        const double t = static_cast<double>(n) / sampleRate;
        signal[n] = 0.5 * std::sin(2.0 * 3.141592653589793 * 220.0 * t) * (0.6 + 0.4 * std::sin(25.0 * t));
    }
    return signal;
}

// The channel is initialised, then prepared for the rate, then given its detector parameters, in
// that order. parameters is an out-argument because the timed loop reads inputGain, ratio,
// revision and grLimit from it. With filtersOn false, scHpf and the EQ fields keep whatever
// ChannelParameters starts with.
ChannelState makeChannel(bool filtersOn, double grLimit, ChannelParameters& parameters)
{
    ChannelState channel;
    initChannelState(channel);
    prepareChannel(channel, sampleRate);
    parameters.inputGain = decibelsToGain(8.0);
    parameters.ratio = 1;
    parameters.revision = 0;
    parameters.grLimit = grLimit;
    if (filtersOn)
    {
        parameters.scHpf = 120.0;
        const double freqs[4] = {80.0, 300.0, 1500.0, 6000.0};
        const double gains[4] = {-6.0, 3.0, 4.0, 9.0};
        for (size_t band = 0; band < 4; ++band)
        {
            parameters.eqFreq[band] = freqs[band];
            parameters.eqGain[band] = gains[band];
        }
    }
    applyDetectorParameters(channel, parameters, sampleRate);
    return channel;
}

// Arguments: filters (0 off, 1 high-pass and four EQ bands), GR Limit value.
void detectorGainEnvelope(benchmark::State& state)
{
    ChannelParameters parameters;
    auto channel = makeChannel(state.range(0) != 0, static_cast<double>(state.range(1)), parameters);
    const auto program = makeProgram();
    size_t position = 0;

    for (auto _ : state)
    {
        double sum = 0.0;
        for (int n = 0; n < blockSize; ++n)
        {
            const double x = program[position] * parameters.inputGain;
            // Wraps at program.size(), so blocks keep reading the 8192-sample signal from where
            // the last one stopped.
            position = (position + 1) % program.size();
            const double y = channel.eq.processSample(channel.hpf.processSample(x));
            // The 1e-9 offset keeps log10 finite on a zero sample, flooring the level at -180 dB.
            const double level = 20.0 * std::log10(std::abs(y) + 1e-9);
            const double gr = computeGainReduction(level, parameters.ratio, parameters.revision);
            const double limited = applyGrLimit(gr, parameters.grLimit);
            sum += channel.envelope.process(limited);
        }
        // Consuming the sum stops the compiler from discarding the per-sample work.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}
// Three cases: no filters; high-pass and EQ on; filters on with GR Limit 50.
BENCHMARK(detectorGainEnvelope)->Args({0, 0})->Args({1, 0})->Args({1, 50});

void gainComputerOnly(benchmark::State& state)
{
    double level = -30.0;
    for (auto _ : state)
    {
        double sum = 0.0;
        for (int n = 0; n < blockSize; ++n)
        {
            // The level climbs 0.07 dB per sample from -30 dB and resets once it passes 6 dB. That
            // takes 515 steps (36 / 0.07 ≈ 514.3), so about one sweep per 512-sample block.
            level = level > 6.0 ? -30.0 : level + 0.07;
            // n & 3 cycles the ratio index through 0..3 while the revision stays at 4 and the
            // limit at 40.
            sum += applyGrLimit(computeGainReduction(level, n & 3, 4), 40.0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}
BENCHMARK(gainComputerOnly);

void saturatorAndDcBlocker(benchmark::State& state)
{
    ChannelState channel;
    initChannelState(channel);
    prepareChannel(channel, sampleRate);
    setSaturation(channel.saturator, 0.5, 0.2);
    const auto program = makeProgram();
    size_t position = 0;
    for (auto _ : state)
    {
        double sum = 0.0;
        for (int n = 0; n < blockSize; ++n)
        {
            // The saturator takes float samples, so the double program is narrowed here.
            const float x = static_cast<float>(program[position]);
            position = (position + 1) % program.size();
            sum += channel.dcBlocker.process(channel.saturator.process(x, 0.7));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}
BENCHMARK(saturatorAndDcBlocker);
} // namespace
