#pragma once

#include "gui/FilmstripCache.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

// A vertical strip of equally tall frames (frame i spans rows i * frameHeight .. (i + 1) * frameHeight - 1)
// from which knobs and lamps draw one frame per value. Message thread only.
struct Filmstrip
{
    juce::Image image;
    int numFrames = 1;
    int frameHeight = 0;
    std::shared_ptr<FilmstripCacheImpl> cacheKeepAlive = getSharedFilmstripCache();
    juce::Image cachedFrame;
    int cachedFrameIndex = -1;

    bool isLoaded() const { return image.isValid() && frameHeight > 0; }

    // Draws the frame for value (0..1) into a square of min(width, height) * scale centred in bounds.
    void draw(juce::Graphics& g, juce::Rectangle<float> bounds, float value, float scale);

    // Draws one frame stretched to fill area; a frame is copied out of the strip only when it changes.
    void drawFrame(juce::Graphics& g, juce::Rectangle<float> area, int frameIndex, float opacity);
};

// Loads the embedded strip fileName with frameCount frames (below 2 means one frame). Returns true
// when the strip is usable; otherwise the owner draws its fallback.
bool loadFilmstrip(Filmstrip& strip, const juce::String& fileName, int frameCount);
