#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>
#include <mutex>

// Process-wide cache of decoded embedded images, keyed by file name. Each image is decoded at most
// once per cache lifetime; a name that is not embedded or does not decode is cached as a null image.
// Always owned through std::shared_ptr.
struct FilmstripCacheImpl
{
    std::map<juce::String, juce::Image> images;
    std::mutex mutex;
};

// The shared cache. The process holds it only weakly: it lives while someone holds the returned
// pointer, and the next call after the last holder let go builds a fresh, empty cache. Any thread.
std::shared_ptr<FilmstripCacheImpl> getSharedFilmstripCache();

// The decoded embedded image with this file name (e.g. "vellox_knob_silver.png"), or a null image.
juce::Image getCachedImage(const juce::String& fileName);
