/*
 * Paints the selector from static size helpers: a vertical gradient body that darkens while
 * pressed, a 1 px dark outline, centred text and a chevron near the right edge. Being static, the
 * helpers let other code work out the same text area, font height and corner size for any given
 * size.
 */
#include "gui/ModeButton.h"

#include "gui/EmbeddedFonts.h"
#include "gui/Palette.h"

juce::Rectangle<float> ModeButton::textArea(float width, float height)
{
    // The text starts 10 px in, and its width loses 20 px of padding and 8 px more, which keeps it
    // clear of the chevron drawn between w−16 and w−8; a width of 100 gives 72 px, ending at x 82.
    return {10.0f, 0.0f, std::max(std::max(width - 20.0f, 0.0f) - 8.0f, 0.0f), height};
}

float ModeButton::fontHeight(float height)
{
    // A height of 24 gives 11.04, 20 gives 9.2 raised to 10, and 40 gives 13.
    return juce::jlimit(10.0f, 13.0f, 0.46f * height);
}

float ModeButton::cornerSize(float height)
{
    // A height of 10 gives 1.8; any height from about 16.7 up gives 3.
    return std::min(0.18f * height, 3.0f);
}

void ModeButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const auto corner = cornerSize(h);

    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(down ? 0xff202329 : 0xff3a3e45), 0.0f,
                                                     juce::Colour(down ? 0xff111318 : 0xff191c21), h));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, corner);

    g.setColour(juce::Colour(0xff0c0d10));
    // The half-pixel offset centres the 1 px stroke on whole pixel rows.
    g.drawRoundedRectangle(0.5f, 0.5f, std::max(w - 1.0f, 0.0f), std::max(h - 1.0f, 0.0f), corner, 1.0f);

    // Disabled takes priority over hover.
    if (!isEnabled())
        g.setColour(Palette::textDim);
    else
        g.setColour(highlighted ? Palette::accent : Palette::text);
    g.setFont(getEmbeddedFont(fontHeight(h), true));
    g.drawText(getButtonText(), textArea(w, h), juce::Justification::centred, true);

    juce::Path chevron;
    chevron.startNewSubPath(w - 16.0f, h / 2.0f - 2.0f);
    chevron.lineTo(w - 12.0f, h / 2.0f + 2.5f);
    chevron.lineTo(w - 8.0f, h / 2.0f - 2.0f);
    g.setColour(Palette::textDim);
    g.strokePath(chevron,
                 juce::PathStrokeType(1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
