#pragma once

#include "gui/GlimmoVU.h"

// A child exactly over the meter's window. With a pictured face it keeps the face and the bezel as
// images rendered at the screen's device resolution and draws only the needle and its shadows live,
// so a needle move repaints the window and not the whole meter.
class GlimmoVU::WindowLayer : public juce::Component
{
public:
    explicit WindowLayer(GlimmoVU& ownerMeter);
    ~WindowLayer() override;

    void paint(juce::Graphics& g) override;

    GlimmoVU& owner;
    juce::Image faceCache;  // opaque black outside the rounded window
    juce::Image bezelCache; // transparent outside the bezel
    bool cachedLit = true;
    int cachedStyleCounter = -1;
    bool cachedSoftware = false;
    float cachedScale = 0.0f;

private:
    void paintUncached(juce::Graphics& g);
    void paintCached(juce::Graphics& g);
    bool cachesAreValid(int width, int height, bool software, float deviceScale) const;
    void renderCaches(int width, int height, bool software, float deviceScale);
    juce::AffineTransform ownerToLayer() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WindowLayer)
};
