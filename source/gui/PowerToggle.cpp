/*
 * Splits the rocker artwork into off and on halves once, at construction, and paints the half that
 * matches isOn. When the artwork is absent it falls back to a rounded rectangle. A mouse press
 * only calls onClick.
 */
#include "gui/PowerToggle.h"

#include "gui/FilmstripCache.h"

PowerToggle::PowerToggle()
{
    const auto rocker = getCachedImage("kordel_rocker.png");
    // The height must exceed 1 so that each half has at least one row. With an odd height the last
    // row is dropped; 41 rows give halves 0–19 and 20–39.
    if (rocker.isValid() && rocker.getHeight() > 1)
    {
        const int half = rocker.getHeight() / 2;
        // createCopy makes each half an image of its own, separate from the cached sheet.
        offImage = rocker.getClippedImage({0, 0, rocker.getWidth(), half}).createCopy();
        onImage = rocker.getClippedImage({0, half, rocker.getWidth(), half}).createCopy();
    }
}

PowerToggle::~PowerToggle() = default;

void PowerToggle::mouseDown(const juce::MouseEvent&)
{
    // isOn is left alone here; it changes only when the owner sets it.
    if (onClick)
        onClick();
}

void PowerToggle::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());

    if (offImage.isValid() && onImage.isValid())
    {
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        g.drawImage(isOn ? onImage : offImage, {0.0f, 0.0f, w, h}, juce::RectanglePlacement::centred);
        return;
    }

    g.setColour(juce::Colour(isOn ? 0xff3a3e45 : 0xff17191d));
    g.fillRoundedRectangle(2.0f, 2.0f, std::max(w - 4.0f, 0.0f), std::max(h - 4.0f, 0.0f), 3.0f);
    g.setColour(juce::Colour(0xff0c0d10));
    g.drawRoundedRectangle(2.5f, 2.5f, std::max(w - 5.0f, 0.0f), std::max(h - 5.0f, 0.0f), 3.0f, 1.0f);
}
