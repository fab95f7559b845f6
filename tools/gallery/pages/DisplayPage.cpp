// The display's three views with live-looking data (a level on the curve, the history of a drum loop,
// the spectrum of pink noise under the EQ), in stereo and the dual modes, at 1x and 2x, and a close-up.
#include "GalleryRegistry.h"

#include "gui/VelloxDisplay.h"
#include "processor/VelloxProcessor.h"

#include <cmath>

namespace
{
// Logical size of the display in component pixels. Every tile is rendered from this size, so
// displaySheet's cells are 124 * scale + 16 wide: 140 at 1x (raised to 200) and 264 at 2x.
constexpr int displayWidth = 124, displayHeight = 104;

// Takes the parameter's real-world value and normalises it with convertTo0to1 before setting it.
// An id the tree does not know gives a null pointer, and the call then does nothing.
void setRaw(VelloxProcessor& processor, const juce::String& id, float value)
{
    if (auto* parameter = processor.apvts.getParameter(id))
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// Simulates a click by calling mouseDown directly with a hand-built event. The display is both
// event component and originator, so position is in its local coordinates. The event time and
// mouse-down time are the same moment, with a click count of 1.
void press(VelloxDisplay& display, juce::Point<float> position, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    display.mouseDown(juce::MouseEvent(
        juce::Desktop::getInstance().getMainMouseSource(), position, mods,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &display, &display, now, position, now, 1, false));
}

// Pink noise by Paul Kellet's economy filter on white noise.
struct PinkNoise
{
    juce::Random random{42};
    float b0 = 0, b1 = 0, b2 = 0;

    // Each call draws one white sample in [-1, 1) and feeds it to three one-pole low-pass stages
    // with different decays. Their sum plus a direct share of white gives a spectrum that falls
    // with frequency, scaled down by 0.12. Seed 42 makes every render see the same sequence.
    float next()
    {
        const float white = random.nextFloat() * 2.0f - 1.0f;
        b0 = 0.99765f * b0 + white * 0.0990460f;
        b1 = 0.96300f * b1 + white * 0.2965164f;
        b2 = 0.57000f * b2 + white * 1.0526913f;
        return (b0 + b1 + b2 + white * 0.1848f) * 0.12f;
    }
};

// Continues the analyser ring buffer from the processor's current write index, left at full level
// and right at half. The new index is published once, after all samples are stored. The mask wrap
// needs analyserSize to be a power of two: with 4096, index 4095 steps to 0.
void feedAnalyser(VelloxProcessor& processor, PinkNoise& noise, int samples)
{
    int index = processor.analyserWriteIndex.load();
    for (int i = 0; i < samples; ++i)
    {
        const float sample = noise.next();
        processor.analyserBuffers[0][static_cast<size_t>(index)].store(sample);
        processor.analyserBuffers[1][static_cast<size_t>(index)].store(sample * 0.5f);
        index = (index + 1) & (VelloxProcessor::analyserSize - 1);
    }
    processor.analyserWriteIndex.store(index);
}

// Gain reduction and level of a drum loop at one 33 ms tick: kick on the beat, snare on 2 and 4.
void setDrumLoopMeters(VelloxProcessor& processor, int tick)
{
    // A beat is 15 ticks of 33 ms, about 0.5 s, and a bar is four beats. The kick jumps to 9 dB at
    // each beat start and falls by a factor e every 4 ticks, so tick 4 gives about 3.3 dB. The
    // snare adds 5 dB decaying faster, only on odd beat indices, which are beats 2 and 4.
    const int beat = tick % 15, bar = (tick / 15) % 4;
    const float kick = 9.0f * std::exp(-static_cast<float>(beat) / 4.0f);
    const float snare = (bar % 2 == 1) ? 5.0f * std::exp(-static_cast<float>(beat) / 3.0f) : 0.0f;
    for (int c = 0; c < 2; ++c)
    {
        // The right channel moves at 60 % of the left so the two traces differ. Input RMS rises
        // 1.5 dB per dB of reduction above -24 dB: a kick plus snare onset of 14 dB gives -3 dB on
        // the left.
        const float scale = c == 0 ? 1.0f : 0.6f;
        processor.meters[c].grDb.store((kick + snare) * scale);
        processor.meters[c].inRmsDb.store(-24.0f + (kick + snare) * 1.5f * scale);
    }
}

// Gives the two parameter sets different ratios, side-chain high-pass frequencies and four EQ
// bands each, so selecting the second set visibly changes every view. Second-set ids carry a "B"
// suffix, so band 2 of set B is "scEqGain2B". The fixed input peaks of -14 and -30 dB are left
// unchanged by the tick loop, which writes only GR and RMS.
void configure(VelloxProcessor& processor, int stereoMode)
{
    setRaw(processor, "stereoMode", static_cast<float>(stereoMode));
    setRaw(processor, "ratio", 1.0f);
    setRaw(processor, "ratioB", 3.0f);
    setRaw(processor, "grLimit", 45.0f);
    setRaw(processor, "scHpf", 90.0f);
    setRaw(processor, "scHpfB", 40.0f);
    const float gains[2][4] = {{4.0f, -3.0f, 6.0f, -5.0f}, {-6.0f, 0.0f, 3.0f, 8.0f}};
    const float freqs[2][4] = {{80.0f, 400.0f, 2500.0f, 9000.0f}, {150.0f, 300.0f, 1000.0f, 5000.0f}};
    const float qs[2][4] = {{0.707f, 2.0f, 0.9f, 0.707f}, {1.2f, 0.9f, 4.0f, 0.707f}};
    for (int set = 0; set < 2; ++set)
        for (int band = 0; band < 4; ++band)
        {
            const juce::String id = juce::String(band + 1) + (set == 1 ? "B" : "");
            setRaw(processor, "scEqFreq" + id, freqs[set][band]);
            setRaw(processor, "scEqGain" + id, gains[set][band]);
            setRaw(processor, "scEqQ" + id, qs[set][band]);
        }
    processor.meters[0].inPeakDb.store(-14.0f);
    processor.meters[1].inPeakDb.store(-30.0f);
}

enum class Extra
{
    none,
    secondChannel,
    dragReadout,
    qReadout,
    switchesOn,
    inactive
};

// Each tile gets a fresh processor and display, so nothing carries over between tiles. Title-row
// clicks come before the tick loop, and node clicks come after it using the plot area as it stands
// then. The snapshot below is taken only for its layout side effect, before getTitleArea is read.
juce::Image renderView(DisplayMode view, int stereoMode, Extra extra, float scale)
{
    VelloxProcessor processor;
    configure(processor, stereoMode);
    setRaw(processor, "dispMode", static_cast<float>(view));

    VelloxDisplay display(processor);
    display.setBounds(0, 0, displayWidth, displayHeight);
    display.createComponentSnapshot(display.getLocalBounds()); // lays out the plot and title row

    const auto title = display.getTitleArea();
    const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
    // Clicks 26 px into the title row, which the tile captions label as set B in dual mode and set
    // S in m/s.
    if (extra == Extra::secondChannel)
        press(display, title.getTopLeft() + juce::Point<float>(26.0f, 6.0f), left);
    if (extra == Extra::switchesOn)
    {
        // Two clicks, 48 and 17 px left of the title's right edge, give the tile captioned EXT +
        // SOLO.
        press(display, {title.getRight() - 48.0f, title.getY() + 6.0f}, left);
        press(display, {title.getRight() - 17.0f, title.getY() + 6.0f}, left);
    }

    PinkNoise noise;
    // Runs historyLength + 10 ticks, so the whole history is covered by the drum pattern. Each
    // tick writes 1600 analyser samples, which at 48 kHz matches a 33 ms tick, before the
    // display's timer reads them.
    for (int tick = 0; tick < VelloxDisplay::historyLength + 10; ++tick)
    {
        setDrumLoopMeters(processor, tick);
        feedAnalyser(processor, noise, 1600);
        display.timerCallback();
    }

    const auto plot = display.getPlotArea();
    // Targets set A's third EQ band at 2500 Hz and +6 dB, as set in configure, mapped to plot
    // pixels so the press lands on its node.
    const juce::Point<float> node{eqFrequencyToX(2500.0, plot), eqGainToY(6.0, plot)};
    if (extra == Extra::dragReadout)
        press(display, node, left);
    if (extra == Extra::qReadout)
    {
        // A right-button press on the node followed by one wheel step of deltaY 1 produces the
        // tile captioned Q readout.
        press(display, node, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
        juce::MouseWheelDetails wheel{};
        wheel.deltaY = 1.0f;
        const auto now = juce::Time::getCurrentTime();
        display.mouseWheelMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), node, {},
                                                1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &display, &display, now, node,
                                                now, 1, false),
                               wheel);
    }
    // Bypass is applied after all ticks; refresh then repaints with the final state before the
    // image is taken.
    if (extra == Extra::inactive)
        display.active = false;
    display.refresh();
    return gallery::snapshot(display, displayWidth, displayHeight, scale);
}

const char* viewName(DisplayMode view)
{
    // Every mode other than the curve and history views is named "sc eq".
    return view == DisplayMode::compCurve ? "curve" : view == DisplayMode::grHistory ? "history" : "sc eq";
}

// The loop gives nine tiles, each view in each mode, with mode indices 0 to 2 used directly as
// stereoMode values. Six special cases follow, making fifteen tiles, or five rows of three.
juce::Image displaySheet(float scale)
{
    const char* modeNames[3] = {"stereo", "dual mono", "m/s"};
    std::vector<std::pair<juce::String, juce::Image>> tiles;
    for (int mode = 0; mode < 3; ++mode)
        for (const auto view : {DisplayMode::compCurve, DisplayMode::grHistory, DisplayMode::scEq})
            tiles.emplace_back(juce::String(viewName(view)) + ", " + modeNames[mode],
                               renderView(view, mode, Extra::none, scale));

    tiles.emplace_back("curve, dual, set B",
                       renderView(DisplayMode::compCurve, 1, Extra::secondChannel, scale));
    tiles.emplace_back("sc eq, m/s, set S", renderView(DisplayMode::scEq, 2, Extra::secondChannel, scale));
    tiles.emplace_back("sc eq, node dragged", renderView(DisplayMode::scEq, 0, Extra::dragReadout, scale));
    tiles.emplace_back("sc eq, Q readout", renderView(DisplayMode::scEq, 0, Extra::qReadout, scale));
    tiles.emplace_back("sc eq, EXT + SOLO", renderView(DisplayMode::scEq, 0, Extra::switchesOn, scale));
    tiles.emplace_back("bypassed", renderView(DisplayMode::scEq, 0, Extra::inactive, scale));

    // Each cell is the scaled display plus 16 px. At 1x, 124 + 16 = 140 is raised to the 200
    // minimum; at 2x, 264 stands.
    const int cellWidth = juce::roundToInt(displayWidth * scale) + 16;
    const int cellHeight = juce::roundToInt(displayHeight * scale) + 16;
    return gallery::contactSheet(tiles, juce::jmax(cellWidth, 200), cellHeight, 3);
}

// Close-ups use dual mode (1) at 4x: 496 by 416 images in 512 by 432 cells, the same 16 px margin
// as displaySheet.
juce::Image closeUpSheet()
{
    std::vector<std::pair<juce::String, juce::Image>> tiles;
    for (const auto view : {DisplayMode::compCurve, DisplayMode::grHistory, DisplayMode::scEq})
        tiles.emplace_back(viewName(view), renderView(view, 1, Extra::none, 4.0f));
    return gallery::contactSheet(tiles, 512, 432, 3);
}

// Each registration pairs a page name with a lambda that builds its image. The 1x and 2x sheets
// differ only in scale.
GalleryPageRegistration display1x{"display_1x", []
                                  {
                                      return displaySheet(1.0f);
                                  }};
GalleryPageRegistration display2x{"display_2x", []
                                  {
                                      return displaySheet(2.0f);
                                  }};
// Close-up of the three views, for checking text and line placement.
GalleryPageRegistration displayCloseUp{"display_4x", []
                                       {
                                           return closeUpSheet();
                                       }};
} // namespace
