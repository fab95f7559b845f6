/*
 * Holds the page registry and the drawing helpers that pages use. Registration objects append to
 * one list during static initialisation, and the gallery's main reads that list afterwards.
 */
#include "GalleryRegistry.h"

#include "gui/EmbeddedFonts.h"
#include "gui/Palette.h"

std::vector<GalleryPage>& getGalleryPages()
{
    // A function-local static is built on first call, so registrations in other translation units
    // find it constructed whatever the order of static initialisation.
    static std::vector<GalleryPage> pages;
    return pages;
}

GalleryPageRegistration::GalleryPageRegistration(const juce::String& name,
                                                 std::function<juce::Image()> render)
{
    getGalleryPages().push_back({name, std::move(render)});
}

namespace gallery
{
juce::Image snapshot(juce::Component& component, int width, int height, float scale)
{
    // setBounds runs the component's resized, so its children are laid out before the snapshot.
    component.setBounds(0, 0, width, height);
    return component.createComponentSnapshot(component.getLocalBounds(), true, scale);
}

juce::Image contactSheet(const std::vector<std::pair<juce::String, juce::Image>>& tiles, int cellWidth,
                         int cellHeight, int columns)
{
    constexpr int captionHeight = 20, gap = 12;
    const auto count = (int)tiles.size();
    // Rows round up and never drop below one: 5 tiles in 3 columns give 2 rows, and no tiles still
    // give one empty row.
    const auto rows = juce::jmax(1, (count + columns - 1) / columns);
    juce::Image sheet(juce::Image::ARGB, gap + columns * (cellWidth + gap),
                      gap + rows * (cellHeight + captionHeight + gap), true);

    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(0xff202226));
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);

    for (int index = 0; index < count; ++index)
    {
        const auto& [caption, image] = tiles[(size_t)index];
        const juce::Rectangle<int> cell(gap + (index % columns) * (cellWidth + gap),
                                        gap + (index / columns) * (cellHeight + captionHeight + gap),
                                        cellWidth, cellHeight);
        g.setColour(juce::Colour(0xff2c2f35));
        g.fillRect(cell);
        // Images are centred and only shrunk to fit, never enlarged; an invalid image shows
        // missing in the cell instead.
        if (image.isValid())
            g.drawImageWithin(image, cell.getX(), cell.getY(), cell.getWidth(), cell.getHeight(),
                              juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
        else
        {
            g.setColour(Palette::red);
            g.drawText("missing", cell, juce::Justification::centred);
        }
        g.setColour(Palette::text);
        g.setFont(getEmbeddedFont(13.0f, false));
        g.drawText(caption, cell.getX(), cell.getBottom() + 2, cell.getWidth(), captionHeight - 2,
                   juce::Justification::centredLeft, true);
    }
    return sheet;
}
} // namespace gallery
