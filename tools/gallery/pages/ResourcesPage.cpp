// The contact sheet of every embedded image, and a specimen of the two embedded faces.
#include "GalleryRegistry.h"

#include "gui/EmbeddedFonts.h"
#include "gui/EmbeddedResources.h"
#include "gui/FilmstripCache.h"
#include "gui/Palette.h"

namespace
{
// Frames per strip; 0 for single images.
int framesOf(const juce::String& fileName)
{
    // The checks run in order, so a name containing both "_knob_" and "_lamp_" counts as a
    // 150-frame knob strip.
    if (fileName.contains("_knob_"))
        return 150;
    if (fileName.contains("_lamp_"))
        return 16;
    if (fileName == "kordel_rocker.png")
        return 2;
    return 0;
}

// Frames are stacked vertically at equal heights: a 3000-pixel strip of 150 frames has 20-pixel
// frames, and frame 75 starts at y 1500.
juce::Image frameOf(const juce::Image& strip, int frames, int index)
{
    const auto height = strip.getHeight() / frames;
    return strip.getClippedImage({0, index * height, strip.getWidth(), height});
}

std::vector<std::pair<juce::String, juce::Image>> tilesOfEveryImage()
{
    std::vector<std::pair<juce::String, juce::Image>> tiles;
    for (const auto& file : getEmbeddedFiles())
    {
        const juce::String name(file.fileName);
        if (!name.endsWith(".png"))
            continue;
        const auto image = getCachedImage(name);
        const auto frames = framesOf(name);
        // Single images, and strips that failed to load, are shown whole under their file name.
        if (frames == 0 || !image.isValid())
        {
            tiles.emplace_back(name, image);
            continue;
        }
        // Strips: first, middle and last frames.
        for (const auto index :
             frames > 2 ? std::vector<int>{0, frames / 2, frames - 1} : std::vector<int>{0, 1})
            tiles.emplace_back(name + " #" + juce::String(index), frameOf(image, frames, index));
    }
    return tiles;
}

juce::Image fontSpecimen()
{
    juce::Image image(juce::Image::ARGB, 900, 200, true);
    juce::Graphics g(image);
    g.fillAll(Palette::panel);
    g.setColour(Palette::text);
    float y = 10.0f;
    // Six lines, regular then bold at three heights; each line moves y down by its height plus 12.
    for (const auto bold : {false, true})
        for (const auto height : {10.0f, 13.6f, 24.0f})
        {
            g.setFont(getEmbeddedFont(height, bold));
            g.drawText(juce::String(bold ? "Bold " : "Regular ") + juce::String(height, 1) +
                           "  ATTACK RELEASE RATIO 4:1 -12.5 dB GR LIMIT",
                       juce::Rectangle<float>(10.0f, y, 880.0f, height + 6.0f),
                       juce::Justification::centredLeft);
            y += height + 12.0f;
        }
    return image;
}

GalleryPageRegistration resources{"resources", []
                                  {
                                      return gallery::contactSheet(tilesOfEveryImage(), 300, 220, 6);
                                  }};
GalleryPageRegistration fonts{"fonts", []
                              {
                                  return fontSpecimen();
                              }};
} // namespace
