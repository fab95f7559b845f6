#include "gui/GlimmoVU.h"

#include <cmath>

namespace
{
struct ShadowGeometry
{
    float margin;     // room beyond either end of the shadow for the blur
    float halfHeight; // margin plus half the core
};

ShadowGeometry shadowGeometry(const GlimmoVU::NeedleShadow& shadow)
{
    const auto margin =
        std::max(shadow.blurAtPivot, shadow.blurAtTip) * (shadow.exponentialProfile ? 6.0f : 3.0f) + 1.0f;
    return {margin, margin + shadow.coreWidth / 2.0f};
}

bool isSoftwareRenderer(juce::Graphics& g)
{
    return dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&g.getInternalContext()) != nullptr;
}

// Premultiplies with rounding to nearest, also at full alpha (JUCE's own premultiply leaves opaque
// pixels untouched, which would make the shadow's opaque core a shade brighter than its edge).
juce::uint8 premultiplied(juce::uint8 channel, int alpha)
{
    return (juce::uint8)((channel * alpha + 127) >> 8);
}
} // namespace

juce::Image GlimmoVU::renderNeedleShadowImage(const NeedleShadow& shadow, float length, float deviceScale)
{
    const auto [margin, halfHeight] = shadowGeometry(shadow);
    const auto s = (double)deviceScale;
    const auto e = (double)length * shadow.scale;
    const auto width = std::max((int)std::ceil((2.0 * margin + e) * s), 4);
    const auto height = std::max((int)std::ceil(2.0 * halfHeight * s), 4);

    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);

    const auto red = shadow.colour.getRed();
    const auto green = shadow.colour.getGreen();
    const auto blue = shadow.colour.getBlue();
    const auto halfCore = (double)shadow.coreWidth / 2.0;
    const auto fadeSpan = std::max((double)shadow.fadeEnd - shadow.fadeStart, 0.001);

    for (int i = 0; i < width; ++i)
    {
        const auto t = (i + 0.5) / s - margin;
        const auto f = juce::jlimit(0.0, 1.0, t / e);
        const auto blur = std::max(shadow.blurAtPivot + f * (shadow.blurAtTip - shadow.blurAtPivot), 0.05);
        const auto k = blur * 1.4142135;
        const auto fade = juce::jlimit(0.0, 1.0, (f * length - shadow.fadeStart) / fadeSpan);
        const auto strength =
            std::min((1.0 + std::cos(juce::MathConstants<double>::pi * fade)) * shadow.opacity / 2.0, 1.0);
        const auto alongWeight = (std::erf(t / k) - std::erf((t - e) / k)) / 2.0;

        for (int j = 0; j < height; ++j)
        {
            const auto u = (j + 0.5) / s - halfHeight;
            double crossWeight;
            if (shadow.exponentialProfile)
                crossWeight =
                    std::abs(u) - halfCore <= 0.0 ? 1.0 : std::exp(-(std::abs(u) - halfCore) / blur);
            else
                crossWeight = (std::erf((halfCore + u) / k) - std::erf((u - halfCore) / k)) / 2.0;

            // A shadow of no length has no pixels; 0/0 there must not reach the integer conversion.
            const auto weight = 255.0 * strength * crossWeight * alongWeight;
            const auto alpha = std::isfinite(weight) ? juce::jlimit(0, 255, (int)std::round(weight)) : 0;
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(pixels.getPixelPointer(i, j));
            pixel->setARGB((juce::uint8)alpha, premultiplied(red, alpha), premultiplied(green, alpha),
                           premultiplied(blue, alpha));
        }
    }

    return image;
}

void GlimmoVU::renderNeedleShadow(juce::Graphics& g, const NeedleShadow& shadow, NeedleShadowCache& cache,
                                  juce::Point<float> centre, juce::Point<float> pivot, float length,
                                  float angle) const
{
    const auto s = std::max(g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
    const auto shadowLength = length * shadow.scale;

    // The angle is not part of the key: the image is rotated when drawn.
    if (!cache.image.isValid() || std::abs(cache.scale - s) > 0.01f || cache.length != shadowLength)
    {
        cache.image = renderNeedleShadowImage(shadow, length, s);
        cache.scale = s;
        cache.length = shadowLength;
        cache.nativeImage = {};
    }

    const auto software = isSoftwareRenderer(g);
    // Hardware-backed renderers draw a native copy. JUCE renders in software on Linux, so this branch
    // is only taken on other platforms.
    if (!software && !cache.nativeImage.isValid())
        cache.nativeImage = juce::NativeImageType().convert(cache.image);

    const auto [margin, halfHeight] = shadowGeometry(shadow);
    const auto direction = std::atan2(-std::cos(angle), std::sin(angle));
    const auto cosPhi = std::cos(direction);
    const auto sinPhi = std::sin(direction);
    const auto shadowPivot =
        centre + (pivot - centre) * shadow.scale + juce::Point<float>(shadow.offsetX, shadow.offsetY);

    // Takes the image's pixel (margin * s, halfHeight * s) to the shadow's pivot, columns along the needle.
    const juce::AffineTransform placement(cosPhi / s, -sinPhi / s,
                                          shadowPivot.x - margin * cosPhi + halfHeight * sinPhi, sinPhi / s,
                                          cosPhi / s, shadowPivot.y - margin * sinPhi - halfHeight * cosPhi);

    const auto& image = software ? cache.image : cache.nativeImage;
    if (!image.isValid() || g.isClipEmpty())
        return;

    juce::Graphics::ScopedSaveState saved(g);
    g.setImageResamplingQuality(style.fastRendering ? juce::Graphics::mediumResamplingQuality
                                                    : juce::Graphics::highResamplingQuality);
    g.drawImageTransformed(image, placement, false);
}
