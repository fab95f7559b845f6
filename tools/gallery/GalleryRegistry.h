#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// A gallery page renders one image; the gallery writes it as <name>.png.
struct GalleryPage
{
    juce::String name;
    std::function<juce::Image()> render;
};

std::vector<GalleryPage>& getGalleryPages();

// Registers a page at static initialisation: `static GalleryPageRegistration page{"knobs", [] { ... }};`
struct GalleryPageRegistration
{
    GalleryPageRegistration(const juce::String& name, std::function<juce::Image()> render);
};

// Helpers for pages.
namespace gallery
{
// Sizes the component to width x height, lays it out and snapshots it at the given scale.
juce::Image snapshot(juce::Component& component, int width, int height, float scale = 1.0f);

// Draws images into a grid of cells on a dark background, each with its caption underneath.
juce::Image contactSheet(const std::vector<std::pair<juce::String, juce::Image>>& tiles, int cellWidth,
                         int cellHeight, int columns);
} // namespace gallery
