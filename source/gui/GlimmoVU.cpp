/*
 * Draws the meter from its style. applyStyle loads the face and bezel images through the shared
 * cache and decides whether a child WindowLayer paints the window. paint then draws either a
 * vector bezel with the window inside it, or the window contents, the bezel image and an optional
 * caption. needleAngle maps the shown value onto the sweep, using the VU law for levels and for
 * default gain reduction, or a straight proportion for linear reduction scales. When the layer
 * exists, paint leaves the window to it and skips painting altogether if the layer alone covers
 * the clip.
 */
#include "gui/GlimmoVU.h"

#include "gui/EmbeddedFonts.h"
#include "gui/FilmstripCache.h"
#include "gui/GlimmoVUWindowLayer.h"

#include <cmath>

namespace
{
constexpr float degreesToRadians = 0.017453292f;
// 10^(3/20) - 0.1: the VU law's amplitude span from -20 dB to +3 dB.
constexpr float vuAmplitudeSpan = 1.312538f;

// Tolerance for accepting device scales and pixel edges that are whole numbers up to float
// rounding.
bool isNearlyWhole(float value)
{
    return std::abs(value - std::round(value)) <= 0.001f;
}
} // namespace

GlimmoVU::GlimmoVU()
{
    applyStyle();
}

GlimmoVU::~GlimmoVU() = default;

void GlimmoVU::applyStyle()
{
    // Names without an embedded image give null images. paint treats an invalid bezel as a request
    // for the drawn bezel, and drawFace treats an invalid face as a request for the gradient face.
    faceOnImg = getCachedImage(style.faceImage);
    bezelImg = getCachedImage(style.bezelImage);
    // The unlit images are optional. Leaving them null makes currentFace and currentBezel fall
    // back to the lit images.
    faceOffImg = style.faceOffImage.isNotEmpty() ? getCachedImage(style.faceOffImage) : juce::Image();
    bezelOffImg = style.bezelOffImage.isNotEmpty() ? getCachedImage(style.bezelOffImage) : juce::Image();

    // The cached shadow images depend on the shadow settings, so they are dropped here and rebuilt
    // on their next use.
    shadowCache1.clear();
    shadowCache2.clear();
    ++styleCounter;

    // A layer needs an explicit window (windowLeft at least 0) and a valid bezel image. Otherwise
    // any existing layer is removed and paint draws the window itself.
    if (style.useWindowLayer && bezelImg.isValid() && style.windowLeft >= 0.0f)
    {
        if (windowLayer == nullptr)
        {
            windowLayer = std::make_unique<WindowLayer>(*this);
            windowLayer->setInterceptsMouseClicks(false, false);
            addAndMakeVisible(*windowLayer);
            // resized runs at once so the new layer gets its bounds without waiting for the next
            // size change.
            resized();
        }
    }
    else if (windowLayer != nullptr)
    {
        removeChildComponent(windowLayer.get());
        windowLayer.reset();
    }
}

float GlimmoVU::vuNeedleAngle(float dB) const
{
    const auto halfSweep = style.halfSweepDegrees * degreesToRadians;
    const auto clamped = juce::jlimit(-20.0f, 3.0f, dB);
    // Worked example with the default 52-degree half sweep: -20 dB gives 10^-1 - 0.1 = 0, so the
    // needle sits at -52 degrees. 0 dB gives 0.9 / 1.3125 ≈ 0.686 of the sweep, about +19.3
    // degrees. +3 dB gives the full sweep, +52 degrees.
    return -halfSweep + 2.0f * halfSweep * (std::pow(10.0f, clamped / 20.0f) - 0.1f) / vuAmplitudeSpan;
}

float GlimmoVU::needleAngle(float value) const
{
    // A value that is not a number rests the needle: no reduction, or silence on the level scale.
    if (std::isnan(value))
        value = levelMode ? -20.0f : 0.0f;

    if (levelMode)
        return vuNeedleAngle(juce::jlimit(-20.0f, 3.0f, value));

    if (style.grLinear)
    {
        const auto halfSweep = style.halfSweepDegrees * degreesToRadians;
        // Full scale is floored at 0.001 dB so a zero or negative style value cannot divide by
        // zero. On the default 20 dB scale, 10 dB of reduction gives a fraction of 0.5, which is
        // angle 0, straight up.
        const auto fraction = juce::jlimit(0.0f, 1.0f, value / std::max(style.grFullScaleDb, 0.001f));
        return -halfSweep + 2.0f * halfSweep * fraction;
    }

    // No reduction rests on the 0 dB mark; the needle falls left as the reduction grows.
    return vuNeedleAngle(-juce::jlimit(0.0f, 23.0f, value));
}

juce::Rectangle<float> GlimmoVU::getInnerArea() const
{
    return {1.0f, 1.0f, (float)std::max(getWidth() - 2, 0), (float)std::max(getHeight() - 2, 0)};
}

juce::Rectangle<float> GlimmoVU::getWindowBounds() const
{
    const auto m = (float)std::max(getWidth() - 2, 0);
    const auto n = (float)std::max(getHeight() - 2, 0);

    // Explicit window edges are fractions of the inner area. Example: on a 110-pixel-wide meter
    // (inner width 108), windowLeft 0.1 and windowRight 0.9 give x = 11.8 and width 86.4.
    if (style.windowLeft >= 0.0f)
        return {1.0f + style.windowLeft * m, 1.0f + style.windowTop * n,
                (style.windowRight - style.windowLeft) * m, (style.windowBottom - style.windowTop) * n};

    // Otherwise the insets are symmetric. The defaults on a 110 x 61 meter give (6, 6, 98, 49), a
    // 5-pixel margin on each side.
    return {1.0f + style.windowInsetX * m, 1.0f + style.windowInsetY * n,
            std::max(m - 2.0f * style.windowInsetX * m, 0.0f),
            std::max(n - 2.0f * style.windowInsetY * n, 0.0f)};
}

const juce::Image& GlimmoVU::currentFace() const
{
    return (!lit && faceOffImg.isValid()) ? faceOffImg : faceOnImg;
}

const juce::Image& GlimmoVU::currentBezel() const
{
    return (!lit && bezelOffImg.isValid()) ? bezelOffImg : bezelImg;
}

void GlimmoVU::resized()
{
    if (windowLayer != nullptr)
        windowLayer->setBounds(getWindowBounds().getSmallestIntegerContainer());
}

bool GlimmoVU::windowLayerCoversClip(juce::Graphics& g) const
{
    const auto clip = g.getClipBounds();
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // Any doubt answers false, so paint falls back to drawing normally.
    if (clip.isEmpty() || !isNearlyWhole(scale) || !windowLayer->isVisible())
        return false;

    // Only a layer on whole device pixels paints its area completely by itself.
    const auto layer = windowLayer->getBounds().toFloat();
    for (auto edge : {layer.getX(), layer.getY(), layer.getRight(), layer.getBottom()})
        if (!isNearlyWhole(edge * scale))
            return false;

    // Only pixels fully inside the layer count as covered: the left and top edges round up, the
    // right and bottom edges round down.
    const auto covered = juce::Rectangle<int>::leftTopRightBottom(
        (int)std::ceil(layer.getX()), (int)std::ceil(layer.getY()), (int)std::floor(layer.getRight()),
        (int)std::floor(layer.getBottom()));

    // Whatever the layer leaves uncovered must not meet the actual clip region. Only then does the
    // layer paint everything that was asked for.
    juce::RectangleList<int> remaining(clip);
    remaining.subtract(covered);

    for (const auto& area : remaining)
        if (g.clipRegionIntersects(area))
            return false;

    return true;
}

void GlimmoVU::paint(juce::Graphics& g)
{
    if (style.excludeWindowFromClip && windowLayer != nullptr && windowLayerCoversClip(g))
        return;

    if (!bezelImg.isValid())
    {
        drawDrawnBezel(g);
        return;
    }

    // With a layer, the window contents come from the layer, so here the meter draws only the
    // bezel image and the caption.
    if (windowLayer == nullptr)
        drawWindowContents(g, getWindowBounds(), shownDb);

    if (!g.isClipEmpty())
        g.drawImage(currentBezel(), getInnerArea(), juce::RectanglePlacement::stretchToFit);

    // The caption sits 3 pixels below the window's bottom edge. It is drawn only with explicit
    // window fractions, since only those give windowBottom a meaning.
    if (caption.isNotEmpty() && style.windowLeft >= 0.0f)
    {
        const auto m = (float)std::max(getWidth() - 2, 0);
        const auto n = (float)std::max(getHeight() - 2, 0);
        g.setColour(juce::Colour(0xebffffff));
        g.setFont(getEmbeddedFont(9.0f, true));
        g.drawText(caption, juce::Rectangle<float>(1.0f, 1.0f + style.windowBottom * n + 3.0f, m, 12.0f),
                   juce::Justification::centred, false);
    }
}

void GlimmoVU::drawDrawnBezel(juce::Graphics& g)
{
    const auto m = (float)std::max(getWidth() - 2, 0);
    const auto n = (float)std::max(getHeight() - 2, 0);
    // Worked example for a 110 x 61 meter: m = 108 and n = 59. The well is 99 x 50 at (5.5, 5.5),
    // and the window contents fill (8, 8, 94, 45).
    const auto inner = getInnerArea();

    g.setGradientFill(
        juce::ColourGradient::vertical(juce::Colour(0xff33363c), 1.0f, juce::Colour(0xff0b0d11), n + 1.0f));
    g.fillRoundedRectangle(inner, 6.0f);

    g.setColour(juce::Colour(0x994a4e56));
    g.drawLine(7.0f, 1.7f, m - 5.0f, 1.7f, 1.0f);
    g.setColour(juce::Colour(0x99000000));
    g.drawLine(7.0f, n + 0.3f, m - 5.0f, n + 0.3f, 1.0f);

    const auto wellWidth = std::max(m - 14.0f, 0.0f);
    const auto wellHeight = std::max(n - 14.0f, 0.0f);
    const juce::Rectangle<float> well(5.5f, 5.5f, wellWidth + 5.0f, wellHeight + 5.0f);
    g.setColour(juce::Colour(0xff050608));
    g.fillRoundedRectangle(well, 4.2f);

    g.setColour(juce::Colour(0x8c2b2d33));
    g.drawRoundedRectangle(
        {6.0f, 6.0f, std::max(well.getWidth() - 1.0f, 0.0f), std::max(well.getHeight() - 1.0f, 0.0f)}, 4.2f,
        1.0f);

    drawWindowContents(g, {8.0f, 8.0f, wellWidth, wellHeight}, shownDb);
}

void GlimmoVU::drawNeedle(juce::Graphics& g, juce::Point<float> pivot, juce::Point<float> tip) const
{
    if (style.needleGradient)
    {
        const auto& stops = style.needleGradientStops;
        // When unlit, or when there are no stops, the gradient needle falls back to the flat unlit
        // colour.
        if (lit && !stops.empty())
        {
            // The first and last stops fix the colours at the pivot and the tip whatever their
            // positions. Only the inner stops' positions are used, clamped to 0..1.
            juce::ColourGradient gradient(stops.front().colour, pivot, stops.back().colour, tip, false);
            for (size_t i = 1; i + 1 < stops.size(); ++i)
                gradient.addColour(juce::jlimit(0.0, 1.0, (double)stops[i].position), stops[i].colour);
            g.setGradientFill(gradient);
        }
        else
        {
            g.setColour(style.needleUnlitColour);
        }
    }
    else
    {
        g.setColour(style.needleColour);
    }

    if (!style.taperedNeedle)
    {
        g.drawLine({pivot, tip}, 2.0f);
        return;
    }

    const auto delta = tip - pivot;
    // The distance is floored so that a tip lying on the pivot cannot divide by zero.
    const auto distance = std::max(delta.getDistanceFromOrigin(), 0.001f);
    const auto along = delta / distance;
    // across is the unit perpendicular to the needle. The path is a quad, base width at the pivot
    // narrowing to tip width at the tip.
    const juce::Point<float> across(-along.y, along.x);
    const auto halfBase = across * (style.needleBaseWidth * 0.5f);
    const auto halfTip = across * (style.needleTipWidth * 0.5f);

    juce::Path needle;
    needle.startNewSubPath(pivot + halfBase);
    needle.lineTo(tip + halfTip);
    needle.lineTo(tip - halfTip);
    needle.lineTo(pivot - halfBase);
    needle.closeSubPath();

    if (!g.isClipEmpty())
        g.fillPath(needle);
}
