/*
 * Tests needle-shadow rendering. renderNeedleShadowImage draws a horizontal strip with the pivot a
 * margin in from the left, the length along x and a symmetric profile across y, all multiplied by
 * the device scale. renderNeedleShadow rotates that strip to the needle angle, places it from a
 * pivot pushed away from the meter centre by the shadow scale and shifted by the offset, and keeps
 * it in a NeedleShadowCache keyed by length and device scale. The tests cover image size, fully
 * transparent output, symmetry and fade, premultiplied rounding, placement, cache reuse, and the
 * cache cleared by applyStyle.
 */
#include "gui/GlimmoVU.h"

#include <gtest/gtest.h>

namespace
{
// Opacity 4 saturates the core to full alpha, and a fade range past any tested length means no
// fading.
GlimmoVU::NeedleShadow strongShadow()
{
    GlimmoVU::NeedleShadow shadow;
    shadow.enabled = true;
    shadow.opacity = 4.0f;
    shadow.fadeStart = 0.0f;
    shadow.fadeEnd = 1000.0f;
    return shadow;
}

// Highest alpha in the image; 0 means fully transparent.
int maxAlpha(const juce::Image& image)
{
    int result = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            result = std::max(result, (int)image.getPixelAt(x, y).getAlpha());
    return result;
}

// Raw premultiplied pixel, as stored.
juce::PixelARGB rawPixel(const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    return *reinterpret_cast<const juce::PixelARGB*>(data.getPixelPointer(x, y));
}
} // namespace

TEST(GlimmoVUNeedleShadow, ImageSizeFollowsMarginLengthAndDeviceScale)
{
    // Width is length plus twice the margin, rounded up, and height is twice (margin + 1): 50
    // gives 58×10, 50.5 gives 59, device scale 2 doubles both, shadow scale 1.5 makes 40 into 60
    // and so 68, and margin 7 gives 64×16.
    struct Case
    {
        bool exponential;
        float length, shadowScale, deviceScale;
        int width, height;
    };
    // Default blurs (0.5, 1): margin 4 (blurred core) or 7 (exponential), half height margin + 1.
    const Case cases[] = {
        {false, 50.0f, 1.0f, 1.0f, 58, 10},  {false, 50.5f, 1.0f, 1.0f, 59, 10},
        {false, 50.0f, 1.0f, 2.0f, 116, 20}, {false, 40.0f, 1.5f, 1.0f, 68, 10},
        {true, 50.0f, 1.0f, 1.0f, 64, 16},   {false, 0.0f, 1.0f, 0.25f, 4, 4},
    };

    for (const auto& c : cases)
    {
        auto shadow = strongShadow();
        shadow.exponentialProfile = c.exponential;
        shadow.scale = c.shadowScale;
        const auto image = GlimmoVU::renderNeedleShadowImage(shadow, c.length, c.deviceScale);
        EXPECT_EQ(image.getWidth(), c.width) << c.length << " x" << c.deviceScale;
        EXPECT_EQ(image.getHeight(), c.height) << c.length << " x" << c.deviceScale;
        EXPECT_EQ(image.getFormat(), juce::Image::ARGB);
    }
}

TEST(GlimmoVUNeedleShadow, ZeroOpacityOrZeroLengthIsFullyTransparent)
{
    auto shadow = strongShadow();
    // At 1.125 one column centre falls exactly on the pivot, where a zero length divides 0 by 0.
    EXPECT_EQ(maxAlpha(GlimmoVU::renderNeedleShadowImage(shadow, 0.0f, 1.125f)), 0);

    shadow.opacity = 0.0f;
    // Zero opacity leaves every pixel transparent, even with a real length.
    EXPECT_EQ(maxAlpha(GlimmoVU::renderNeedleShadowImage(shadow, 60.0f, 1.0f)), 0);
}

TEST(GlimmoVUNeedleShadow, ProfileIsSymmetricAcrossTheNeedleAndFadesAlongIt)
{
    for (auto exponential : {false, true})
    {
        auto shadow = strongShadow();
        shadow.exponentialProfile = exponential;
        shadow.opacity = 1.0f;
        shadow.coreWidth = 6.0f;
        shadow.fadeStart = 10.0f;
        shadow.fadeEnd = 30.0f;
        // Device scale 2 puts two pixel columns in each shadow unit.
        const auto image = GlimmoVU::renderNeedleShadowImage(shadow, 60.0f, 2.0f);
        const auto height = image.getHeight();
        // The same default-blur margins as in the size test.
        const auto margin = exponential ? 7 : 4;

        // Each row must match its mirror row across the centre.
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < height / 2; ++y)
                ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), image.getPixelAt(x, height - 1 - y).getAlpha())
                    << "column " << x << " row " << y;

        const auto alphaAt = [&](float distanceFromPivot)
        {
            // A distance from the pivot maps to column (distance + margin) × 2, sampled on the
            // centre row.
            return (int)image.getPixelAt((int)((distanceFromPivot + (float)margin) * 2.0f), height / 2)
                .getAlpha();
        };

        // The fade runs from 10 to 30, so 5 is at full strength, 20 partial and 35 gone.
        EXPECT_EQ(alphaAt(5.0f), 255) << "full strength before the fade starts";
        EXPECT_GT(alphaAt(20.0f), 0);
        EXPECT_LT(alphaAt(20.0f), 255);
        EXPECT_EQ(alphaAt(35.0f), 0) << "faded out past fadeEnd";
        // Column 0 lies a full margin before the pivot.
        EXPECT_EQ(image.getPixelAt(0, height / 2).getAlpha(), 0) << "blurred out before the pivot";
    }
}

TEST(GlimmoVUNeedleShadow, PixelsArePremultipliedWithRoundingToNearest)
{
    auto shadow = strongShadow();
    // The channels are 255, 255 and 128.
    shadow.colour = juce::Colour(0xffffff80);
    shadow.coreWidth = 8.0f;
    const auto image = GlimmoVU::renderNeedleShadowImage(shadow, 20.0f, 1.0f);

    int opaquePixels = 0, partialPixels = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = rawPixel(image, x, y);
            const int alpha = pixel.getAlpha();
            // A stored channel is (c × a + 127) >> 8; at full alpha, 255 gives 65152 >> 8 = 254
            // and 128 gives 32767 >> 8 = 127.
            ASSERT_EQ(pixel.getRed(), (255 * alpha + 127) >> 8) << x << "," << y;
            ASSERT_EQ(pixel.getGreen(), (255 * alpha + 127) >> 8) << x << "," << y;
            ASSERT_EQ(pixel.getBlue(), (128 * alpha + 127) >> 8) << x << "," << y;
            opaquePixels += alpha == 255;
            partialPixels += alpha > 0 && alpha < 255;
        }

    // An opaque core pixel stores 254 for a channel of 255 and 127 for 128: opaque pixels are rounded too.
    EXPECT_GT(opaquePixels, 0);
    EXPECT_GT(partialPixels, 0);
    // At length 20 and margin 4 the image is 28×10, and (14, 7) lies 10 units past the pivot
    // inside the 8-wide core.
    EXPECT_EQ(rawPixel(image, 14, 7).getAlpha(), 255);
    EXPECT_EQ(rawPixel(image, 14, 7).getRed(), 254);
    EXPECT_EQ(rawPixel(image, 14, 7).getBlue(), 127);
}

TEST(GlimmoVUNeedleShadow, DrawnAlongTheNeedleFromAPivotScaledAwayFromTheCentre)
{
    GlimmoVU vu;
    auto shadow = strongShadow();
    // Scale 1.5 pushes the shadow pivot from 20 to 30 below the centre and stretches the 40 length
    // to 60.
    shadow.scale = 1.5f;
    shadow.offsetX = 3.0f;
    shadow.coreWidth = 4.0f;
    // One cache is shared by both angles.
    GlimmoVU::NeedleShadowCache cache;

    auto alphaAt = [](const juce::Image& image, float x, float y)
    {
        return (int)image.getPixelAt((int)x, (int)y).getAlpha();
    };

    // Needle pivot 20 below the centre: the shadow's pivot is 30 below it, moved 3 right.
    const juce::Point<float> centre(100.0f, 100.0f), pivot(100.0f, 120.0f);
    const juce::Point<float> shadowPivot(103.0f, 130.0f);
    const auto shadowLength = 40.0f * 1.5f;

    // Angle 0 points up and half pi points right.
    for (auto angle : {0.0f, juce::MathConstants<float>::halfPi})
    {
        juce::Image image(juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
        {
            juce::Graphics g(image);
            vu.renderNeedleShadow(g, shadow, cache, centre, pivot, 40.0f, angle);
        }
        const juce::Point<float> along(std::sin(angle), -std::cos(angle));
        // The unit vector across the needle, perpendicular to along.
        const juce::Point<float> across(-along.y, along.x);
        const auto middle = shadowPivot + along * (shadowLength / 2.0f);

        // The strip's midpoint is strongly opaque, and 8 units across lies outside the 4-wide core
        // and its blur.
        EXPECT_GT(alphaAt(image, middle.x, middle.y), 200) << "angle " << angle;
        EXPECT_EQ(alphaAt(image, middle.x + across.x * 8.0f, middle.y + across.y * 8.0f), 0)
            << "angle " << angle;
        const auto beyondTip = shadowPivot + along * (shadowLength + 8.0f);
        EXPECT_EQ(alphaAt(image, beyondTip.x, beyondTip.y), 0) << "angle " << angle;
        const auto behindPivot = shadowPivot - along * 8.0f;
        EXPECT_EQ(alphaAt(image, behindPivot.x, behindPivot.y), 0) << "angle " << angle;
    }

    // The angle is not part of the cache key: one image serves both angles.
    EXPECT_EQ(cache.length, shadowLength);
    // The cached scale is the device scale, 1, not the shadow scale.
    EXPECT_EQ(cache.scale, 1.0f);
}

TEST(GlimmoVUNeedleShadow, CacheIsRebuiltOnlyForANewLengthOrDeviceScale)
{
    GlimmoVU vu;
    GlimmoVU::NeedleShadowCache cache;
    const auto shadow = strongShadow();
    juce::Image image(juce::Image::ARGB, 100, 100, true, juce::SoftwareImageType());

    auto drawAt = [&](float deviceScale, float length)
    {
        juce::Graphics g(image);
        // The graphics transform supplies the device scale that renderNeedleShadow reads.
        g.addTransform(juce::AffineTransform::scale(deviceScale));
        vu.renderNeedleShadow(g, shadow, cache, {20.0f, 20.0f}, {20.0f, 40.0f}, length, 0.3f);
        // The cached image's pixel pointer identifies whether it was rebuilt.
        return cache.image.getPixelData();
    };

    const auto* first = drawAt(1.0f, 30.0f);
    EXPECT_EQ(drawAt(1.0f, 30.0f), first);
    EXPECT_EQ(drawAt(1.005f, 30.0f), first) << "within 0.01 of the cached scale";
    EXPECT_EQ(drawAt(0.5f, 30.0f), first) << "scales below 1 render at 1";
    // A new length rebuilds the image: 31 plus twice the margin of 4 gives a width of 39.
    EXPECT_NE(drawAt(1.0f, 31.0f), first);
    EXPECT_EQ(cache.image.getWidth(), 39);
    drawAt(2.0f, 31.0f);
    EXPECT_EQ(cache.scale, 2.0f);
    // Device scale 2 doubles the width to 78.
    EXPECT_EQ(cache.image.getWidth(), 78);

    // applyStyle drops the cached shadow image.
    vu.applyStyle();
    EXPECT_FALSE(vu.shadowCache1.image.isValid());
}
