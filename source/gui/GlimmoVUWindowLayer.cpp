/*
 * Paints the meter's window in one of two ways, chosen by whether the face has a scale. The
 * uncached way asks the owner to draw the window contents and then the bezel directly. The cached
 * way keeps the face and the bezel as images at device resolution and draws only the shadows and
 * needle live between them. The images are rebuilt whenever the pixel size, lit state, style
 * counter or renderer kind changes, and also the scale when low device scales are allowed.
 * ownerToLayer shifts owner coordinates into this child's space, so the owner's drawing routines
 * work here unchanged.
 */
#include "gui/GlimmoVUWindowLayer.h"

#include <cmath>

namespace
{
bool isSoftwareRenderer(juce::Graphics& g)
{
    return dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&g.getInternalContext()) != nullptr;
}

juce::Path roundedWindow(juce::Rectangle<float> window)
{
    juce::Path path;
    path.addRoundedRectangle(window, 5.0f);
    return path;
}
} // namespace

GlimmoVU::WindowLayer::WindowLayer(GlimmoVU& ownerMeter) : owner(ownerMeter) {}

GlimmoVU::WindowLayer::~WindowLayer() = default;

// The layer sits at (getX(), getY()) inside the owner, so owner points are shifted back by that
// offset; with the layer at (40, 30), the owner point (50, 35) lands at (10, 5).
juce::AffineTransform GlimmoVU::WindowLayer::ownerToLayer() const
{
    return juce::AffineTransform::translation((float)-getX(), (float)-getY());
}

void GlimmoVU::WindowLayer::paint(juce::Graphics& g)
{
    if (owner.style.faceHasScale)
        paintCached(g);
    else
        paintUncached(g);
}

void GlimmoVU::WindowLayer::paintUncached(juce::Graphics& g)
{
    // Opaque black goes under everything, so the window contents need not cover the whole layer.
    g.fillAll(juce::Colour(0xff000000));
    g.addTransform(ownerToLayer());
    owner.drawWindowContents(g, owner.getWindowBounds(), owner.shownDb);

    const auto& bezel = owner.currentBezel();
    if (bezel.isValid() && !g.isClipEmpty())
        g.drawImage(bezel, owner.getInnerArea(), juce::RectanglePlacement::stretchToFit);
}

bool GlimmoVU::WindowLayer::cachesAreValid(int width, int height, bool software, float deviceScale) const
{
    // Without allowLowDeviceScale the scale is checked only through the pixel size, which already
    // grows with the scale.
    return faceCache.isValid() && faceCache.getWidth() == width && faceCache.getHeight() == height &&
           cachedLit == owner.lit && cachedStyleCounter == owner.styleCounter && cachedSoftware == software &&
           (!owner.style.allowLowDeviceScale || cachedScale == deviceScale);
}

void GlimmoVU::WindowLayer::renderCaches(int width, int height, bool software, float deviceScale)
{
    // Each image matches the renderer kind, and cachedSoftware records that kind, so a change of
    // renderer forces a rebuild.
    auto makeImage = [&]
    {
        if (software)
            return juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        return juce::Image(juce::Image::ARGB, width, height, true, juce::NativeImageType());
    };

    faceCache = makeImage();
    bezelCache = makeImage();
    cachedSoftware = software;
    cachedScale = deviceScale;

    // Owner coordinates are first shifted into the layer and then multiplied by deviceScale, so
    // one layer unit covers deviceScale cache pixels.
    const auto toCache = ownerToLayer().scaled(deviceScale);
    const auto window = owner.getWindowBounds();

    {
        juce::Graphics face(faceCache);
        face.fillAll(juce::Colour(0xff000000));
        face.addTransform(toCache);
        const auto& image = owner.currentFace();
        if (image.isValid())
        {
            // The clip leaves the black fill showing in the rounded corners outside the window.
            face.reduceClipRegion(roundedWindow(window));
            face.drawImage(image, window, juce::RectanglePlacement::stretchToFit);
        }
    }

    {
        juce::Graphics bezel(bezelCache);
        bezel.addTransform(toCache);
        const auto& image = owner.currentBezel();
        if (image.isValid() && !bezel.isClipEmpty())
            bezel.drawImage(image, owner.getInnerArea(), juce::RectanglePlacement::stretchToFit);
    }

    // Recorded after drawing, together with the size, scale and renderer set above, so that
    // cachesAreValid compares against what the images hold.
    cachedLit = owner.lit;
    cachedStyleCounter = owner.styleCounter;
}

void GlimmoVU::WindowLayer::paintCached(juce::Graphics& g)
{
    const auto contextScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The floor is 1 unless low scales are allowed, and then it is 0.25. With a context scale of
    // 0.5 and low scales allowed, a 200×100 layer gets a 100×50 cache; without them it gets
    // 200×100.
    const auto deviceScale = std::max(contextScale, owner.style.allowLowDeviceScale ? 0.25f : 1.0f);
    const auto width = std::max((int)std::ceil((float)getWidth() * deviceScale), 1);
    const auto height = std::max((int)std::ceil((float)getHeight() * deviceScale), 1);
    const auto software = isSoftwareRenderer(g);

    if (!cachesAreValid(width, height, software, deviceScale))
        renderCaches(width, height, software, deviceScale);

    // A cache pixel lands on a device pixel, so no interpolation is needed.
    const auto toLayer = juce::AffineTransform::scale(1.0f / deviceScale);

    // Low quality is enough because each cache pixel maps onto one device pixel.
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    if (!g.isClipEmpty())
        g.drawImageTransformed(faceCache, toLayer);

    {
        juce::Graphics::ScopedSaveState saved(g);
        g.addTransform(ownerToLayer());

        const auto window = owner.getWindowBounds();
        // In fast mode the clip is the integer rectangle inside the window, with left and top
        // rounded up and right and bottom rounded down; a window spanning x 10.3 to 100.7 clips to
        // 11 to 100.
        if (owner.style.fastRendering)
            g.reduceClipRegion(juce::Rectangle<int>::leftTopRightBottom(
                (int)std::ceil(window.getX()), (int)std::ceil(window.getY()),
                (int)std::floor(window.getRight()), (int)std::floor(window.getBottom())));
        else
            g.reduceClipRegion(roundedWindow(window));

        // Drawn between the face and the bezel, so the bezel covers the needle and shadows where
        // they overlap.
        owner.drawShadowsAndNeedle(g, window, owner.shownDb);
    }

    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    // The bezel goes last, at the same pixel-aligned scale as the face.
    if (!g.isClipEmpty())
        g.drawImageTransformed(bezelCache, toLayer);
}
