#pragma once

#include "gui/DisplayCurves.h"
#include "gui/DisplayMath.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

class VelloxProcessor;

// The small screen of the front panel: compression curve, gain-reduction history or the sidechain-EQ
// spectrum with its editable EQ nodes, chosen by "dispMode". A 33 ms timer keeps the histories and the
// spectrum current and repaints only when the snapshot of what is shown has changed.
class VelloxDisplay : public juce::Component, public juce::Timer
{
public:
    static constexpr int historyLength = 90;
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int spectrumBins = fftSize / 2;
    static constexpr int readoutDurationTicks = 30;

    // Everything a paint uses, captured from the processor, the parameters and the display's own members.
    struct State
    {
        int displayMode = 0;
        int channel = 0;
        bool active = true;
        bool dualChannel = false;
        bool midSide = false;

        // COMP CURVE
        int ratio = 0;
        int revision = 0;
        float grLimit = 0.0f;
        float levelDb = -1000.0f;

        // GR HISTORY
        int historyCount = 0;

        // SC EQ; rows are set A and set B
        int spectrumCount = 0;
        double sampleRate = 48000.0;
        float eqFreq[2][4] = {};
        float eqGain[2][4] = {};
        float eqQ[2][4] = {};
        float scHpf[2] = {};
        bool externalSidechain = false;
        bool listening = false;
        int dragNode = -1;
        int readoutNode = -1;

        // Floats compare by value, so a NaN always counts as a change.
        bool operator==(const State& other) const;
        bool operator!=(const State& other) const { return !(*this == other); }
    };

    explicit VelloxDisplay(VelloxProcessor& processorToShow);
    ~VelloxDisplay() override;

    // False while the plug-in is bypassed: only the empty frame is drawn and the mouse is ignored.
    bool active = true;

    // Captures a new snapshot and repaints unconditionally.
    void refresh();
    State captureState() const;

    void timerCallback() override;
    void paint(juce::Graphics& g) override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    // Band 0..3 of the node within reach of the position, the lower band on overlaps, or -1.
    int hitTestEqNode(juce::Point<float> position) const;

    // Read-only views for the owner and for tests.
    const State& getState() const noexcept { return state; }
    int getSelectedChannel() const noexcept { return channel; }
    int getDragNode() const noexcept { return dragNode; }
    juce::Rectangle<float> getPlotArea() const noexcept { return plotArea; }
    juce::Rectangle<float> getTitleArea() const noexcept { return titleArea; }
    const float* getGrHistory(int channelIndex) const noexcept { return grHistory[channelIndex]; }
    const float* getLevelHistory(int channelIndex) const noexcept { return levelHistory[channelIndex]; }
    const float* getSpectrumDb() const noexcept { return spectrumDb; }

    static void fillHistory(float* history, float value);

private:
    // Raw values of one parameter set; null where the tree lacks the parameter.
    struct ParameterSet
    {
        std::atomic<float>* ratio = nullptr;
        std::atomic<float>* grLimit = nullptr;
        std::atomic<float>* scHpf = nullptr;
        std::atomic<float>* eqFreq[4] = {};
        std::atomic<float>* eqGain[4] = {};
        std::atomic<float>* eqQ[4] = {};
    };

    // Timer steps
    int readDisplayMode() const;
    void advanceHistories();
    void runAnalyser();

    // Views
    void drawCompCurveView(juce::Graphics& g, const DisplayGeometry& geometry);
    void drawGrHistoryView(juce::Graphics& g, const DisplayGeometry& geometry);
    void drawSidechainEqView(juce::Graphics& g, juce::Rectangle<float> plot, juce::Rectangle<float> title);
    double designEqBands(int set, EqBandDesign& bands) const;
    void buildResponsePath(juce::Graphics& g, juce::Rectangle<float> plot, double hpfHz,
                           const EqBandDesign& bands, juce::Colour colour, float thickness) const;
    void drawChannelTabs(juce::Graphics& g) const;
    void drawToggleButton(juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label, bool on,
                          juce::Colour litColour) const;
    void drawReadout(juce::Graphics& g, juce::Rectangle<float> title) const;

    // Node editing
    bool acceptsMouse() const;
    bool plotIsUsable() const;
    juce::String bandParameterId(const char* base, int band) const;
    juce::RangedAudioParameter* getParameter(const juce::String& id) const;
    juce::RangedAudioParameter* getEqFreqParameter(int band) const;
    juce::RangedAudioParameter* getEqGainParameter(int band) const;
    juce::RangedAudioParameter* getEqQParameter(int band) const;
    float readRaw(const juce::String& id, float fallback) const;
    void endEqGestures();
    bool handleTitleRowClick(juce::Point<float> position);
    void toggleExternalSidechain();
    void setWithGesture(juce::RangedAudioParameter& parameter, float normalisedValue);

    State state;
    int historyCount[2] = {0, 0};
    int spectrumCount = 0;

    VelloxProcessor& processor;
    int displayMode = 0;
    juce::Rectangle<float> plotArea;
    juce::Rectangle<float> titleArea;
    int dragNode = -1;
    juce::RangedAudioParameter* dragFreqParameter = nullptr;
    juce::RangedAudioParameter* dragGainParameter = nullptr;
    int channel = 0;
    int readoutNode = -1;
    int readoutTicks = 0;
    int wheelNode = -1;
    float wheelRemainder = 0.0f;

    float grHistory[2][historyLength];
    float levelHistory[2][historyLength];

    juce::dsp::FFT fft{fftOrder};
    float fftData[fftSize * 2] = {};
    float window[fftSize] = {};
    float spectrumDb[spectrumBins];

    ParameterSet parameterSets[2];
    std::atomic<float>* revisionValue = nullptr;
    std::atomic<float>* dispModeValue = nullptr;
    std::atomic<float>* scSourceValue = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VelloxDisplay)
};
