#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// A vertical column of image buttons, one per choice, with a narrow label column beside it and an
// optional caption above. The button whose value equals the current value is drawn pressed; a click
// selects its row's value, a Ctrl-click the reset value. The bank holds no parameter: its owner passes
// a getter and a setter and calls refresh when the value may have changed elsewhere.
class VelloxButtonBank : public juce::Component
{
public:
    // Where everything sits for a given size.
    struct Layout
    {
        int innerW = 0, innerH = 0;
        juce::Rectangle<int> captionBox;
        int captionH = 0;
        int rowAreaHeight = 0;
        int labelW = 0, buttonW = 0;
        int buttonX = 0, labelX = 0;
        float rowH = 0.0f;

        float rowY(int row) const { return static_cast<float>(captionH) + static_cast<float>(row) * rowH; }
    };

    static constexpr double pressedFaceGain = 0.85;

    VelloxButtonBank(juce::StringArray labels, std::vector<int> values, std::function<int()> getValue,
                     std::function<void(int)> setValue, int resetValue, bool labelsOnRight);
    ~VelloxButtonBank() override;

    void setCaption(juce::String newCaption);
    // Replaces the labels when their count matches the rows; otherwise ignored.
    void setLabels(juce::StringArray newLabels);
    // Re-reads the value and repaints only when it changed.
    void refresh();

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    Layout computeLayout() const;
    // The row a click at this height selects, clamped to the rows.
    int rowAt(float y) const;
    int getCurrentValue() const { return currentValue; }
    const juce::Image& getPressedFace() const { return btnDownImg; }

    // An ARGB copy of image with red, green and blue scaled by gain (rounded, halves to even), never
    // touching the original's pixels.
    static juce::Image createDarkenedCopy(const juce::Image& image, double gain);

    juce::Colour textColour;

private:
    void loadImages();
    void updateSlotImage(int rowAreaHeight);
    void paintSlot(juce::Graphics& g, const Layout& layout);
    void paintRow(juce::Graphics& g, const Layout& layout, int row, bool selected);
    int readValue() const;

    juce::StringArray labels;
    std::vector<int> values;
    std::function<int()> getValue;
    std::function<void(int)> setValue;
    int resetValue;
    bool labelsOnRight;
    int currentValue;
    juce::String caption;

    juce::Image btnUpImg, btnDownImg;
    juce::Image slotTopImg, slotMidImg, slotBotImg;
    juce::Image slotImg;
    int slotImgHeight = -1;
    bool imagesLoaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VelloxButtonBank)
};
