#pragma once

#include "gui/Filmstrip.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The front panel's rotary control, bound to one parameter. Vertical drag, wheel and double-click
// change the value inside host change gestures; with Ctrl held and detents set, drag and wheel step
// through values spaced in a display unit. After every change made with the knob the caption briefly
// shows the value as text. Message thread only.
class DetentedKnob : public juce::Component, private juce::Timer
{
public:
    // A run of detents: up to upperLimit (a display value; +infinity for the last band) they are
    // spaced by step display units.
    struct DetentBand
    {
        double upperLimit;
        double step;
    };

    DetentedKnob(juce::RangedAudioParameter& parameter, juce::Colour capColour, float arcDegrees,
                 juce::StringArray endLabels, juce::Colour valueColour);
    ~DetentedKnob() override;

    // Detents every step display units; without toDisplay the step is in parameter units. A step of 0
    // or below removes the detents.
    void setDetents(double step, std::function<double(float)> toDisplay,
                    std::function<float(double)> fromDisplay);

    // The parameter value whose display value is x (bisects toDisplay when there is no fromDisplay).
    float displayToValue(double x) const;
    // The parameter value one detent up (+1) or down (-1) from the shown value.
    float nextDetentValue(int direction) const;

    void setNormalisedValue(float normalised, bool completeGesture);
    // Shows the value text in the caption, held and then faded back to the label.
    void flashValue();

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    // What the knob shows, for its owner and tests.
    float getNormalisedValue() const { return currentValue; }
    bool isGestureOpen() const { return gestureOpen; }
    bool isFlashActive() const { return flashActive; }
    float getFlashAlpha() const { return flashAlpha; }
    bool isFlashTimerRunning() const { return isTimerRunning(); }
    // The caption row as drawn now: its text (the flashed value or the label), its colour with the
    // fade applied, and its box.
    juce::String getCaptionText() const;
    juce::Colour getCaptionColour() const;
    juce::Rectangle<float> getCaptionArea() const;
    // A colour with its alpha scaled by a fade (0..1), rounded and capped to a byte.
    static juce::Colour withFade(juce::Colour colour, float alpha);
    // Radius of the knob body; the room left around it holds the rings and end labels.
    float getRadius() const;

    // Public settings; after changing a colour the owner repaints.
    juce::String label;
    std::function<juce::String(float)> valueToText;
    float labelHeight = 0.0f;
    juce::Colour labelColour = juce::Colours::transparentBlack;
    juce::Colour valueTextColour = juce::Colours::transparentBlack;
    juce::Colour tickColour = juce::Colours::transparentBlack;
    juce::Colour endLabelColour = juce::Colours::transparentBlack;
    bool centreLabelAtTop = false;
    bool sevenTickRing = false;
    bool tickRing = false;
    float endLabelFontSize = 0.0f;
    Filmstrip filmstrip;
    float filmstripScale = 1.0f;

    static constexpr float dragPixelsForFullRange = 160.0f;
    static constexpr float detentPixelsPerUnit = 320.0f;
    static constexpr float minimumDetentPixels = 4.0f;
    static constexpr float wheelStep = 0.02f;
    static constexpr int flashTimerMs = 33;
    static constexpr int flashHoldTicks = 54;
    static constexpr float flashFadeStep = 0.1f;

private:
    enum class FlashState
    {
        idle,
        hold,
        fadeOutValue,
        fadeInLabel
    };

    void attachmentChanged(float newValue);
    float realValueOf(float normalised) const;
    double toDisplayValue(float parameterValue) const;
    void endOpenGesture();
    void stepDetentsByDrag(int dy);

    // Drawing layers.
    float angleFor(float normalised) const;
    juce::Point<float> pointAt(float angle, float distance) const;
    // Draws the filmstrip frame, or the fallback disc; true when it drew the disc.
    bool paintBody(juce::Graphics& g);
    void paintTickRing(juce::Graphics& g) const;
    void paintSevenTickRing(juce::Graphics& g) const;
    void paintEndLabels(juce::Graphics& g) const;
    void paintPointer(juce::Graphics& g) const;
    void paintCaption(juce::Graphics& g) const;

    juce::RangedAudioParameter& parameter;
    const juce::Colour capColour;
    const float arcDegrees;
    const juce::StringArray endLabels;
    const juce::Colour valueColour;

    float currentValue = 0.0f;
    bool gestureOpen = false;

    float dragStartValue = 0.0f;
    int dragStartY = 0;
    int lastDragY = 0;
    bool detentDragActive = false;
    float detentPixels = 0.0f;

    std::vector<DetentBand> detents;
    std::function<double(float)> toDisplay;
    std::function<float(double)> fromDisplay;

    bool flashActive = false;
    FlashState flashState = FlashState::idle;
    int flashTicks = 0;
    // A float on purpose: ten steps of 0.1 must reach 0 (and 1) exactly enough that each fade takes
    // ten ticks; in double the tenth step lands just above 0 and the fade takes eleven.
    float flashAlpha = 1.0f;

    // Last: created after every member its callback touches, destroyed first.
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DetentedKnob)
};
