/*
 * Implements VelloxButtonBank. A getter and a setter passed in by the owner carry the value, and
 * currentValue caches the last read so paint and refresh can compare against it. computeLayout
 * derives every position from the component size and is called afresh by both paint and rowAt, so
 * the click mapping always matches what was drawn. Images load lazily on the first paint. The slot
 * behind the buttons is composed from three pieces at five times its height and rebuilt only when
 * the row area height changes.
 */
#include "gui/VelloxButtonBank.h"

#include "gui/EmbeddedFonts.h"
#include "gui/FilmstripCache.h"
#include "gui/Palette.h"

#include <cmath>

namespace
{
// The slot is composed at five times its shown height from caps of this height.
constexpr int slotOversize = 5;
// Height of the top and bottom slot caps in the composed image; a composed height of two caps or
// less is not built.
constexpr int slotCapHeight = 30;
constexpr int maxCaptionHeight = 15;
constexpr int maxLabelWidth = 24;
constexpr int labelInset = 7;
const juce::Colour emptySlotColour(0xff050506);
} // namespace

// currentValue is initialised by calling readValue in the initialiser list. This works because
// getValue is declared, and so constructed, before currentValue.
VelloxButtonBank::VelloxButtonBank(juce::StringArray rowLabels, std::vector<int> rowValues,
                                   std::function<int()> getter, std::function<void(int)> setter, int reset,
                                   bool labelColumnOnRight)
    : textColour(Palette::text), labels(std::move(rowLabels)), values(std::move(rowValues)),
      getValue(std::move(getter)), setValue(std::move(setter)), resetValue(reset),
      labelsOnRight(labelColumnOnRight), currentValue(readValue())
{
    // Clicks select rows; children never take them.
    setInterceptsMouseClicks(true, false);
}

VelloxButtonBank::~VelloxButtonBank() = default;

int VelloxButtonBank::readValue() const
{
    // Without a getter the bank reads 0, which selects the row whose value is 0, if there is one.
    return getValue ? getValue() : 0;
}

void VelloxButtonBank::setCaption(juce::String newCaption)
{
    caption = std::move(newCaption);
    repaint();
}

void VelloxButtonBank::setLabels(juce::StringArray newLabels)
{
    // The labels drive the row count in layout and painting, so a list of the wrong length is
    // dropped rather than letting rows and values disagree.
    if (newLabels.size() != static_cast<int>(values.size()))
        return;

    labels = std::move(newLabels);
    repaint();
}

void VelloxButtonBank::refresh()
{
    const auto value = readValue();
    // Skipping unchanged values lets callers poll refresh without repainting every time.
    if (value == currentValue)
        return;

    currentValue = value;
    repaint();
}

VelloxButtonBank::Layout VelloxButtonBank::computeLayout() const
{
    const int w = getWidth();
    const int h = getHeight();
    // Reserves up to 2 px of width at one edge. With labels on the right, the buttons start at
    // that edge; otherwise the spare width lies past the label column. innerH likewise loses up to
    // 2 px.
    const int edge = std::min(w, 2);

    Layout layout;
    layout.innerW = w - edge;
    layout.innerH = h - std::min(h, 2);
    if (caption.isNotEmpty())
    {
        layout.captionH = std::min(layout.innerH, maxCaptionHeight);
        layout.captionBox = {labelsOnRight ? edge : 0, 0, layout.innerW, layout.captionH};
    }
    layout.rowAreaHeight = layout.innerH - layout.captionH;
    layout.labelW = std::min(layout.innerW, maxLabelWidth);
    layout.buttonW = layout.innerW - layout.labelW;
    layout.buttonX = labelsOnRight ? edge : layout.labelW;
    layout.labelX = labelsOnRight ? w - layout.labelW : 0;
    // Rows share the area under the caption evenly. A 135 px high bank with a caption has innerH
    // 133, captionH 15 and a 118 px row area, and with four labels each row is 29.5 px.
    layout.rowH = labels.isEmpty()
                      ? 0.0f
                      : static_cast<float>(layout.rowAreaHeight) / static_cast<float>(labels.size());
    return layout;
}

int VelloxButtonBank::rowAt(float y) const
{
    const auto layout = computeLayout();
    const int lastRow = std::max(labels.size() - 1, 0);

    // With no row area (a bank squeezed to its caption, or smaller) every click lands on the first row.
    if (!(layout.rowH > 0.0f))
        return 0;

    // Continuing that example, a click at y 50 gives (50 - 15) / 29.5 = 1.19, which truncates to
    // row 1. A click on the caption gives at most -0.5, which truncates to 0 and stays on the
    // first row, and clicks below the last row are clamped to it.
    const auto row =
        std::trunc((static_cast<double>(y) - layout.captionH) / static_cast<double>(layout.rowH));
    return static_cast<int>(juce::jlimit(0.0, static_cast<double>(lastRow), row));
}

void VelloxButtonBank::mouseDown(const juce::MouseEvent& event)
{
    if (!setValue || values.empty())
        return;

    // Ctrl-click selects the reset value only when one was given. A negative resetValue means
    // there is none, and Ctrl-click then acts like a plain click.
    const bool reset = resetValue >= 0 && event.mods.isCtrlDown();
    setValue(reset ? resetValue : values[static_cast<size_t>(rowAt(event.position.y))]);
    // Reads the value back instead of trusting what was passed, so the pressed row shows what the
    // setter actually stored.
    currentValue = readValue();
    repaint();
}

juce::Image VelloxButtonBank::createDarkenedCopy(const juce::Image& image, double gain)
{
    if (!image.isValid())
        return {};

    // convertedToFormat hands back the same pixels when the image is already ARGB, so take a private
    // copy first: darkening shared pixels would darken the cached original for every other user.
    auto copy = image.createCopy().convertedToFormat(juce::Image::ARGB);
    juce::Image::BitmapData pixels(copy, juce::Image::BitmapData::readWrite);

    // Rounds each colour channel and clamps it to 0..255, so gain 0.85 turns 255 into 217; alpha
    // is left unchanged.
    auto scaled = [gain](juce::uint8 component)
    {
        return static_cast<juce::uint8>(
            juce::jlimit(0, 255, juce::roundToInt(static_cast<double>(component) * gain)));
    };

    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(pixels.getPixelPointer(x, y));
            pixel->setARGB(pixel->getAlpha(), scaled(pixel->getRed()), scaled(pixel->getGreen()),
                           scaled(pixel->getBlue()));
        }
    }
    return copy;
}

void VelloxButtonBank::loadImages()
{
    // Loading runs once, on the first paint, so construction needs no images. A missing image
    // stays invalid, and paint falls back to flat fills.
    if (imagesLoaded)
        return;

    imagesLoaded = true;
    btnUpImg = getCachedImage("vellox_btn_up.png");
    btnDownImg = createDarkenedCopy(getCachedImage("vellox_btn_down.png"), pressedFaceGain);
    slotTopImg = getCachedImage("vellox_slot_top.png");
    slotMidImg = getCachedImage("vellox_slot_mid.png");
    slotBotImg = getCachedImage("vellox_slot_bot.png");
}

void VelloxButtonBank::updateSlotImage(int rowAreaHeight)
{
    // slotImgHeight starts at -1, so the first call always builds; after that the slot is rebuilt
    // only when the row area height changes.
    if (rowAreaHeight == slotImgHeight)
        return;

    slotImgHeight = rowAreaHeight;
    slotImg = {};

    // Composes at five times the row area height plus 20 px. For a 40 px row area the image is 220
    // px high: the top cap covers 0 to 30, the stretched middle 30 to 190, and the bottom cap 190
    // to 220. At 8 px or less there is no room for the middle, so slotImg is left empty.
    const int composedHeight = slotOversize * rowAreaHeight + 20;
    if (!slotTopImg.isValid() || !slotMidImg.isValid() || !slotBotImg.isValid() ||
        composedHeight <= 2 * slotCapHeight)
        return;

    const int width = slotTopImg.getWidth();
    slotImg = juce::Image(juce::Image::ARGB, width, composedHeight, true);
    juce::Graphics sg(slotImg);
    sg.drawImageAt(slotTopImg, 0, 0);

    const juce::Rectangle<int> middle(0, slotCapHeight, width, slotOversize * rowAreaHeight - 40);
    if (sg.clipRegionIntersects(middle))
        sg.drawImage(slotMidImg, middle.toFloat(), juce::RectanglePlacement::stretchToFit);

    sg.drawImageAt(slotBotImg, 0, slotOversize * rowAreaHeight - 10);
}

void VelloxButtonBank::paintSlot(juce::Graphics& g, const Layout& layout)
{
    updateSlotImage(layout.rowAreaHeight);

    // The slot extends 2 px beyond the button column on every side, and the oversized image is
    // scaled down into it with high-quality resampling.
    const juce::Rectangle<int> slotArea(layout.buttonX - 2, layout.captionH - 2,
                                        std::max(layout.buttonW + 4, 0),
                                        std::max(layout.rowAreaHeight + 4, 0));
    if (slotImg.isValid())
    {
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        g.drawImage(slotImg, slotArea.toFloat(), juce::RectanglePlacement::stretchToFit);
    }
    else
    {
        g.setColour(emptySlotColour);
        g.fillRect(slotArea);
    }
}

void VelloxButtonBank::paintRow(juce::Graphics& g, const Layout& layout, int row, bool selected)
{
    const auto rowY = layout.rowY(row);
    const juce::Rectangle<float> face(static_cast<float>(layout.buttonX), rowY,
                                      static_cast<float>(layout.buttonW), layout.rowH);

    if (const auto& image = selected ? btnDownImg : btnUpImg; image.isValid())
    {
        // Images take the current colour's opacity: the previous row's dimmed label must not fade this face.
        g.setOpacity(1.0f);
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        g.drawImage(image, face, juce::RectanglePlacement::stretchToFit);
    }
    else
    {
        g.setColour(selected ? juce::Colour(0xff0f1013) : juce::Colour(0xff141619));
        g.fillRect(face.getX() + 1.5f, rowY + 0.7f, std::max(face.getWidth() - 3.0f, 0.0f),
                   std::max(layout.rowH - 1.4f, 0.0f));
    }

    // The inset always falls on the side facing the buttons, and the text is justified toward
    // them. The width loses the inset plus 2 px and never goes negative.
    const int inset = std::min(layout.labelW, labelInset);
    const juce::Rectangle<float> labelBox(static_cast<float>(layout.labelX + (labelsOnRight ? inset : 0) + 1),
                                          rowY, static_cast<float>(std::max(layout.labelW - inset - 2, 0)),
                                          layout.rowH);
    // Unselected labels are dimmed to 72 percent and drawn in the regular weight; the selected one
    // is opaque and bold.
    g.setColour(textColour.withAlpha(selected ? 1.0f : 0.72f));
    g.setFont(getEmbeddedFont(8.5f, selected));
    g.drawFittedText(labels[row], labelBox.toNearestInt(),
                     labelsOnRight ? juce::Justification::centredLeft : juce::Justification::centredRight, 1);
}

void VelloxButtonBank::paint(juce::Graphics& g)
{
    loadImages();
    g.setOpacity(1.0f);

    const auto layout = computeLayout();
    paintSlot(g, layout);

    if (caption.isNotEmpty())
    {
        g.setColour(textColour);
        g.setFont(getEmbeddedFont(9.5f, true));
        g.drawText(caption, layout.captionBox, juce::Justification::centred, true);
    }

    // When the current value equals the reset value, every row is drawn pressed. Rows are painted
    // only up to the shorter of labels and values.
    const bool allPressed = resetValue >= 0 && currentValue == resetValue;
    for (int row = 0; row < labels.size() && row < static_cast<int>(values.size()); ++row)
        paintRow(g, layout, row, allPressed || currentValue == values[static_cast<size_t>(row)]);
}
