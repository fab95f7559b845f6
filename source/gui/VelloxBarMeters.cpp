/*
 * Polls the processor's meter values every 33 ms, feeds them to the per-channel bar meter objects,
 * and repaints only when a 19-value snapshot of what is shown changes. Each channel has four slots
 * per direction (bar, RMS, hold, clip), input first and then output. Two gain-reduction slots
 * follow, then one slot that packs the layout flags as bits. A click clears holds and clips and
 * repaints at once.
 */
#include "gui/VelloxBarMeters.h"

#include "processor/VelloxProcessor.h"

#include <cmath>

namespace
{
float levelOrSilence(const std::atomic<float>& value)
{
    // A non-finite level reads as −100 dB, which is silence.
    const auto dB = value.load();
    return std::isfinite(dB) ? dB : -100.0f;
}

float reductionOrNone(const std::atomic<float>& value)
{
    const auto dB = value.load();
    // Values below 0.001 dB, and NaN, count as no reduction.
    return (std::isfinite(dB) && dB >= 0.001f) ? dB : 0.0f;
}

void writeChannel(VelloxBarMeters::State& state, int offset, const BarMeterChannel& channel)
{
    // Clamping to the drawn ranges means changes outside them are not seen as changes; −80 and −70
    // are both stored as −60.
    state[(size_t)offset] = juce::jlimit(-60.0f, 6.0f, channel.barDb);
    state[(size_t)offset + 1] = std::max(channel.rmsDb, -60.0f);
    state[(size_t)offset + 2] = std::max(channel.holdDb, -60.0f);
    state[(size_t)offset + 3] = channel.clipped ? 1.0f : 0.0f;
}
} // namespace

VelloxBarMeters::VelloxBarMeters(VelloxProcessor& processorToShow) : processor(processorToShow)
{
    readFlags();
    // Makes the first tick repaint.
    shownState[0] = -1.0e9f;
    startTimer(33);
}

VelloxBarMeters::~VelloxBarMeters()
{
    stopTimer();
}

void VelloxBarMeters::readFlags()
{
    twoChannels = processor.numMeterChannels.load() > 1;
    dualChannels = twoChannels && processor.isDualChannelMode();
    // A rounded stereoMode value above 1 selects the mid/side letters.
    midSideLetters = juce::roundToInt(processor.apvts.getRawParameterValue("stereoMode")->load()) > 1;
}

void VelloxBarMeters::timerCallback()
{
    readFlags();

    const auto numChannels = twoChannels ? 2 : 1;
    for (int i = 0; i < numChannels; ++i)
    {
        const auto& meters = processor.meters[i];
        inChannels[i].advance(levelOrSilence(meters.inPeakDb), levelOrSilence(meters.inRmsDb));
        outChannels[i].advance(levelOrSilence(meters.outPeakDb), levelOrSilence(meters.outRmsDb));
    }

    gainReductionDb[0] = reductionOrNone(processor.meters[0].grDb);
    // Unless the channels are dual, the second reduction mirrors the first.
    gainReductionDb[1] = dualChannels ? reductionOrNone(processor.meters[1].grDb) : gainReductionDb[0];

    const auto state = captureState();
    if (state != shownState)
    {
        shownState = state;
        repaint();
    }
}

VelloxBarMeters::State VelloxBarMeters::captureState() const
{
    State state{};
    writeChannel(state, 0, inChannels[0]);
    writeChannel(state, 4, outChannels[0]);

    if (twoChannels)
    {
        writeChannel(state, 8, inChannels[1]);
        writeChannel(state, 12, outChannels[1]);
    }

    state[16] = gainReductionDb[0];
    // Slot 17 stays zero unless the channels are dual, so the mirrored value never triggers a
    // repaint.
    state[17] = dualChannels ? gainReductionDb[1] : 0.0f;
    // The flags are weighted 1, 2, 4 and 8, so every combination gets its own value; two channels
    // in mid/side while active give 1 + 4 + 8 = 13.
    state[18] = (twoChannels ? 1.0f : 0.0f) + (dualChannels ? 2.0f : 0.0f) + (midSideLetters ? 4.0f : 0.0f) +
                (active ? 8.0f : 0.0f);
    return state;
}

void VelloxBarMeters::mouseDown(const juce::MouseEvent&)
{
    // Both channels are reset, even with one channel shown.
    for (auto* channels : {inChannels, outChannels})
        for (int i = 0; i < 2; ++i)
            channels[i].resetHoldAndClip();

    // The snapshot is retaken here, so the next tick does not repaint again just for the reset.
    shownState = captureState();
    repaint();
}
