// The compressor as a DAW runs it: through the built Vellox.vst3, JUCE's VST3 hosting and the test host.

#include "ComponentState.h"
#include "HostedPluginFixture.h"

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// The same sine on both channels, with its phase taken from the sample index at 48 kHz.
juce::AudioBuffer<float> sine(int samples, double frequency, float amplitude)
{
    juce::AudioBuffer<float> buffer(2, samples);
    for (int i = 0; i < samples; ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample(c, i,
                             amplitude * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi *
                                                                     frequency * i / rate)));
    return buffer;
}

double rmsDb(const juce::AudioBuffer<float>& buffer, int start, int length)
{
    // The -300 dB floor makes silence give a finite value rather than minus infinity.
    return juce::Decibels::gainToDecibels(buffer.getRMSLevel(0, start, length), -300.0f);
}

// Phase delay of a 1 kHz sine, unwrapped to the period that holds an impulse's peak.
double measureDelay(juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> impulse(2, 8192);
    impulse.clear();
    // A small impulse at sample 2000 on both channels.
    impulse.setSample(0, 2000, 0.01f);
    impulse.setSample(1, 2000, 0.01f);
    const auto impulseOut = vellox::host::render(plugin, impulse, nullptr, rate, blockSize).output;
    int peak = 0;
    for (int i = 0; i < impulseOut.getNumSamples(); ++i)
        if (std::abs(impulseOut.getSample(0, i)) > std::abs(impulseOut.getSample(0, peak)))
            peak = i;

    const auto input = sine(24000, 1000.0, 0.01f);
    const auto output = vellox::host::render(plugin, input, nullptr, rate, blockSize).output;
    const double w = 2.0 * juce::MathConstants<double>::pi * 1000.0 / rate;
    auto phase = [&](const juce::AudioBuffer<float>& b)
    {
        double re = 0.0, im = 0.0;
        // 9600 samples is exactly 200 periods of 1 kHz (48 samples each), so the single-bin
        // transform has no leakage. Starting at 12000 skips the first quarter second.
        for (int i = 12000; i < 21600; ++i)
        {
            re += b.getSample(0, i) * std::cos(w * i);
            im -= b.getSample(0, i) * std::sin(w * i);
        }
        return std::atan2(im, re);
    };
    // The phase difference divided by ω gives the delay only up to a whole number of 48-sample
    // periods.
    const double fine = (phase(input) - phase(output)) / w;
    const double period = rate / 1000.0;
    // Adds the whole periods that bring the delay closest to the impulse's peak. For example, with
    // the peak at 2243 and fine = 3, round(240 / 48) = 5, so the delay is 3 + 240 = 243.
    return fine + period * std::round((peak - 2000 - fine) / period);
}
} // namespace

TEST_F(HostedPlugin, ReportedLatencyMatchesTheDelayOfTheAudio)
{
    // With mix at 0 the output is the dry path, so only its delay is measured.
    ASSERT_TRUE(vellox::host::setParameterFromText(*plugin, "mix", "0"));
    for (const auto* look : {"Off", "Behind 10 ms", "Ahead 5 ms", "Ahead 20 ms"})
    {
        ASSERT_TRUE(vellox::host::setParameterFromText(*plugin, "lookMode", look));
        const double measured = measureDelay(*plugin);
        // The latency reported after rendering a short silent block with the new look mode.
        const int reported =
            vellox::host::render(*plugin, sine(512, 1000.0, 0.0f), nullptr, rate, blockSize).latencySamples;
        EXPECT_NEAR(measured, reported, 0.5) << look;
    }
}

TEST_F(HostedPlugin, HostBypassPlaysTheInputDelayedByTheLatency)
{
    // 10 ms ahead is 480 samples at 48 kHz, and the default oversampling adds 3.
    ASSERT_TRUE(vellox::host::setParameterFromText(*plugin, "lookMode", "Ahead 10 ms"));
    ASSERT_TRUE(vellox::host::setParameterFromText(*plugin, "ratio", "All"));
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    bypass->setValueNotifyingHost(1.0f);

    // A ramp from 0 to 0.7998 that restarts every 4000 samples; the right channel is -0.5 times
    // the left.
    juce::AudioBuffer<float> ramp(2, 9600);
    for (int i = 0; i < ramp.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            ramp.setSample(c, i, (c == 0 ? 1.0f : -0.5f) * static_cast<float>(i % 4000) * 2e-4f);
    const auto result = vellox::host::render(*plugin, ramp, nullptr, rate, blockSize);
    ASSERT_EQ(result.latencySamples, 480 + 3);
    for (int c = 0; c < 2; ++c)
        for (int i = 720 + result.latencySamples; i < ramp.getNumSamples(); ++i)
            ASSERT_EQ(result.output.getSample(c, i), ramp.getSample(c, i - result.latencySamples))
                << c << " " << i;
}

TEST_F(HostedPlugin, LoudSignalIsCompressed)
{
    ASSERT_TRUE(vellox::host::setParameterFromText(*plugin, "ratio", "All"));
    const auto input = sine(48000, 220.0, 0.9f);
    const auto result = vellox::host::render(*plugin, input, nullptr, rate, blockSize);
    // Measured over the second half second, once the compression has settled.
    const double reduction = rmsDb(input, 24000, 24000) - rmsDb(result.output, 24000, 24000);
    EXPECT_GT(reduction, 6.0);
    for (int i = 0; i < result.output.getNumSamples(); ++i)
        ASSERT_TRUE(std::isfinite(result.output.getSample(0, i)));
}

TEST_F(HostedPlugin, EveryOversamplingFactorReportsTheDelayOfItsAudio)
{
    // The factors are session settings without host parameters: set them through the saved state.
    ASSERT_TRUE(vellox::host::setParameterFromText(*plugin, "mix", "0"));
    ASSERT_TRUE(vellox::host::setParameterFromText(*plugin, "lookMode", "Ahead 5 ms"));
    // Every oversampling mode, each with the detector oversampled and not.
    for (int osMode = 0; osMode < 4; ++osMode)
        for (const int detOs : {0, 1})
        {
            // Reads the saved state, changes the two attributes and loads it back.
            auto state = xmlOfBlob(componentStateOf(*plugin));
            ASSERT_NE(state, nullptr);
            state->setAttribute("osMode", osMode);
            state->setAttribute("detOs", detOs);
            setComponentState(*plugin, blobOfXml(*state));

            const double measured = measureDelay(*plugin);
            const int reported =
                vellox::host::render(*plugin, sine(512, 1000.0, 0.0f), nullptr, rate, blockSize)
                    .latencySamples;
            const int expectedOsLatency[] = {0, 3, 4, 5};
            // 240 samples is the 5 ms look-ahead at 48 kHz; each oversampling mode adds 0, 3, 4 or
            // 5 samples.
            EXPECT_EQ(reported, 240 + expectedOsLatency[osMode]) << osMode;
            EXPECT_NEAR(measured, reported, 0.5) << osMode << " detOs " << detOs;
        }
}
