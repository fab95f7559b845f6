/*
 * Checks the sidechain filters against their designed responses: the SidechainHpf high-pass, the
 * per-band design functions of the four-band EQ, and the SidechainEq cascade that runs them.
 * magnitudeAt evaluates a biquad's transfer function on the unit circle from its five
 * coefficients, and measuredSineGain passes a real sine through a processing lambda so the running
 * filter can be compared with that value. Other tests check when a stage turns on or off, that
 * turning on clears its state while a redesign or turning off keeps it, and how frequency, gain
 * and Q are clamped or replaced.
 */
#include "processor/SidechainEq.h"
#include "processor/SidechainEqDesign.h"
#include "processor/SidechainHpf.h"

#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace
{
constexpr double pi = 3.14159265358979323846;

double magnitudeAt(double b0, double b1, double b2, double a1, double a2, double freqHz, double sampleRate)
{
    // At 0 Hz z^-1 is 1, and at fs/2 it is -1.
    const auto z1 = std::polar(1.0, -2.0 * pi * freqHz / sampleRate); // z^-1
    const auto z2 = z1 * z1;
    // A biquad normalised to a0 = 1: H = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
    return std::abs((b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2));
}

double magnitudeAt(const BiquadCoefficients& c, double freqHz, double sampleRate)
{
    return magnitudeAt(c.b0, c.b1, c.b2, c.a1, c.a2, freqHz, sampleRate);
}

double magnitudeAt(const SidechainHpf& h, double freqHz, double sampleRate)
{
    return magnitudeAt(h.b0, h.b1, h.b2, h.a1, h.a2, freqHz, sampleRate);
}

double dbToGain(double db)
{
    return std::pow(10.0, db / 20.0);
}

// Steady-state amplitude of a sine after passing through process: the output's projection on the
// sine and cosine at the probe frequency over the last half second.
template <typename Process> double measuredSineGain(Process&& process, double freqHz, double sampleRate)
{
    // 1.5 seconds of signal, with the first second dropped so the filter settles.
    const int total = static_cast<int>(sampleRate * 1.5);
    const int settle = static_cast<int>(sampleRate);
    double sinPart = 0.0, cosPart = 0.0;
    for (int n = 0; n < total; ++n)
    {
        const double phase = 2.0 * pi * freqHz * n / sampleRate;
        const double y = process(std::sin(phase));
        if (n >= settle)
        {
            sinPart += y * std::sin(phase);
            cosPart += y * std::cos(phase);
        }
    }
    // For y = A sin(φ + θ), the two sums over N samples come to about N·A/2 in quadrature, so
    // 2·hypot/N gives back A.
    return 2.0 * std::hypot(sinPart, cosPart) / (total - settle);
}

// Every response test runs at these three rates.
const double sampleRates[] = {44100.0, 48000.0, 96000.0};

bool sameCoefficients(const BiquadCoefficients& a, const BiquadCoefficients& b)
{
    // The comparison is exact: the coefficients must come from identical design inputs.
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}

void fillState(BiquadState& s, double v)
{
    s = {v, v, v, v};
}

bool isCleared(const BiquadState& s)
{
    return s.x1 == 0.0 && s.x2 == 0.0 && s.y1 == 0.0 && s.y2 == 0.0;
}
} // namespace

TEST(SidechainHpf, ButterworthResponseAtEveryRate)
{
    for (const double fs : sampleRates)
        for (const double fc : {21.0, 80.0, 250.0})
        {
            SCOPED_TRACE(testing::Message() << fs << " Hz, cutoff " << fc);
            SidechainHpf hpf;
            hpf.designSidechainHpf(fs, fc);
            ASSERT_TRUE(hpf.enabled);
            // At its cutoff a second-order Butterworth high-pass is at sqrt(0.5), about -3 dB. It
            // must be zero at DC, unity at Nyquist, and within 0.1 percent of unity at twenty
            // times the cutoff.
            EXPECT_NEAR(magnitudeAt(hpf, fc, fs), std::sqrt(0.5), 1e-6);
            EXPECT_NEAR(magnitudeAt(hpf, 0.0, fs), 0.0, 1e-12);
            EXPECT_NEAR(magnitudeAt(hpf, fs / 2.0, fs), 1.0, 1e-9);
            EXPECT_NEAR(magnitudeAt(hpf, fc * 20.0, fs), 1.0, 1e-3);
            // Second order: one octave below the corner is about 12 dB further down than the corner.
            EXPECT_NEAR(20.0 * std::log10(magnitudeAt(hpf, fc / 2.0, fs)), -12.3, 0.1);

            const double measured = measuredSineGain([&](double x) { return hpf.processSample(x); }, fc, fs);
            // The running filter must match the computed corner gain within 2e-3.
            EXPECT_NEAR(measured, std::sqrt(0.5), 2e-3);
        }
}

TEST(SidechainHpf, TurnsOnAboveTwentyPointFiveHzAndClearsOnlyThen)
{
    SidechainHpf hpf;
    // 20 and 20.5 Hz both leave the filter off, and while off the sample passes through unchanged.
    for (const double cutoff : {20.0, 20.5})
    {
        hpf.designSidechainHpf(48000.0, cutoff);
        EXPECT_FALSE(hpf.enabled) << cutoff;
        EXPECT_EQ(hpf.processSample(0.37), 0.37);
    }

    // Stale state is planted before turning on, to show that switching on clears it.
    hpf.x1 = hpf.x2 = hpf.y1 = hpf.y2 = 5.0;
    hpf.designSidechainHpf(48000.0, 21.0);
    EXPECT_TRUE(hpf.enabled);
    EXPECT_EQ(hpf.x1, 0.0);
    EXPECT_EQ(hpf.y2, 0.0);

    // A redesign while on keeps the running state.
    hpf.processSample(1.0);
    const double y1 = hpf.y1;
    hpf.designSidechainHpf(48000.0, 120.0);
    EXPECT_EQ(hpf.y1, y1);

    // Turning off keeps coefficients and state untouched and passes the signal.
    const double b0 = hpf.b0;
    hpf.designSidechainHpf(48000.0, 20.0);
    EXPECT_FALSE(hpf.enabled);
    EXPECT_EQ(hpf.b0, b0);
    EXPECT_EQ(hpf.y1, y1);
    EXPECT_EQ(hpf.processSample(-0.25), -0.25);
    EXPECT_EQ(hpf.y1, y1);

    // Back on: cleared again.
    hpf.designSidechainHpf(48000.0, 120.0);
    EXPECT_EQ(hpf.y1, 0.0);
}

TEST(SidechainEqDesign, BandsMatchTheParameterRanges)
{
    // getScEqBandSpec counts bands from 1 and sidechainEqBands from 0; the two tables must agree
    // on limits and default Q.
    for (int band = 0; band < numSidechainEqBands; ++band)
    {
        const auto& spec = getScEqBandSpec(band + 1);
        EXPECT_EQ(sidechainEqBands[band].minHz, spec.minHz);
        EXPECT_EQ(sidechainEqBands[band].maxHz, spec.maxHz);
        EXPECT_EQ(sidechainEqBands[band].defaultQ, spec.defaultQ);
    }
}

TEST(SidechainEqDesign, ShelfAndPeakGainsAtEveryRate)
{
    struct Case
    {
        int band;
        double freqHz, gainDb, q;
    };
    // Cases are chosen by band index, and the response to check comes from that band's kind in
    // sidechainEqBands.
    const Case cases[] = {
        {0, 80.0, 9.0, 0.707}, {0, 300.0, -6.0, 1.2},  {1, 300.0, 9.0, 0.9},    {1, 1500.0, -12.0, 4.0},
        {2, 1500.0, 6.0, 0.5}, {2, 8000.0, -9.0, 2.0}, {3, 6000.0, 9.0, 0.707}, {3, 2000.0, -6.0, 1.0},
    };
    for (const double fs : sampleRates)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << fs << " Hz, band " << c.band << " at " << c.freqHz << " Hz, "
                                            << c.gainDb << " dB");
            const auto coefficients = designEqBand(c.band, fs, c.freqHz, c.gainDb, c.q);
            const double full = dbToGain(c.gainDb);
            const double half = dbToGain(c.gainDb / 2.0);
            // A peak reaches its full gain at the centre and unity at DC and Nyquist. A shelf
            // reaches its full gain at its own end, unity at the other end, and half the gain in
            // dB at the corner frequency, for example 4.5 dB for a 9 dB shelf.
            switch (sidechainEqBands[c.band].kind)
            {
            case SidechainEqBandKind::peaking:
                EXPECT_NEAR(magnitudeAt(coefficients, c.freqHz, fs), full, 1e-9);
                EXPECT_NEAR(magnitudeAt(coefficients, 0.0, fs), 1.0, 1e-9);
                EXPECT_NEAR(magnitudeAt(coefficients, fs / 2.0, fs), 1.0, 1e-9);
                break;
            case SidechainEqBandKind::lowShelf:
                EXPECT_NEAR(magnitudeAt(coefficients, 0.0, fs), full, 1e-9);
                EXPECT_NEAR(magnitudeAt(coefficients, c.freqHz, fs), half, 1e-9);
                EXPECT_NEAR(magnitudeAt(coefficients, fs / 2.0, fs), 1.0, 1e-9);
                break;
            case SidechainEqBandKind::highShelf:
                EXPECT_NEAR(magnitudeAt(coefficients, fs / 2.0, fs), full, 1e-9);
                EXPECT_NEAR(magnitudeAt(coefficients, c.freqHz, fs), half, 1e-9);
                EXPECT_NEAR(magnitudeAt(coefficients, 0.0, fs), 1.0, 1e-9);
                break;
            }
        }
}

TEST(SidechainEqDesign, QSubstitutions)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        int band;
        double q, expected;
    };
    // A Q that is zero, negative, NaN or infinite is replaced by the band's default, 0.707 for
    // bands 0 and 3 and 0.9 for bands 1 and 2. Values just off the default, such as 0.7075, 0.7079
    // or 0.9004, snap to it while 0.709 stays. Other values clamp, so 50 gives 24 and 0.01 on band
    // 2 gives 0.1.
    const Case cases[] = {
        {0, 0.0, 0.707}, {0, -2.0, 0.707},   {0, nan, 0.707},    {0, inf, 0.707},
        {1, -inf, 0.9},  {0, 0.7075, 0.707}, {3, 0.7079, 0.707}, {0, 0.709, 0.709},
        {0, 50.0, 24.0}, {2, 0.01, 0.1},     {1, 2.5, 2.5},      {2, 0.9004, 0.9},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "band " << c.band << " q " << c.q);
        EXPECT_EQ(selectSidechainEqQ(c.band, c.q), c.expected);
        // designEqBand applies the same substitution, so designing with the raw Q gives exactly
        // the coefficients of the substituted Q.
        EXPECT_TRUE(sameCoefficients(designEqBand(c.band, 48000.0, 1000.0, 6.0, c.q),
                                     designEqBand(c.band, 48000.0, 1000.0, 6.0, c.expected)));
    }
}

TEST(SidechainEq, BandsTurnOnAboveFiveHundredthsOfADbAndClearOnlyTheirOwnState)
{
    SidechainEq eq;
    initSidechainEq(eq);
    const double freqs[4] = {80.0, 300.0, 1500.0, 6000.0};
    // ±0.05 and 0.02 dB are all at or below the turn-on threshold, so every band stays off and the
    // cascade passes the sample through.
    double gains[4] = {0.05, -0.05, 0.0, 0.02};
    // A null Q array makes each band use its default Q, as the later comparison with 0.9 for band
    // 1 shows.
    eq.updateSidechainEq(freqs, gains, nullptr);
    for (const bool on : eq.enabled)
        EXPECT_FALSE(on);
    EXPECT_EQ(eq.processSample(0.42), 0.42);

    // Band 1 and 3 hold state from an earlier life; band 1 turns on, band 3 stays off.
    fillState(eq.state[1], 3.0);
    fillState(eq.state[3], 4.0);
    gains[1] = 0.1;
    eq.updateSidechainEq(freqs, gains, nullptr);
    EXPECT_TRUE(eq.enabled[1]);
    EXPECT_TRUE(isCleared(eq.state[1]));
    EXPECT_FALSE(eq.enabled[3]);
    EXPECT_EQ(eq.state[3].x1, 4.0);
    // No sample rate was set, so the design uses 48000, along with band 1's default Q.
    EXPECT_TRUE(sameCoefficients(eq.sections[1], designEqBand(1, 48000.0, 300.0, 0.1, 0.9)));

    // While on, a redesign keeps the state; only the enabled band runs.
    eq.processSample(1.0);
    const BiquadState running = eq.state[1];
    EXPECT_NE(running.y1, 0.0);
    gains[1] = 3.0;
    eq.updateSidechainEq(freqs, gains, nullptr);
    EXPECT_EQ(eq.state[1].y1, running.y1);
    // band 3 still holding x1 = 4 shows that an off band is neither run nor cleared.
    EXPECT_EQ(eq.state[3].x1, 4.0);

    // Off again: coefficients and state are kept.
    const BiquadCoefficients designed = eq.sections[1];
    gains[1] = 0.0;
    eq.updateSidechainEq(freqs, gains, nullptr);
    EXPECT_FALSE(eq.enabled[1]);
    EXPECT_TRUE(sameCoefficients(eq.sections[1], designed));
    EXPECT_EQ(eq.state[1].y1, running.y1);

    // The reset clears all four states, including bands that are off.
    eq.resetSidechainEq();
    for (const auto& s : eq.state)
        EXPECT_TRUE(isCleared(s));
}

TEST(SidechainEq, GainAndFrequencyAreClampedToTheBand)
{
    SidechainEq eq;
    initSidechainEq(eq);
    // Setting the field directly makes the next update design at 96 kHz.
    eq.sampleRate = 96000.0;
    const double freqs[4] = {20.0, 5000.0, 100.0, 20000.0};
    const double gains[4] = {18.0, -30.0, 6.0, 12.5};
    const double qs[4] = {0.0, 2.0, 0.9, 1.5};
    // Expected clamps: band 0 goes from 20 to 30 Hz and from 18 to 12 dB, with Q 0 replaced by
    // 0.707; band 1 from 5000 to 2000 Hz and from -30 to -12 dB; band 2 from 100 to 500 Hz; band 3
    // from 20000 to 18000 Hz and from 12.5 to 12 dB.
    eq.updateSidechainEq(freqs, gains, qs);
    EXPECT_TRUE(sameCoefficients(eq.sections[0], designEqBand(0, 96000.0, 30.0, 12.0, 0.707)));
    EXPECT_TRUE(sameCoefficients(eq.sections[1], designEqBand(1, 96000.0, 2000.0, -12.0, 2.0)));
    EXPECT_TRUE(sameCoefficients(eq.sections[2], designEqBand(2, 96000.0, 500.0, 6.0, 0.9)));
    EXPECT_TRUE(sameCoefficients(eq.sections[3], designEqBand(3, 96000.0, 18000.0, 12.0, 1.5)));
}

TEST(SidechainEq, CascadeRunsTheDesignedResponse)
{
    for (const double fs : sampleRates)
    {
        SCOPED_TRACE(fs);
        SidechainEq eq;
        initSidechainEq(eq);
        eq.sampleRate = fs;
        const double freqs[4] = {80.0, 300.0, 1500.0, 6000.0};
        const double gains[4] = {-6.0, 0.0, 9.0, 4.0};
        eq.updateSidechainEq(freqs, gains, nullptr);

        for (const double probe : {60.0, 1500.0, 5000.0})
        {
            // The expected gain is the product of the enabled bands' magnitudes; band 1 has 0 dB
            // gain and stays off, so it is left out.
            double expected = 1.0;
            for (int band : {0, 2, 3})
                expected *= magnitudeAt(eq.sections[static_cast<size_t>(band)], probe, fs);
            // Each probe starts from cleared state, and the measured gain must be within 0.5
            // percent of the expected one.
            eq.resetSidechainEq();
            EXPECT_NEAR(measuredSineGain([&](double x) { return eq.processSample(x); }, probe, fs), expected,
                        5e-3 * expected)
                << probe;
        }
    }
}
