#pragma once

#include "gui/BarMeterChannel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class VelloxProcessor;

// Three side-by-side meter columns, input level ("IN"), gain reduction ("GR") and output level ("OUT"),
// one bar per channel. Polls the processor's meter block every 33 ms, runs its own ballistics and
// repaints only when what it would draw changed. A click resets the peak holds and clip latches.
class VelloxBarMeters : public juce::Component, public juce::Timer
{
public:
    static constexpr int stateSize = 24;
    using State = std::array<float, stateSize>;

    explicit VelloxBarMeters(VelloxProcessor& processorToShow);
    ~VelloxBarMeters() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    // The snapshot of everything paint shows.
    State captureState() const;

    bool active = true; // false while bypassed: only the empty frames are drawn
    State shownState{};

    const BarMeterChannel& getInChannel(int index) const { return inChannels[index]; }
    const BarMeterChannel& getOutChannel(int index) const { return outChannels[index]; }
    float getGainReductionDb(int index) const { return gainReductionDb[index]; }
    bool hasTwoChannels() const { return twoChannels; }
    bool hasDualChannels() const { return dualChannels; }
    bool showsMidSideLetters() const { return midSideLetters; }

private:
    struct ColumnGeometry;

    void readFlags();
    ColumnGeometry columnGeometry(float x0, float columnWidth, int numBars) const;
    void drawMeter(juce::Graphics& g, const ColumnGeometry& column, const juce::String& title,
                   const BarMeterChannel* channels) const;
    void drawGainReduction(juce::Graphics& g, const ColumnGeometry& column) const;
    void drawChannelLetters(juce::Graphics& g, const ColumnGeometry& column) const;

    VelloxProcessor& processor;
    BarMeterChannel inChannels[2];
    BarMeterChannel outChannels[2];
    float gainReductionDb[2] = {0.0f, 0.0f};
    bool twoChannels = false;
    bool dualChannels = false;
    bool midSideLetters = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VelloxBarMeters)
};
