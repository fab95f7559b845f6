/*
 * Loads the lamp's filmstrip once, in the constructor. It paints either the strip frame for level
 * or, when the strip is missing, a disc of 60% of the shorter side with a thin dark rim.
 */
#include "gui/PowerLamp.h"

PowerLamp::PowerLamp(const char* fileName, juce::Colour fallbackColour) : colour(fallbackColour)
{
    loadFilmstrip(filmstrip, fileName, frameCount);
}

PowerLamp::~PowerLamp() = default;

void PowerLamp::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (filmstrip.isLoaded())
    {
        filmstrip.draw(g, bounds, level, 0.72f);
        return;
    }

    const auto diameter = 0.6f * std::min(bounds.getWidth(), bounds.getHeight());
    const auto disc = juce::Rectangle<float>(diameter, diameter).withCentre(bounds.getCentre());
    // The fallback has two states only: above 0.5 it is brightened, otherwise darkened.
    g.setColour(level > 0.5f ? colour.brighter(0.2f) : colour.darker(0.82f));
    g.fillEllipse(disc);
    g.setColour(juce::Colour(0x8c0a0c0e));
    g.drawEllipse(disc, 0.8f);
}
