/*
 * Implements VelloxDisplay, which polls the processor every 33 ms and tracks one of three views
 * chosen by the dispMode parameter. The constructor looks up raw parameter pointers once, for two
 * parameter sets: unsuffixed and suffixed B. Each tick advances the level and gain reduction
 * histories, feeds the spectrum analyser only in the sidechain EQ view, then captures a State and
 * repaints only if it differs from the last one. History and spectrum arrays stay out of State;
 * counters bumped on each change stand in for them in the comparison.
 */
#include "gui/VelloxDisplay.h"

#include "processor/VelloxProcessor.h"

#include <cmath>

namespace
{
constexpr int tickIntervalMs = 33;
constexpr float historyFloorDb = -40.0f;
constexpr float spectrumFloorDb = -90.0f;
// Wraps indices into the analyser ring; the wrap is correct only while analyserSize is a power of
// two.
constexpr int analyserMask = VelloxProcessor::analyserSize - 1;
constexpr int sidechainEqView = 2;

// getRawParameterValue gives null for an unknown parameter ID. Every read goes through here, so a
// missing parameter yields the fallback instead of a null dereference.
float loadOr(const std::atomic<float>* value, float fallback)
{
    return value != nullptr ? value->load(std::memory_order_relaxed) : fallback;
}

// Adds 0.5, truncates, then clamps: 1.6 becomes 2, 1.4 becomes 1, and -0.7 truncates to 0.
int roundedIndex(float raw, int maximum)
{
    return juce::jlimit(0, maximum, static_cast<int>(raw + 0.5f));
}

template <typename T, size_t N> bool arraysEqual(const T (&a)[N], const T (&b)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

template <typename T, size_t R, size_t C> bool arraysEqual(const T (&a)[R][C], const T (&b)[R][C])
{
    for (size_t r = 0; r < R; ++r)
        if (!arraysEqual(a[r], b[r]))
            return false;
    return true;
}
} // namespace

// Float fields are compared with ==, so any change, however small, counts as a difference and
// triggers a repaint.
bool VelloxDisplay::State::operator==(const State& o) const
{
    return displayMode == o.displayMode && channel == o.channel && active == o.active &&
           dualChannel == o.dualChannel && midSide == o.midSide && ratio == o.ratio &&
           revision == o.revision && grLimit == o.grLimit && levelDb == o.levelDb &&
           historyCount == o.historyCount && spectrumCount == o.spectrumCount && sampleRate == o.sampleRate &&
           arraysEqual(eqFreq, o.eqFreq) && arraysEqual(eqGain, o.eqGain) && arraysEqual(eqQ, o.eqQ) &&
           arraysEqual(scHpf, o.scHpf) && externalSidechain == o.externalSidechain &&
           listening == o.listening && dragNode == o.dragNode && readoutNode == o.readoutNode;
}

VelloxDisplay::VelloxDisplay(VelloxProcessor& processorToShow) : processor(processorToShow)
{
    for (int c = 0; c < 2; ++c)
    {
        fillHistory(grHistory[c], 0.0f);
        fillHistory(levelHistory[c], historyFloorDb);
    }
    std::fill(std::begin(spectrumDb), std::end(spectrumDb), spectrumFloorDb);
    // The window never changes, so it is filled once rather than on every tick.
    fillHannWindow(window, fftSize);

    auto& tree = processor.apvts;
    const char* suffixes[2] = {"", "B"};
    // Set 0 reads unsuffixed IDs and set 1 the B IDs; for example, band 3 of set 1 reads
    // scEqFreq3B.
    for (int set = 0; set < 2; ++set)
    {
        const juce::String suffix(suffixes[set]);
        auto& p = parameterSets[set];
        p.ratio = tree.getRawParameterValue("ratio" + suffix);
        p.grLimit = tree.getRawParameterValue("grLimit" + suffix);
        p.scHpf = tree.getRawParameterValue("scHpf" + suffix);
        for (int band = 0; band < 4; ++band)
        {
            const juce::String number(band + 1);
            p.eqFreq[band] = tree.getRawParameterValue("scEqFreq" + number + suffix);
            p.eqGain[band] = tree.getRawParameterValue("scEqGain" + number + suffix);
            p.eqQ[band] = tree.getRawParameterValue("scEqQ" + number + suffix);
        }
    }
    revisionValue = tree.getRawParameterValue("revision");
    dispModeValue = tree.getRawParameterValue("dispMode");
    scSourceValue = tree.getRawParameterValue("scSource");

    // displayMode must be read before captureState, which branches on it.
    displayMode = readDisplayMode();
    state = captureState();
    startTimer(tickIntervalMs);
    setOpaque(false);
}

VelloxDisplay::~VelloxDisplay()
{
    stopTimer();
    endEqGestures();
    dragNode = -1;
    // Neither the analyser feed nor sidechain listening may outlive the display.
    processor.analyserEnabled.exchange(false);
    processor.sidechainListen.exchange(false);
}

void VelloxDisplay::fillHistory(float* history, float value)
{
    std::fill(history, history + historyLength, value);
}

int VelloxDisplay::readDisplayMode() const
{
    return roundedIndex(loadOr(dispModeValue, 0.0f), 2);
}

void VelloxDisplay::refresh()
{
    state = captureState();
    repaint();
}

VelloxDisplay::State VelloxDisplay::captureState() const
{
    State s;
    s.displayMode = displayMode;
    s.channel = channel;
    s.active = active;
    s.dualChannel = processor.isDualChannelMode();
    s.midSide = processor.getStereoMode() == 2;
    // While inactive, only the mode and channel flags are compared, so parameter and meter changes
    // do not cause repaints.
    if (!active)
        return s;

    const auto& set = parameterSets[channel];
    // Each view captures only the fields it needs and the rest keep their defaults, so changes in
    // another view's inputs never cause a repaint.
    if (displayMode == 0)
    {
        s.ratio = roundedIndex(loadOr(set.ratio, 0.0f), 4);
        s.revision = roundedIndex(loadOr(revisionValue, 0.0f), 4);
        s.grLimit = loadOr(set.grLimit, 0.0f);
        const float peak = processor.meters[channel].inPeakDb.load();
        // Peaks that are not finite or are below -59.5 dB collapse to one value, so silence and
        // noise under the floor compare equal from tick to tick.
        s.levelDb = std::isfinite(peak) && peak > -59.5f ? peak : -1000.0f;
    }
    else if (displayMode == 1)
    {
        s.historyCount = historyCount[channel];
    }
    else
    {
        s.spectrumCount = spectrumCount;
        const double rate = processor.getSampleRate();
        // A rate of 1000 Hz or less, including zero, is replaced by 48000.
        s.sampleRate = rate > 1000.0 ? rate : 48000.0;
        for (int row = 0; row < 2; ++row)
        {
            const auto& p = parameterSets[row];
            for (int band = 0; band < 4; ++band)
            {
                s.eqFreq[row][band] = loadOr(p.eqFreq[band], 0.0f);
                s.eqGain[row][band] = loadOr(p.eqGain[band], 0.0f);
                s.eqQ[row][band] = loadOr(p.eqQ[band], 0.0f);
            }
            s.scHpf[row] = loadOr(p.scHpf, 0.0f);
        }
        s.externalSidechain = loadOr(scSourceValue, 0.0f) > 0.5f;
        s.listening = processor.sidechainListen.load();
        s.dragNode = dragNode;
        // Once readoutTicks has counted down, readoutNode drops out of the State. That changes the
        // State and triggers the repaint without the readout node.
        s.readoutNode = readoutTicks > 0 ? readoutNode : -1;
    }
    return s;
}

void VelloxDisplay::timerCallback()
{
    displayMode = readDisplayMode();
    advanceHistories();

    // Outside dual-channel mode the view falls back to channel 0, except while an EQ drag is in
    // progress.
    if (!processor.isDualChannelMode() && dragFreqParameter == nullptr)
        channel = 0;

    // The analyser feed is enabled only while the sidechain EQ view is shown, and any other view
    // also switches sidechain listening off.
    processor.analyserEnabled.exchange(displayMode == sidechainEqView);
    if (displayMode == sidechainEqView)
        runAnalyser();
    else
        processor.sidechainListen.exchange(false);

    if (readoutTicks > 0)
        --readoutTicks;

    const State next = captureState();
    if (next != state)
    {
        state = next;
        repaint();
    }
}

void VelloxDisplay::advanceHistories()
{
    for (int c = 0; c < 2; ++c)
    {
        float gr = processor.meters[c].grDb.load();
        // Gain reduction under 0.001 dB is treated as none, and levels are clamped to -40..0 dB,
        // so tiny fluctuations at rest do not register as changes.
        if (!std::isfinite(gr) || gr < 0.001f)
            gr = 0.0f;
        float level = processor.meters[c].inRmsDb.load();
        if (!std::isfinite(level) || level < historyFloorDb)
            level = historyFloorDb;
        level = juce::jmin(level, 0.0f);

        bool changed = false;
        auto shift = [&changed](float* history, float newest)
        {
            for (int i = 0; i < historyLength - 1; ++i)
            {
                // changed becomes true if any neighbouring entries differ or the new value differs
                // from the last. A history that is flat and stays flat leaves the counter alone,
                // so an idle display does not repaint.
                changed = changed || !(history[i] == history[i + 1]);
                history[i] = history[i + 1];
            }
            changed = changed || !(history[historyLength - 1] == newest);
            history[historyLength - 1] = newest;
        };
        shift(grHistory[c], gr);
        shift(levelHistory[c], level);
        if (changed)
            ++historyCount[c];
    }
}

void VelloxDisplay::runAnalyser()
{
    const auto& ring = processor.analyserBuffers[channel];
    const int writeIndex = processor.analyserWriteIndex.load();
    // Copies the fftSize samples that end at the write index, oldest first.
    for (int i = 0; i < fftSize; ++i)
        fftData[i] = ring[static_cast<size_t>((writeIndex - fftSize + i) & analyserMask)].load(
            std::memory_order_relaxed);
    // JUCE's frequency-only transform works in place on 2 * fftSize values, so the upper half is
    // cleared before each run.
    std::fill(fftData + fftSize, fftData + 2 * fftSize, 0.0f);

    juce::FloatVectorOperations::multiply(fftData, window, fftSize);
    fft.performFrequencyOnlyForwardTransform(fftData, false);

    bool changed = false;
    for (int k = 0; k < spectrumBins; ++k)
    {
        // Only bins whose smoothed level actually changes bump spectrumCount, so a steady spectrum
        // leaves State unchanged.
        const float next = nextSpectrumLevel(spectrumDb[k], spectrumLevelDb(fftData[k]));
        if (!(next == spectrumDb[k]))
        {
            spectrumDb[k] = next;
            changed = true;
        }
    }
    if (changed)
        ++spectrumCount;
}
