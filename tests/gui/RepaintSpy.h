#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Records the repaint requests that reach a component (its own and its children's), without a window:
// JUCE hands every invalidated area to a component's cached image before looking for a peer.
class RepaintSpy : public juce::CachedComponentImage
{
public:
    // The component takes ownership of the spy; it lives as long as the component or until replaced.
    static RepaintSpy& attachTo(juce::Component& component)
    {
        auto* spy = new RepaintSpy(component);
        component.setCachedComponentImage(spy);
        spy->areas.clear();
        return *spy;
    }

    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.push_back(component.getLocalBounds());
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.push_back(area);
        return true;
    }
    void releaseResources() override {}

    std::vector<juce::Rectangle<int>> areas;

private:
    explicit RepaintSpy(juce::Component& watched) : component(watched) {}

    juce::Component& component;
};
