/*
 * Tests the compressor display's helpers and its painting. The helper tests cover frame geometry,
 * curve points built from the gain model and the GR-limit stage, readout texts, and the drawn
 * sidechain response. That response is checked against the detector's own EQ and high-pass
 * filters, measured from their impulse responses. The painting tests build a DisplayFixture per
 * view and set processor parameters or meter values. They then call refresh, timerCallback or
 * mouse handlers to bring those values into the display, and sample pixels of the painted image.
 */
#include "gui/DisplayTestSupport.h"
#include "processor/GainModel.h"
#include "processor/SidechainEq.h"
#include "processor/SidechainHpf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace display_test;

namespace
{
// Magnitude in dB at frequencyHz of an impulse response, by direct evaluation of its transform.
template <typename Filter>
double measuredResponseDb(Filter&& processSample, double frequencyHz, double sampleRate)
{
    // Angular frequency in radians per sample: for example, 1 kHz at 48 kHz gives 2π/48 ≈ 0.131.
    const double omega = juce::MathConstants<double>::twoPi * frequencyHz / sampleRate;
    std::complex<double> sum;
    // Feeds a unit impulse followed by 65535 zeros through the stateful callable and sums each
    // output times e^(-jωn). This is a truncated transform of the impulse response, so the filters
    // must start from reset state and decay within 65536 samples.
    for (int n = 0; n < 1 << 16; ++n)
        sum += processSample(n == 0 ? 1.0 : 0.0) * std::polar(1.0, -omega * n);
    // A sum of exactly zero would give minus infinity here.
    return 20.0 * std::log10(std::abs(sum));
}

juce::Colour pixelAt(const juce::Image& image, juce::Point<float> p)
{
    // Subtracting half a pixel before rounding maps a point at a pixel's centre to that pixel's
    // index: 10.5 becomes 10.
    return image.getPixelAt(juce::roundToInt(p.x - 0.5f), juce::roundToInt(p.y - 0.5f));
}
} // namespace

TEST(VelloxDisplayGeometry, PanelSizedAndTinyDisplays)
{
    // For a 124 x 104 component the frame is 2 px smaller each way. The title row sits 4 px in
    // from the sides and bottom (86 + 14 = 100). The plot is 7 px in from the sides and ends at
    // 84, 2 px above the title.
    const auto panel = computeDisplayGeometry(124.0f, 104.0f);
    EXPECT_EQ(panel.frameWidth, 122.0f);
    EXPECT_EQ(panel.frameHeight, 102.0f);
    EXPECT_EQ(panel.title, juce::Rectangle<float>(4.0f, 86.0f, 116.0f, 14.0f));
    EXPECT_EQ(panel.plot, juce::Rectangle<float>(7.0f, 6.0f, 110.0f, 78.0f));

    // The title takes the full inner width (30 - 8 = 22) and all 10 px of height, so nothing is
    // left for the plot.
    const auto tiny = computeDisplayGeometry(30.0f, 18.0f); // inner height 10, below a full title row
    EXPECT_EQ(tiny.title, juce::Rectangle<float>(4.0f, 4.0f, 22.0f, 10.0f));
    EXPECT_EQ(tiny.plot.getHeight(), 0.0f);

    // A zero-sized component yields empty rectangles, not negative sizes.
    const auto none = computeDisplayGeometry(0.0f, 0.0f);
    EXPECT_EQ(none.frameWidth, 0.0f);
    EXPECT_EQ(none.plot.getWidth(), 0.0f);
    EXPECT_EQ(none.title.getHeight(), 0.0f);
}

TEST(VelloxDisplayCurve, PointsAreTheGainModelFollowedByTheGrLimitStage)
{
    // Five revisions and five ratio indices, each swept from -60 to 0 dB in 1 dB steps.
    for (int revision = 0; revision < 5; ++revision)
        for (int ratio = 0; ratio < 5; ++ratio)
            for (double level = -60.0; level <= 0.0; level += 1.0)
            {
                const double plain = computeGainReduction(level, ratio, revision);
                // A limit of 0, and also 0.5, leaves every point equal to the gain model's
                // reduction, so the limit stage is bypassed there.
                EXPECT_EQ(compCurvePoint(level, ratio, 0.0f, revision), plain);
                EXPECT_EQ(compCurvePoint(level, ratio, 0.5f, revision), plain);
                // The top of the limit range means no reduction at any level or ratio.
                EXPECT_EQ(compCurvePoint(level, ratio, 100.0f, revision), 0.0) << "AMP: no reduction at all";
                // Any other limit passes the plain reduction through applyGrLimit unchanged
                // otherwise.
                EXPECT_EQ(compCurvePoint(level, ratio, 37.0f, revision), applyGrLimit(plain, 37.0));
            }
}

TEST(VelloxDisplayCurve, GrLimitAtHalfCeilingPassesSmallReductionsAndFlattensLargeOnes)
{
    // Ceiling 10 dB, knee 8..12 dB, slope 0.08 above it.
    for (const double reduction : {0.0, 3.0, 8.0})
        EXPECT_DOUBLE_EQ(applyGrLimit(reduction, 50.0), reduction);
    EXPECT_NEAR(applyGrLimit(13.0, 50.0) - applyGrLimit(12.0, 50.0), 0.08, 1.0e-9);
    // 30 dB of reduction exceeds the 10 dB ceiling by 20, so the result is 10 + 20 × 0.08 = 11.6
    // dB.
    EXPECT_NEAR(applyGrLimit(30.0, 50.0), 10.0 + 20.0 * 0.08, 1.0e-9);
}

TEST(VelloxDisplayResponse, DrawnResponseEqualsTheDetectorFilters)
{
    struct Case
    {
        double sampleRate;
        // Per-band frequency, gain and Q as the float parameters hold them, plus the high-pass
        // cutoff.
        float freq[4], gain[4], q[4], hpf;
    };
    // The cases include extreme Q values (24 and 0.1), gains close to 0 dB that test which bands
    // count as enabled, a band at 18 kHz near Nyquist for 44.1 kHz, and a 120 Hz high-pass.
    const Case cases[] = {
        {48000.0, {80, 300, 1500, 6000}, {6, -4, 3.5, -9}, {0.707f, 0.9f, 2.5f, 0.707f}, 20.0f},
        {44100.0, {300, 2000, 8000, 18000}, {-12, 12, 0.06f, 4}, {24, 0.1f, 0.9f, 5}, 20.0f},
        {96000.0, {30, 100, 500, 2000}, {12, 0.05f, -6, 1}, {0.3f, 0.9f, 0.9f, 1.2f}, 120.0f},
    };
    for (const auto& c : cases)
    {
        const auto bands = designDisplayEqBands(c.freq, c.gain, c.q, c.sampleRate);

        SidechainEq eq;
        initSidechainEq(eq);
        // The rate is set before updateSidechainEq so the detector's bands are designed at the
        // case's rate.
        eq.sampleRate = c.sampleRate;
        // updateSidechainEq takes double arrays, so the float parameters are copied across.
        double freqs[4], gains[4], qs[4];
        for (int b = 0; b < 4; ++b)
        {
            freqs[b] = c.freq[b];
            gains[b] = c.gain[b];
            qs[b] = c.q[b];
        }
        eq.updateSidechainEq(freqs, gains, qs);
        SidechainHpf hpf;
        hpf.designSidechainHpf(c.sampleRate, c.hpf);

        // The display and the detector must agree on which bands are enabled.
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(bands.enabled[b], eq.enabled[static_cast<size_t>(b)]) << "band " << b;

        for (const double hz : {40.0, 100.0, 250.0, 700.0, 1500.0, 4000.0, 9000.0, 16000.0})
        {
            // High-pass then EQ, the same order as in the detector's chain.
            const double measured = measuredResponseDb(
                [&](double x) { return eq.processSample(hpf.processSample(x)); }, hz, c.sampleRate);
            // The drawn HPF is the analogue magnitude, which leaves the digital filter's warping out: it
            // matches it only well below half the sample rate, so it is compared at low frequencies.
            const double hpfForDrawing = hz <= 1500.0 ? c.hpf : 20.0;
            // Above 1.5 kHz the drawing gets a 20 Hz cutoff, which leaves the high-pass off. The
            // measurement is repeated with the EQ alone, so only the EQ is compared there.
            const double measuredWithoutHpfAbove =
                hz <= 1500.0
                    ? measured
                    : measuredResponseDb([&](double x) { return eq.processSample(x); }, hz, c.sampleRate);
            // Both filters keep state between calls, so they are reset before the next frequency's
            // impulse.
            eq.resetSidechainEq();
            hpf.resetState();
            // The drawn curve must be within 0.01 dB of the measured one.
            EXPECT_NEAR(sidechainResponseDb(hz, hpfForDrawing, bands, c.sampleRate), measuredWithoutHpfAbove,
                        0.01)
                << hz << " Hz at " << c.sampleRate;
        }
    }
}

TEST(VelloxDisplayResponse, HighPassIsOffUpTo20Point5HzAndMinus3DbAtItsCutoff)
{
    const EqBandDesign flat;
    // A cutoff of 20.5 Hz still counts as off, giving exactly 0 dB.
    EXPECT_EQ(sidechainResponseDb(25.0, 20.5, flat, 48000.0), 0.0);
    // -3.0103 dB is 10·log10(1/2): at the cutoff, a second-order Butterworth high-pass has a
    // squared magnitude of (f/fc)^4 / (1 + (f/fc)^4) = 1/2.
    EXPECT_NEAR(sidechainResponseDb(100.0, 100.0, flat, 48000.0), -3.0103, 1.0e-3);
    // At half the cutoff, (1/16) / (1 + 1/16) = 1/17.
    EXPECT_NEAR(sidechainResponseDb(50.0, 100.0, flat, 48000.0), 10.0 * std::log10(1.0 / 17.0), 1.0e-6);
}

TEST(VelloxDisplayReadout, FrequencyGainAndQTexts)
{
    struct Case
    {
        double frequency, gain;
        const char* text;
    };
    // Below 1 kHz the frequency is shown as rounded whole Hz (79.6 becomes 80); from 1 kHz it is
    // shown in kHz with two decimals. Gains always carry a sign and one decimal, so 0.04 becomes
    // +0.0 and 2.26 becomes +2.3.
    const Case cases[] = {
        {80.0, 0.0, "80Hz +0.0dB"},     {1500.0, -3.5, "1.50kHz -3.5dB"},
        {999.0, 12.0, "999Hz +12.0dB"}, {1000.0, 0.04, "1.00kHz +0.0dB"},
        {79.6, 2.26, "80Hz +2.3dB"},    {18000.0, -12.0, "18.00kHz -12.0dB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNodeReadout(c.frequency, c.gain), juce::String(c.text));
    // Q is shown with one decimal: 0.707 becomes 0.7.
    EXPECT_EQ(formatQReadout(0.707), "Q 0.7");
    EXPECT_EQ(formatQReadout(0.9), "Q 0.9");
    EXPECT_EQ(formatQReadout(24.0), "Q 24.0");
}

TEST(VelloxDisplayPaint, InactiveDisplayIsTheSameEmptyFrameInEveryView)
{
    std::vector<juce::Image> frames;
    for (const auto view : {DisplayMode::compCurve, DisplayMode::grHistory, DisplayMode::scEq})
    {
        DisplayFixture f(view);
        f.display->active = false;
        // refresh makes the display take the cleared active flag into account before painting.
        f.display->refresh();
        frames.push_back(paintDisplay(*f.display));
    }
    // Every third pixel of the 124 x 104 image is compared with the first view's frame; ASSERT
    // stops at the first mismatch.
    for (size_t i = 1; i < frames.size(); ++i)
        for (int y = 0; y < 104; y += 3)
            for (int x = 0; x < 124; x += 3)
                ASSERT_EQ(frames[0].getPixelAt(x, y), frames[i].getPixelAt(x, y))
                    << i << " at " << x << "," << y;

    DisplayFixture active(DisplayMode::compCurve);
    const auto shown = paintDisplay(*active.display);
    int differing = 0;
    for (int y = 0; y < 104; ++y)
        for (int x = 0; x < 124; ++x)
            differing += shown.getPixelAt(x, y) != frames[0].getPixelAt(x, y) ? 1 : 0;
    // More than 200 differing pixels show that the inactive frame is not simply what an active
    // view paints.
    EXPECT_GT(differing, 200) << "an active display draws its view";
}

TEST(VelloxDisplayPaint, EveryViewRecordsItsTitleRowAndTheEqViewItsPlot)
{
    // This is the same title rectangle that computeDisplayGeometry gives for the 124 x 104 panel.
    const juce::Rectangle<float> title(4.0f, 86.0f, 116.0f, 14.0f);
    for (const auto view : {DisplayMode::grHistory, DisplayMode::compCurve, DisplayMode::scEq})
    {
        DisplayFixture f(view);
        EXPECT_EQ(f.display->getTitleArea(), title);
        // Only the SC EQ view reports a non-empty plot area.
        EXPECT_EQ(f.display->getPlotArea().isEmpty(), view != DisplayMode::scEq);
    }
}

TEST(VelloxDisplayPaint, NodeDotsLightOnlyForEnabledOrDraggedBands)
{
    DisplayFixture f;
    // A 6 dB gain enables band 1.
    setRaw(f.processor, "scEqGain1", 6.0f);
    // Within 0.05 dB (off the parameter's 0.1 dB grid, as a host may set it): disabled, as in the detector.
    f.processor.apvts.getRawParameterValue("scEqGain2")->store(-0.04f);
    f.display->refresh();
    const auto image = paintDisplay(*f.display);

    const juce::Colour amber(0xfff2c14c);
    // Band 1 at 6 dB is lit; band 2 at -0.04 dB and band 3 at its default 0 dB are not.
    EXPECT_EQ(pixelAt(image, f.nodePosition(0)), amber);
    EXPECT_NE(pixelAt(image, f.nodePosition(1)), amber);
    EXPECT_NE(pixelAt(image, f.nodePosition(2)), amber);

    // Pressing on band 3's node starts a drag, and the timer tick brings that into the next paint.
    f.display->mouseDown(mouseEvent(*f.display, f.nodePosition(2)));
    f.display->timerCallback();
    EXPECT_EQ(pixelAt(paintDisplay(*f.display), f.nodePosition(2)), amber) << "a dragged node lights";
    // Releasing the node ends the drag so no gesture is left open.
    f.display->mouseUp(mouseEvent(*f.display, f.nodePosition(2)));
}

TEST(VelloxDisplayPaint, GrHistoryDrawsTheSelectedChannelsReduction)
{
    DisplayFixture f(DisplayMode::grHistory);
    f.processor.meters[0].grDb.store(20.0f); // half way down the plot
    // One tick per history slot fills the whole history with the 20 dB reading.
    for (int i = 0; i < VelloxDisplay::historyLength; ++i)
        f.display->timerCallback();
    const auto image = paintDisplay(*f.display);

    // Above the reduction line the area is tinted red; below it the plot stays dark.
    const auto tinted = image.getPixelAt(80, 20);
    // The plot spans y = 6 to 84, so y = 20 lies above the mid-plot line and y = 70 lies below it.
    const auto untinted = image.getPixelAt(80, 70);
    EXPECT_GT(tinted.getRed(), untinted.getRed() + 10);
}
