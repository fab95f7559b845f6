// The needle meters in their pictured and drawn looks, and the IN/GR/OUT bar meters, at 1x and 2x.
#include "GalleryRegistry.h"

#include "editor/ChannelVuStyle.h"
#include "gui/GlimmoVU.h"
#include "gui/VelloxBarMeters.h"
#include "processor/VelloxProcessor.h"

namespace
{
// Builds a fresh meter per image. The style is copied in and applied first, and the remaining
// fields are then set on top of it. The value goes straight into shownDb, with no timer ticks.
juce::Image snapshotVu(const GlimmoVU::Style& style, bool lit, bool levelMode, float value, int width,
                       int height, float scale)
{
    GlimmoVU vu;
    vu.style = style;
    vu.applyStyle();
    vu.lit = lit;
    vu.levelMode = levelMode;
    if (levelMode)
        vu.modeLabel = "VU";
    vu.shownDb = value;
    vu.setVisible(true);
    return gallery::snapshot(vu, width, height, scale);
}

juce::Image panelVuSheet(float scale)
{
    std::vector<std::pair<juce::String, juce::Image>> tiles;
    // Four reductions, lit and unlit, make eight tiles in two rows of four. The cell equals the
    // scaled meter size, 160 or 320 px.
    for (auto lit : {true, false})
        for (auto reduction : {0.0f, 3.0f, 10.0f, 20.0f})
            tiles.emplace_back(juce::String(reduction, 0) + " dB GR" + (lit ? "" : ", unlit"),
                               snapshotVu(makeChannelVuStyle(), lit, false, reduction, 160, 160, scale));
    const auto cell = juce::roundToInt(160 * scale);
    return gallery::contactSheet(tiles, cell, cell, 4);
}

juce::Image drawnVuSheet()
{
    std::vector<std::pair<juce::String, juce::Image>> tiles;
    // An empty Style gives the drawn look; the first four tiles are reduction readings and the
    // next four are level readings with the "VU" label.
    for (auto reduction : {0.0f, 3.0f, 10.0f, 20.0f})
        tiles.emplace_back("drawn, " + juce::String(reduction, 0) + " dB GR",
                           snapshotVu({}, true, false, reduction, 216, 118, 1.0f));
    for (auto level : {-20.0f, -7.0f, 0.0f, 3.0f})
        tiles.emplace_back("drawn, level " + juce::String(level, 0) + " VU",
                           snapshotVu({}, true, true, level, 216, 118, 1.0f));

    // One style is edited in stages. The pivot-in-window tile keeps the dark face and colours of
    // the tile before it, adds the pivot, needle length and linear changes, and clears the
    // sub-text.
    GlimmoVU::Style grScale;
    grScale.grScale = true;
    grScale.darkFace = true;
    grScale.textColour = juce::Colour(0xffd8d0b8);
    grScale.scaleColour = juce::Colour(0xff9a9078);
    grScale.needleColour = juce::Colour(0xffe05a4e);
    grScale.brandSubText = "GAIN REDUCTION";
    tiles.emplace_back("drawn, dark GR scale, 5 dB", snapshotVu(grScale, true, false, 5.0f, 216, 118, 1.0f));
    grScale.pivotInWindow = true;
    grScale.pivotYFraction = 0.92f;
    grScale.needleLengthScale = 0.62f;
    grScale.brandSubText = {};
    grScale.grLinear = true;
    tiles.emplace_back("pivot in window, linear, 12 dB",
                       snapshotVu(grScale, true, false, 12.0f, 216, 118, 1.0f));

    auto withoutLayer = makeChannelVuStyle();
    withoutLayer.useWindowLayer = false;
    tiles.emplace_back("pictured, no window layer, 3 dB",
                       snapshotVu(withoutLayer, true, false, 3.0f, 160, 160, 1.0f));
    return gallery::contactSheet(tiles, 216, 160, 4);
}

// Fields ending in A feed meter channel 0 and those ending in B channel 1. A scene is shown with
// signal, then with ticksAfterwards of silence.
struct BarScene
{
    juce::String caption;
    int channels, stereoMode;
    float peakA, rmsA, grA, peakB, rmsB, grB;
    int ticksAfterwards; // silent ticks after the signal, to show falling bars and holds
    // Defaults to true; of the scenes below, only the bypassed one sets it false.
    bool active = true;
};

// The meter's own timer is stopped, so only the explicit timerCallback calls below move the bars.
juce::Image snapshotBars(const BarScene& scene, float scale)
{
    VelloxProcessor processor;
    processor.numMeterChannels = scene.channels;
    // The stereo mode is stored into the raw atomic value directly, not through
    // setValueNotifyingHost.
    processor.apvts.getRawParameterValue("stereoMode")->store((float)scene.stereoMode);

    VelloxBarMeters meters(processor);
    meters.stopTimer();

    // Output levels are the input plus 2 dB minus the reduction, with the output peak capped at 3
    // dB. For example, peak 1.5 with 14 dB GR gives -10.5 dB out.
    auto set = [&processor](int channel, float peak, float rms, float gr)
    {
        auto& m = processor.meters[channel];
        m.inPeakDb = peak;
        m.inRmsDb = rms;
        m.outPeakDb = std::min(peak + 2.0f - gr, 3.0f);
        m.outRmsDb = rms + 2.0f - gr;
        m.grDb = gr;
    };

    set(0, scene.peakA, scene.rmsA, scene.grA);
    set(1, scene.peakB, scene.rmsB, scene.grB);
    // Twelve ticks with the signal present, then silence at -100 dB for the scene's
    // ticksAfterwards. The 10 and 45 tick scenes catch the decay at two stages.
    for (int tick = 0; tick < 12; ++tick)
        meters.timerCallback();

    set(0, -100.0f, -100.0f, 0.0f);
    set(1, -100.0f, -100.0f, 0.0f);
    for (int tick = 0; tick < scene.ticksAfterwards; ++tick)
        meters.timerCallback();

    meters.active = scene.active;
    meters.setVisible(true);
    return gallery::snapshot(meters, 124, 134, scale);
}

juce::Image barMetersSheet(float scale)
{
    // Nine scenes in five columns give two rows. In the mono bus scene, numMeterChannels is 1, and
    // channel B stays silent.
    const BarScene scenes[] = {
        {"silence", 2, 0, -100, -100, 0, -100, -100, 0, 0},
        {"mid level, 6 dB GR", 2, 0, -12, -20, 6, -15, -22, 6, 0},
        {"clipping, 14 dB GR", 2, 0, 1.5f, -4, 14, -0.5f, -6, 14, 0},
        {"falling, holds held", 2, 0, -6, -14, 8, -10, -18, 8, 10},
        {"holds falling", 2, 0, -6, -14, 8, -10, -18, 8, 45},
        {"dual mono", 2, 1, -9, -16, 9, -24, -30, 3, 0},
        {"mid/side", 2, 2, -8, -15, 5, -20, -28, 11, 0},
        {"mono bus", 1, 0, -9, -16, 4, -100, -100, 0, 0},
        {"bypassed", 2, 0, -9, -16, 4, -9, -16, 4, 0, false},
    };

    std::vector<std::pair<juce::String, juce::Image>> tiles;
    for (const auto& scene : scenes)
        tiles.emplace_back(scene.caption, snapshotBars(scene, scale));

    return gallery::contactSheet(tiles, juce::roundToInt(124 * scale), juce::roundToInt(134 * scale), 5);
}

GalleryPageRegistration vu1x{"vu_meters_1x", []
                             {
                                 return panelVuSheet(1.0f);
                             }};
GalleryPageRegistration vu2x{"vu_meters_2x", []
                             {
                                 return panelVuSheet(2.0f);
                             }};
GalleryPageRegistration vuDrawn{"vu_meters_drawn", []
                                {
                                    return drawnVuSheet();
                                }};
GalleryPageRegistration bars1x{"bar_meters_1x", []
                               {
                                   return barMetersSheet(1.0f);
                               }};
GalleryPageRegistration bars2x{"bar_meters_2x", []
                               {
                                   return barMetersSheet(2.0f);
                               }};
} // namespace
