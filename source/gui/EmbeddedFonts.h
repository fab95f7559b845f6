#pragma once

#include "gui/EmbeddedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

struct EmbeddedTypefaces
{
    juce::Typeface::Ptr regular, bold;
};

// Turns the .otf/.ttf files of a resource list into a regular and a bold face: a file whose name
// contains "bold" (any case) fills the bold slot, any other the regular slot, a later file replacing an
// earlier one. An empty slot then takes the other slot's face.
EmbeddedTypefaces scanEmbeddedTypefaces(const std::vector<EmbeddedFile>& files);

// The embedded face, scanned once per library load; null when no face is embedded. Message thread.
juce::Typeface::Ptr getEmbeddedTypeface(bool bold);

// A font in the embedded face at this height; without a face, the default sans-serif font.
juce::Font getEmbeddedFont(float height, bool bold);

// The font getEmbeddedFont gives for this face (null: the default sans-serif font, bold when asked).
juce::Font makeFontForFace(juce::Typeface::Ptr face, float height, bool bold);
