/*
 * Tests Filmstrip, which splits an image's height into equal frames, picks a frame from a value
 * between 0 and 1, and draws it into a centred square. The tests cover loading embedded strips
 * with various frame counts, frame selection with clamping, the square's size and placement, reuse
 * of the last copied frame, and an unloaded strip. Strips are built in memory with each frame's
 * index in its red channel, so one pixel read tells which frame was drawn.
 */
#include "gui/Filmstrip.h"

#include <gtest/gtest.h>

namespace
{
// A strip whose frames are solid colours that tell their index in the red channel.
Filmstrip makeNumberedStrip(int frames, int side)
{
    // The image is side wide and side times frames tall, cleared to transparent; frame i fills
    // rows i×side to (i+1)×side−1.
    juce::Image image(juce::Image::ARGB, side, side * frames, true);
    juce::Graphics g(image);
    for (int index = 0; index < frames; ++index)
    {
        // Red carries the index, so this works only for up to 256 frames; these tests use at most
        // 150.
        g.setColour(juce::Colour((juce::uint8)index, 40, 200));
        g.fillRect(0, index * side, side, side);
    }
    Filmstrip strip;
    strip.image = image;
    strip.numFrames = frames;
    strip.frameHeight = side;
    return strip;
}

// Smallest rectangle covering every pixel with any alpha; empty when the image is fully
// transparent.
juce::Rectangle<int> opaqueBounds(const juce::Image& image)
{
    juce::Rectangle<int> bounds;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                          : bounds.getUnion(juce::Rectangle<int>(x, y, 1, 1));
    return bounds;
}
} // namespace

TEST(Filmstrip, LoadSplitsTheImageIntoFrames)
{
    struct Case
    {
        const char* fileName;
        int frameCount;
        bool loads;
        int numFrames, frameHeight;
    };
    // The green lamp's 2048 rows split into 16 frames of 128, and a count of 0 or 1 gives one
    // full-height frame. Asking for 21 frames from the 20-row slot fails with frameHeight 0, as
    // does a missing file, and numFrames keeps the request in both cases.
    const Case cases[] = {
        {"vellox_knob_silver.png", 150, true, 150, 176}, {"kordel_lamp_green.png", 16, true, 16, 128},
        {"kordel_lamp_green.png", 0, true, 1, 2048},     {"kordel_lamp_green.png", 1, true, 1, 2048},
        {"vellox_slot_mid.png", 21, false, 21, 0}, // more frames than rows
        {"no_such_strip.png", 16, false, 16, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.fileName) + " x" + juce::String(c.frameCount));
        Filmstrip strip;
        EXPECT_EQ(loadFilmstrip(strip, c.fileName, c.frameCount), c.loads);
        EXPECT_EQ(strip.numFrames, c.numFrames);
        EXPECT_EQ(strip.frameHeight, c.frameHeight);
        EXPECT_EQ(strip.isLoaded(), c.loads);
    }
}

TEST(Filmstrip, ValueSelectsFrameAndClamps)
{
    auto strip = makeNumberedStrip(150, 4);
    juce::Image canvas(juce::Image::ARGB, 8, 8, true);
    juce::Graphics g(canvas);

    // Consistent with truncating value × 149 after clamping: 0.5 gives 74.5, so frame 74, and just
    // under 1/149 gives 0.985, so frame 0.
    const std::pair<float, int> cases[] = {{0.0f, 0},  {0.5f, 74},  {1.0f, 149},
                                           {-0.5f, 0}, {1.7f, 149}, {1.0f / 149.0f - 1e-4f, 0}};
    for (const auto& [value, frame] : cases)
    {
        SCOPED_TRACE(value);
        strip.draw(g, {0.0f, 0.0f, 8.0f, 8.0f}, value, 1.0f);
        EXPECT_EQ(strip.cachedFrameIndex, frame);
        // The strip fills the whole 8×8 canvas, so the centre pixel's red is the drawn frame's
        // index.
        EXPECT_EQ(canvas.getPixelAt(4, 4).getRed(), frame) << "drew the rows of that frame";
    }
}

TEST(Filmstrip, DrawsIntoACentredSquareScaledFromTheShorterSide)
{
    auto strip = makeNumberedStrip(3, 16);
    juce::Image canvas(juce::Image::ARGB, 100, 60, true);
    juce::Graphics g(canvas);

    // The square's side is the shorter side, 60, times 1.15, which gives 69.
    strip.draw(g, {0.0f, 0.0f, 100.0f, 60.0f}, 1.0f, 1.15f);

    // A 69 x 69 square centred on (50, 30): columns 15..83, clipped by the canvas vertically.
    EXPECT_EQ(opaqueBounds(canvas), juce::Rectangle<int>(15, 0, 69, 60));
    // A value of 1.0 selects the last of three frames, whose red is 2.
    EXPECT_EQ(canvas.getPixelAt(50, 30).getRed(), 2);
}

TEST(Filmstrip, CopiesAFrameOnlyWhenTheFrameChanges)
{
    auto strip = makeNumberedStrip(10, 4);
    juce::Image canvas(juce::Image::ARGB, 4, 4, true);
    juce::Graphics g(canvas);

    strip.drawFrame(g, {0.0f, 0.0f, 4.0f, 4.0f}, 3, 1.0f);
    // Pixel pointer of the first copied frame, kept to detect a later recopy.
    const auto* firstCopy = strip.cachedFrame.getPixelData();
    strip.drawFrame(g, {0.0f, 0.0f, 4.0f, 4.0f}, 3, 1.0f);
    // Drawing the same index again reuses the earlier copy.
    EXPECT_EQ(strip.cachedFrame.getPixelData(), firstCopy);
    EXPECT_NE(firstCopy, strip.image.getPixelData()) << "a deep copy, never the strip's own pixels";

    // A different index makes a new copy and draws it.
    strip.drawFrame(g, {0.0f, 0.0f, 4.0f, 4.0f}, 4, 1.0f);
    EXPECT_EQ(strip.cachedFrameIndex, 4);
    EXPECT_EQ(canvas.getPixelAt(2, 2).getRed(), 4);
}

TEST(Filmstrip, UnloadedStripDrawsNothing)
{
    Filmstrip strip;
    juce::Image canvas(juce::Image::ARGB, 10, 10, true);
    juce::Graphics g(canvas);
    strip.draw(g, {0.0f, 0.0f, 10.0f, 10.0f}, 0.5f, 1.0f);
    strip.drawFrame(g, {0.0f, 0.0f, 10.0f, 10.0f}, 3, 1.0f);
    EXPECT_TRUE(opaqueBounds(canvas).isEmpty());
    // The index stays -1, the value it holds before any frame has been copied.
    EXPECT_EQ(strip.cachedFrameIndex, -1);
}
