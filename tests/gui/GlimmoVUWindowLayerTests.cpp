/*
 * Checks the GlimmoVU meter's window layer, a child component over the bezel's window that keeps
 * the face and bezel as cached images sized to the device scale. Each test builds a PicturedMeter,
 * which puts plain test artwork into the shared filmstrip cache before the meter applies a style
 * that names it. The test then paints the layer or the meter through a scaled Graphics and
 * inspects the cache fields or the pixels. Every style change is followed by applyStyle, which the
 * tests expect to create, drop or invalidate the layer. The last test draws a meter with no layer
 * at all.
 */
#include "gui/FilmstripCache.h"
#include "gui/GlimmoVU.h"
#include "gui/GlimmoVUWindowLayer.h"
#include "gui/RepaintSpy.h"

#include <gtest/gtest.h>

namespace
{
// Three distinct opaque colours, so a cached pixel shows which image it came from.
const juce::Colour litFace{0xffd04030}, unlitFace{0xff3040d0}, bezelFrame{0xff202226};

// Clearing with a colour replaces every pixel rather than blending, so the whole image holds
// exactly that colour.
juce::Image solidImage(int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), colour);
    return image;
}

// Plain faces and a bezel with a hole over the window, placed in the shared image cache under names of
// their own, so that what the layer caches can be told apart pixel by pixel.
std::shared_ptr<FilmstripCacheImpl> installTestArtwork()
{
    auto cache = getSharedFilmstripCache();
    auto bezel = solidImage(160, 160, bezelFrame);
    // Clearing with no colour makes x 14..146 and y 33..116 transparent. The layer spans x 12..148
    // and y 31..118, so the bezel frame reaches 2 pixels into the layer on each side.
    bezel.clear({14, 33, 132, 83});

    // The cache's image map is written under its mutex.
    const std::lock_guard<std::mutex> lock(cache->mutex);
    cache->images["test_vu_face_on.png"] = solidImage(64, 40, litFace);
    cache->images["test_vu_face_off.png"] = solidImage(64, 40, unlitFace);
    cache->images["test_vu_bezel.png"] = bezel;
    return cache;
}

// The pictured look with its window layer, as the front panel's meters use it.
GlimmoVU::Style picturedStyle()
{
    GlimmoVU::Style style;
    style.faceImage = "test_vu_face_on.png";
    style.faceOffImage = "test_vu_face_off.png";
    style.bezelImage = "test_vu_bezel.png";
    style.windowLeft = 8.0f / 110.0f;
    style.windowRight = 102.0f / 110.0f;
    style.windowTop = 21.0f / 110.0f;
    style.windowBottom = 81.0f / 110.0f;
    style.needleLengthScale = 0.77f;
    style.halfSweepDegrees = 48.0f;
    style.faceHasScale = true;
    style.taperedNeedle = true;
    style.useWindowLayer = true;
    return style;
}

// artwork is declared before vu, so the test images are in the cache before the meter is
// constructed, and the shared pointer keeps them there for the fixture's life.
struct PicturedMeter
{
    PicturedMeter()
    {
        vu.style = picturedStyle();
        vu.applyStyle();
        vu.setBounds(0, 0, 160, 160);
        vu.setVisible(true);
    }

    std::shared_ptr<FilmstripCacheImpl> artwork = installTestArtwork();
    GlimmoVU vu;
};

// The image is device-sized, rounded up, while the transform lets the component paint in its own
// units. For example, 136 x 87 at 1.5 gives 204 x 130.5, so the image is 204 x 131. Only this
// component's paint runs, never its children's.
juce::Image paintAtScale(juce::Component& component, float scale)
{
    juce::Image image(juce::Image::ARGB, (int)std::ceil((float)component.getWidth() * scale),
                      (int)std::ceil((float)component.getHeight() * scale), true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    component.paint(g);
    return image;
}

bool allTransparent(const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
                return false;
    return true;
}
} // namespace

// The layer needs all three: useWindowLayer, a window edge other than -1, and a bezel name the
// cache holds.
TEST(GlimmoVUWindowLayer, ExistsOnlyWithAnExplicitWindowAndAValidBezel)
{
    struct Case
    {
        bool useWindowLayer;
        const char* bezel;
        float windowLeft;
        bool expected;
    };
    const Case cases[] = {
        {true, "test_vu_bezel.png", 8.0f / 110.0f, true},
        {false, "test_vu_bezel.png", 8.0f / 110.0f, false},
        {true, "test_vu_bezel.png", -1.0f, false},
        {true, "no_such_bezel.png", 8.0f / 110.0f, false},
    };

    for (const auto& c : cases)
    {
        // Each case starts from a meter that already has a layer, so a false case shows that
        // applyStyle removes it.
        PicturedMeter meter; // starts with a layer
        auto& vu = meter.vu;
        ASSERT_NE(vu.windowLayer, nullptr);

        vu.style.useWindowLayer = c.useWindowLayer;
        vu.style.bezelImage = c.bezel;
        vu.style.windowLeft = c.windowLeft;
        vu.applyStyle();

        EXPECT_EQ(vu.windowLayer != nullptr, c.expected) << c.bezel << " " << c.windowLeft;
        // The layer is the meter's only child when it exists.
        EXPECT_EQ(vu.getNumChildComponents(), c.expected ? 1 : 0);
    }

    PicturedMeter meter;
    auto* layer = meter.vu.windowLayer.get();
    EXPECT_EQ(layer->getBounds(), meter.vu.getWindowBounds().getSmallestIntegerContainer());
    EXPECT_EQ(layer->getBounds(), juce::Rectangle<int>(12, 31, 136, 87));
    EXPECT_TRUE(layer->isVisible());
    bool clicks = true, childClicks = true;
    // The layer takes no clicks, so mouse events over the window reach the meter.
    layer->getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks);

    // Re-applying the same style keeps the layer object, so only its caches need to follow the
    // style.
    meter.vu.applyStyle();
    EXPECT_EQ(meter.vu.windowLayer.get(), layer) << "an existing layer stays";
}

// The face cache's pixel pointer serves as its identity: the pointer is unchanged when the cache
// is reused and new when the cache is rebuilt.
TEST(GlimmoVUWindowLayer, CachesAtDeviceResolutionAndRebuildsOnlyWhenTheirKeyChanges)
{
    PicturedMeter meter;
    auto& layer = *meter.vu.windowLayer;
    const auto face = [&]
    {
        return layer.faceCache.getPixelData();
    };

    // 136 x 87 at 1.5 rounds up to 204 x 131.
    paintAtScale(layer, 1.5f);
    EXPECT_EQ(layer.faceCache.getWidth(), 204);
    EXPECT_EQ(layer.faceCache.getHeight(), 131);
    EXPECT_EQ(layer.bezelCache.getBounds(), layer.faceCache.getBounds());
    EXPECT_TRUE(layer.cachedSoftware);

    const auto* first = face();
    meter.vu.shownDb = 12.0f;
    paintAtScale(layer, 1.5f);
    EXPECT_EQ(face(), first) << "a needle move reuses the caches";

    meter.vu.lit = false;
    paintAtScale(layer, 1.5f);
    EXPECT_NE(face(), first);
    EXPECT_FALSE(layer.cachedLit);

    const auto* unlit = face();
    // applyStyle advances styleCounter even when nothing changed, so the layer rebuilds its caches
    // on the next paint.
    meter.vu.applyStyle();
    paintAtScale(layer, 1.5f);
    EXPECT_NE(face(), unlit) << "a new style counter";
    EXPECT_EQ(layer.cachedStyleCounter, meter.vu.styleCounter);

    const auto* restyled = face();
    // 136 x 2 = 272.
    paintAtScale(layer, 2.0f);
    EXPECT_NE(face(), restyled) << "a new size";
    EXPECT_EQ(layer.faceCache.getWidth(), 272);

    // Below 1 the cache stays at layer size unless low scales are allowed.
    paintAtScale(layer, 0.5f);
    EXPECT_EQ(layer.faceCache.getWidth(), 136);
    meter.vu.style.allowLowDeviceScale = true;
    meter.vu.applyStyle();
    paintAtScale(layer, 0.5f);
    EXPECT_EQ(layer.faceCache.getWidth(), 68);
}

TEST(GlimmoVUWindowLayer, ScaleItselfIsComparedOnlyWhenLowScalesAreAllowed)
{
    for (auto allowLow : {false, true})
    {
        PicturedMeter meter;
        meter.vu.style.allowLowDeviceScale = allowLow;
        meter.vu.applyStyle();
        auto& layer = *meter.vu.windowLayer;

        // 136 x 87 at 1.501 and 1.503 round up to the same pixel size.
        paintAtScale(layer, 1.501f);
        const auto* first = layer.faceCache.getPixelData();
        paintAtScale(layer, 1.503f);
        // 136 x 1.501 = 204.1 and 136 x 1.503 = 204.4 both round up to 205, and 87 gives 131 at
        // both scales. Only the scale itself differs, and it forces a rebuild only when low scales
        // are allowed.
        EXPECT_EQ(layer.faceCache.getWidth(), 205);
        EXPECT_EQ(layer.faceCache.getPixelData() != first, allowLow);
    }
}

TEST(GlimmoVUWindowLayer, UnlitFaceIsCachedWhenItExists)
{
    PicturedMeter meter;
    auto& layer = *meter.vu.windowLayer;
    const auto centre = [&]
    {
        // A third of the way down sits inside the face, clear of the black corners.
        return layer.faceCache.getPixelAt(layer.faceCache.getWidth() / 2, layer.faceCache.getHeight() / 3);
    };

    paintAtScale(layer, 1.0f);
    EXPECT_EQ(centre(), litFace);
    EXPECT_EQ(layer.faceCache.getPixelAt(0, 0), juce::Colour(0xff000000))
        << "black outside the rounded window";
    // The bezel cache is transparent in the middle, where the test bezel has its hole.
    EXPECT_EQ(layer.bezelCache.getPixelAt(layer.getWidth() / 2, layer.getHeight() / 2).getAlpha(), 0);

    meter.vu.lit = false;
    paintAtScale(layer, 1.0f);
    EXPECT_EQ(centre(), unlitFace);

    // Without an unlit face the lit one serves.
    meter.vu.style.faceOffImage = {};
    meter.vu.applyStyle();
    paintAtScale(layer, 1.0f);
    EXPECT_EQ(centre(), litFace);
}

TEST(GlimmoVUWindowLayer, NeedleUpdateRepaintsOnlyTheWindow)
{
    PicturedMeter meter;
    auto& vu = meter.vu;
    // The spy on the meter also receives its children's invalidated areas, in the meter's
    // coordinates.
    auto& spy = RepaintSpy::attachTo(vu);

    // What the owner does on a needle move.
    vu.shownDb = 7.0f;
    vu.windowLayer->repaint();

    ASSERT_EQ(spy.areas.size(), 1u);
    // A single area equal to the layer's bounds means the meter itself was not invalidated.
    EXPECT_EQ(spy.areas.front(), vu.windowLayer->getBounds());
}

TEST(GlimmoVUWindowLayer, MeterSkipsPaintingWhatTheLayerCovers)
{
    PicturedMeter meter;
    auto& vu = meter.vu;
    // With this flag, the meter's paint leaves out the layer's rectangle.
    vu.style.excludeWindowFromClip = true;
    const auto layerBounds = vu.windowLayer->getBounds();

    auto paintClipped = [&vu](juce::Rectangle<int> clip, float scale)
    {
        // The canvas size truncates 160 x scale, so at 1.25 it is 200 x 200.
        juce::Image image(juce::Image::ARGB, (int)(160 * scale), (int)(160 * scale), true,
                          juce::SoftwareImageType());
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        g.reduceClipRegion(clip);
        vu.paint(g);
        return image;
    };

    // The test bezel reaches 2 pixels into the layer's bounds, so any painting there shows.
    EXPECT_TRUE(allTransparent(paintClipped(layerBounds, 1.0f)));
    EXPECT_TRUE(allTransparent(paintClipped(layerBounds.reduced(4), 1.0f)));
    EXPECT_TRUE(allTransparent(paintClipped(layerBounds, 2.0f)));
    // Growing the clip by 3 takes in the bezel ring just outside the layer.
    EXPECT_FALSE(allTransparent(paintClipped(layerBounds.expanded(3), 1.0f))) << "the bezel around it";
    // At 1.25 the layer's edges (31 * 1.25 = 38.75) are not on whole device pixels.
    EXPECT_FALSE(allTransparent(paintClipped(layerBounds, 1.25f)));

    vu.style.excludeWindowFromClip = false;
    // Without the exclusion, the bezel's 2-pixel overlap inside the layer's bounds is painted.
    EXPECT_FALSE(allTransparent(paintClipped(layerBounds, 1.0f)));
}

// Without a layer, the meter paints the face itself, and an unlit meter with no unlit image must
// match the lit one. Every third pixel in each direction is compared.
TEST(GlimmoVUDrawing, UnlitMeterWithoutUnlitImagesLooksLit)
{
    const auto artwork = installTestArtwork();
    GlimmoVU vu;
    auto style = picturedStyle();
    style.useWindowLayer = false;
    style.faceOffImage = {};
    vu.style = style;
    vu.applyStyle();
    vu.setBounds(0, 0, 160, 160);

    const auto lit = paintAtScale(vu, 1.0f);
    vu.lit = false;
    const auto unlit = paintAtScale(vu, 1.0f);
    for (int y = 0; y < 160; y += 3)
        for (int x = 0; x < 160; x += 3)
            ASSERT_EQ(lit.getPixelAt(x, y), unlit.getPixelAt(x, y)) << x << "," << y;
}
