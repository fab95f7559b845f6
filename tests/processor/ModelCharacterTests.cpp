/*
 * Checks that the factory presets give the mean gain reduction their names promise, on two
 * synthetic program signals. Seeded noise builds a vocal-like and a drum-like signal, both scaled
 * to a -6 dB peak. meanGainReduction runs each signal through one channel's detector chain:
 * rectify, input gain, high-pass, equaliser, decibels, gain curve, limit and envelope. It then
 * averages the envelope output after the first second. Each preset's PresetSetting row holds the
 * settings and the bounds its average must fall within on both signals.
 */
#include "processor/ChannelState.h"
#include "processor/DspHelpers.h"
#include "processor/GainModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

// The model tables are the product's voice: these checks run the linked stereo detector chain (rectified
// detector, input gain, sidechain high-pass, gain curve, envelope) over program-like signals and hold
// the factory presets to what their names promise.

namespace
{
constexpr double fs = 48000.0;
constexpr double pi = 3.14159265358979323846;

// A 64-bit linear congruential generator with a fixed seed, so every new Noise yields the same
// sequence and the test signals repeat exactly from run to run.
class Noise
{
public:
    double next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits over 2^53 give a value in [0, 1), which *2-1 maps into [-1, 1).
        return static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
};

void normalisePeak(std::vector<double>& signal, double peakDb)
{
    double peak = 0.0;
    for (const double x : signal)
        peak = std::max(peak, std::abs(x));
    // One scale factor moves the largest absolute sample to peakDb and keeps the shape of the
    // signal; the signal needs a nonzero peak.
    const double scale = decibelsToGain(peakDb) / peak;
    for (double& x : signal)
        x *= scale;
}

double rmsDb(const std::vector<double>& signal)
{
    double sum = 0.0;
    for (const double x : signal)
        sum += x * x;
    return toDecibels(std::sqrt(sum / static_cast<double>(signal.size())));
}

// Sung syllables: a harmonic voice with a wandering pitch under syllable envelopes of varying loudness.
std::vector<double> makeVocalLike(double seconds)
{
    std::vector<double> signal(static_cast<size_t>(seconds * fs));
    Noise noise;
    double phase = 0.0;
    size_t n = 0;
    while (n < signal.size())
    {
        // The random term spans 0 to 2, so syllables last 0.18 to 0.42 s, or 8640 to 20160
        // samples.
        const auto length = static_cast<size_t>((0.18 + 0.12 * (noise.next() + 1.0)) * fs);
        // Loudness lies between 0.55 and 1.0, and pitch between 160 and 240 Hz.
        const double loudness = 0.55 + 0.225 * (noise.next() + 1.0);
        const double pitch = 200.0 + 40.0 * noise.next();
        for (size_t k = 0; k < length && n < signal.size(); ++k, ++n)
        {
            // A half sine over the syllable rises from zero and falls back to zero at the last
            // sample, so syllables start and end without clicks.
            const double shape = std::sin(pi * static_cast<double>(k) / static_cast<double>(length));
            // The phase keeps running across syllables, so a pitch change does not jump the
            // waveform.
            phase += 2.0 * pi * pitch / fs;
            double voice = 0.0;
            for (int harmonic = 1; harmonic <= 8; ++harmonic)
                voice += std::sin(harmonic * phase) / harmonic;
            signal[n] = loudness * shape * voice + 0.01 * noise.next();
        }
        // Each syllable is followed by 80 ms (3840 samples) of faint noise, giving the detector
        // quiet stretches to release in.
        const auto gap = static_cast<size_t>(0.08 * fs);
        for (size_t k = 0; k < gap && n < signal.size(); ++k, ++n)
            signal[n] = 0.01 * noise.next();
    }
    normalisePeak(signal, -6.0);
    return signal;
}

// A 120 bpm groove: kick on one and three, snare on two and four, hats on eighths.
std::vector<double> makeDrumLike(double seconds)
{
    std::vector<double> signal(static_cast<size_t>(seconds * fs));
    Noise noise;
    // At 120 bpm an eighth note lasts 0.25 s, or 12000 samples; step counts eighths and t restarts
    // at each one.
    const auto eighth = static_cast<size_t>(0.25 * fs);
    for (size_t n = 0; n < signal.size(); ++n)
    {
        const size_t step = n / eighth;
        const double t = static_cast<double>(n % eighth) / fs;
        double x = 0.35 * std::exp(-t / 0.01) * noise.next(); // hat
        // Every fourth eighth, two beats apart, gets a kick: a decaying sine whose phase has an
        // extra term that settles within the first tens of milliseconds.
        if (step % 4 == 0)
            x += std::exp(-t / 0.12) *
                 std::sin(2.0 * pi * (55.0 * t + 60.0 * (1.0 - std::exp(-t / 0.02)) * 0.02));
        // Halfway between kicks comes the snare: decaying noise plus a 190 Hz tone.
        if (step % 4 == 2)
            x += std::exp(-t / 0.08) * (0.7 * noise.next() + 0.5 * std::sin(2.0 * pi * 190.0 * t));
        // A sustained bed keeps the body of the mix between hits.
        x += 0.35 * std::sin(2.0 * pi * 110.0 * static_cast<double>(n) / fs);
        signal[n] = x;
    }
    normalisePeak(signal, -6.0);
    return signal;
}

struct PresetSetting
{
    const char* name;
    int revision;
    double inputDb, attack, release;
    int ratio;
    double scHpf;
    // The mean gain reduction this preset must produce, inclusive at both ends, on each test
    // signal.
    double minMeanGrDb, maxMeanGrDb;
};

// Mean gain reduction (dB) over the signal after the first second.
double meanGainReduction(const std::vector<double>& signal, const PresetSetting& preset)
{
    ChannelState channel;
    initChannelState(channel);
    // The state is initialised before prepareChannel gets the sample rate, and
    // applyDetectorParameters comes last, once every field it reads is set.
    prepareChannel(channel, fs);
    ChannelParameters parameters;
    parameters.inputGain = decibelsToGain(preset.inputDb);
    parameters.attack = preset.attack;
    parameters.release = preset.release;
    parameters.scHpf = preset.scHpf;
    parameters.ratio = preset.ratio;
    parameters.revision = preset.revision;
    applyDetectorParameters(channel, parameters, fs);

    double sum = 0.0;
    size_t counted = 0;
    for (size_t n = 0; n < signal.size(); ++n)
    {
        // The detector sees the rectified input scaled by the preset's input gain, just as the
        // gain curve would see it.
        const double detector = std::abs(signal[n]) * parameters.inputGain;
        // High-pass first, then the equaliser, giving the filtered sidechain level.
        const double filtered = channel.eq.processSample(channel.hpf.processSample(detector));
        const double level = toDecibels(std::abs(filtered));
        const double target = applyGrLimit(computeGainReduction(level, parameters.ratio, parameters.revision),
                                           parameters.grLimit);
        const double gr = channel.envelope.process(target);
        // The first 48000 samples are skipped so the envelope has settled before averaging; this
        // needs signals longer than one second.
        if (n >= static_cast<size_t>(fs))
        {
            sum += gr;
            ++counted;
        }
    }
    return sum / static_cast<double>(counted);
}
} // namespace

TEST(ModelCharacter, TestSignalsArePlausibleProgram)
{
    // Both signals should sit between -22 and -14 dB RMS, so the presets meet program-like
    // loudness rather than extremes.
    for (const auto& signal : {makeVocalLike(6.0), makeDrumLike(6.0)})
    {
        EXPECT_GT(rmsDb(signal), -22.0);
        EXPECT_LT(rmsDb(signal), -14.0);
    }
}

TEST(ModelCharacter, FactoryPresetsDoWhatTheirNamesSay)
{
    // Revision, input dB, attack and release controls, ratio index, sidechain high-pass, then the
    // minimum and maximum mean reduction.
    const PresetSetting presets[] = {
        {"Master Gentle", 4, 2.0, 0.25, 0.3, 0, 30.0, 1.0, 3.0},
        {"Vocal Level", 2, 6.0, 0.55, 0.45, 0, 80.0, 3.0, 8.0},
        {"Room Smash", 0, 12.0, 0.9, 0.7, 3, 20.0, 10.0, 25.0},
        {"All Buttons Slam", 0, 12.0, 0.95, 0.9, 4, 20.0, 12.0, 30.0},
    };
    const auto vocal = makeVocalLike(6.0);
    const auto drums = makeDrumLike(6.0);
    for (const auto& preset : presets)
        for (const auto* signal : {&vocal, &drums})
        {
            const double gr = meanGainReduction(*signal, preset);
            // Labels any failure with the preset and the signal, since both loops share the same
            // two expectations.
            SCOPED_TRACE(testing::Message()
                         << preset.name << (signal == &vocal ? " on vocals" : " on drums"));
            EXPECT_GE(gr, preset.minMeanGrDb);
            EXPECT_LE(gr, preset.maxMeanGrDb);
        }
}
