/*
 * Paints three dots in the text colour, stacked 5.2 px apart around the centre. They sit over a
 * rounded accent wash whose alpha is 0.3 while pressed and 0.18 while only hovered.
 */
#include "gui/KebabButton.h"

#include "gui/Palette.h"

void KebabButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());

    if (highlighted || down)
    {
        g.setColour(Palette::accent.withAlpha(down ? 0.3f : 0.18f));
        g.fillRoundedRectangle(1.0f, 1.0f, std::max(w - 2.0f, 0.0f), std::max(h - 2.0f, 0.0f), 3.0f);
    }

    constexpr float dotDiameter = 4.8f;
    constexpr float dotSpacing = 5.2f;
    g.setColour(Palette::text);
    // i runs from -1 to 1, so the middle dot sits exactly at the centre.
    for (int i = -1; i <= 1; ++i)
    {
        const juce::Point<float> centre(w / 2.0f, h / 2.0f + static_cast<float>(i) * dotSpacing);
        g.fillEllipse(juce::Rectangle<float>(dotDiameter, dotDiameter).withCentre(centre));
    }
}
