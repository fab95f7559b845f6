/*
 * Loads a vertical image strip from the shared image cache and draws one of its frames, chosen
 * either from a 0..1 value or by index. loadFilmstrip must run before any drawing. Until it yields
 * a valid image whose frames are at least one pixel tall, both draw methods return without
 * painting. drawFrame keeps a copy of the last frame it cut out, so repeated draws at one index
 * skip the clipping and copying.
 */
#include "gui/Filmstrip.h"

#include <cmath>

bool loadFilmstrip(Filmstrip& strip, const juce::String& fileName, int frameCount)
{
    auto image = getCachedImage(fileName);

    strip.numFrames = frameCount < 2 ? 1 : frameCount;
    strip.image = image;
    // Integer division drops the leftover rows: a 300-pixel strip of 64 frames gets 4-pixel
    // frames. A strip with fewer rows than frames gets 0, which isLoaded rejects.
    strip.frameHeight = image.isValid() ? image.getHeight() / strip.numFrames : 0;
    strip.cachedFrame = {};
    // Resetting the index forces drawFrame to cut from the new image rather than reuse a frame of
    // the old one.
    strip.cachedFrameIndex = -1;
    return strip.isLoaded();
}

void Filmstrip::draw(juce::Graphics& g, juce::Rectangle<float> bounds, float value, float scale)
{
    if (!isLoaded())
        return;

    const auto side = juce::jmin(bounds.getWidth(), bounds.getHeight()) * scale;
    const auto target = juce::Rectangle<float>(side, side).withCentre(bounds.getCentre());

    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);

    // Example: 64 frames at value 0.5 give floor(63 * 0.5) = 31. Only a value of exactly 1 reaches
    // frame 63.
    const auto frame = (int)std::floor((float)(numFrames - 1) * juce::jlimit(0.0f, 1.0f, value));
    drawFrame(g, target, frame, 1.0f);
}

void Filmstrip::drawFrame(juce::Graphics& g, juce::Rectangle<float> area, int frameIndex, float opacity)
{
    if (!isLoaded())
        return;

    frameIndex = juce::jlimit(0, numFrames - 1, frameIndex);
    if (frameIndex != cachedFrameIndex)
    {
        cachedFrame =
            image.getClippedImage({0, frameIndex * frameHeight, image.getWidth(), frameHeight}).createCopy();
        cachedFrameIndex = frameIndex;
    }

    const juce::Graphics::ScopedSaveState saveState(g);
    g.setOpacity(juce::jlimit(0.0f, 1.0f, opacity));
    const auto x = (int)std::floor(area.getX());
    const auto y = (int)std::floor(area.getY());
    const auto w = (int)std::ceil(area.getWidth());
    const auto h = (int)std::ceil(area.getHeight());
    g.drawImageWithin(cachedFrame, x, y, w, h,
                      juce::RectanglePlacement::stretchToFit | juce::RectanglePlacement::centred);
}
