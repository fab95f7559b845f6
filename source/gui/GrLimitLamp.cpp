/*
 * Paints the lamp from shownLevel. A glow ellipse whose alpha rises with the level goes first.
 * Over it goes either the filmstrip frame for that level or, when no strip is loaded, a disc whose
 * brightness and alpha follow the level.
 */
#include "gui/GrLimitLamp.h"

GrLimitLamp::~GrLimitLamp() = default;

juce::Colour GrLimitLamp::glowColour() const
{
    // The negated test also treats NaN as too dim. At level 1 the alpha is round(0.34 × 255) = 87,
    // and it reaches 255 from level about 2.94 up.
    if (!(shownLevel > 0.01f))
        return juce::Colours::transparentBlack;

    const auto alpha = juce::roundToInt(juce::jlimit(0.0f, 1.0f, 0.34f * shownLevel) * 255.0f);
    return colour.withAlpha(static_cast<juce::uint8>(alpha));
}

juce::Colour GrLimitLamp::fallbackDiscColour() const
{
    // At or below 0.5, each channel is scaled by 1/1.8, so 255 becomes 141. The alpha is 0.25 +
    // 0.75 × level, which gives 64 at level 0.
    const float gain = shownLevel > 0.5f ? 1.0f : 1.0f / 1.8f;
    auto scaled = [gain](juce::uint8 component)
    {
        return static_cast<juce::uint8>(static_cast<float>(component) * gain);
    };
    const auto alpha = juce::roundToInt(juce::jlimit(0.0f, 1.0f, 0.25f + 0.75f * shownLevel) * 255.0f);
    return juce::Colour(scaled(colour.getRed()), scaled(colour.getGreen()), scaled(colour.getBlue()),
                        static_cast<juce::uint8>(alpha));
}

void GrLimitLamp::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());

    if (const auto glow = glowColour(); !glow.isTransparent())
    {
        g.setColour(glow);
        // The glow is inset 0.14 × w from the left and top, and its height loses twice that inset,
        // clamped at zero.
        g.fillEllipse(0.14f * w, 0.14f * w, std::max(0.72f * w, 0.0f), std::max(h - 0.28f * w, 0.0f));
    }

    if (filmstrip.isLoaded())
    {
        filmstrip.draw(g, getLocalBounds().toFloat(), shownLevel, 0.72f);
        return;
    }

    const auto diameter = 0.6f * w;
    g.setColour(fallbackDiscColour());
    g.fillEllipse(juce::Rectangle<float>(diameter, diameter).withCentre({w / 2.0f, h / 2.0f}));
}
