/*
 * Paints GlimmoVU meters into software images and reads back pixels. With no reduction the needle
 * lies on the zero mark, and 20 dB of reduction swings it to the -20 end. A needle gradient with
 * one stop fills the whole needle with that colour, and the unlit colour takes over when the meter
 * is not lit. The helpers paint the whole component, compare colours by summed channel difference,
 * and step from the pivot along the needle's direction.
 */
#include "gui/GlimmoVU.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
juce::Image paintMeter(GlimmoVU& vu)
{
    // A software image keeps the pixels readable with getPixelAt.
    juce::Image image(juce::Image::ARGB, vu.getWidth(), vu.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g(image);
    vu.paintEntireComponent(g, false);
    return image;
}

int colourDistance(juce::Colour a, juce::Colour b)
{
    // Sum of absolute RGB differences, 0 to 765; alpha is ignored.
    return std::abs(a.getRed() - b.getRed()) + std::abs(a.getGreen() - b.getGreen()) +
           std::abs(a.getBlue() - b.getBlue());
}

// True when a pixel within one pixel of point has nearly this colour.
bool hasColourNear(const juce::Image& image, juce::Point<float> point, juce::Colour colour)
{
    // Searching a 3×3 neighbourhood with a tolerance under 40 absorbs antialiasing around the
    // probe point.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (colourDistance(
                    image.getPixelAt(juce::roundToInt(point.x) + dx, juce::roundToInt(point.y) + dy),
                    colour) < 40)
                return true;
    return false;
}

juce::Point<float> alongNeedle(juce::Point<float> pivot, float distance, float angle)
{
    // Angle 0 points straight up, since y grows downwards, and positive angles lean right.
    return pivot + juce::Point<float>(std::sin(angle), -std::cos(angle)) * distance;
}
} // namespace

TEST(GlimmoVUDrawing, DefaultMeterDrawsTheNeedleOnTheZeroMarkWithoutReduction)
{
    GlimmoVU vu;
    vu.setBounds(0, 0, 216, 118);

    // Without a bezel image the drawn bezel puts the window at (8, 8, m - 14, n - 14).
    const juce::Rectangle<float> window(8.0f, 8.0f, 200.0f, 102.0f);
    // For the window 8 to 110 the pivot sits at y 132.44, 1.22 heights below the top, and the
    // length works out to 103.02; 0.7 of it probes a point inside the window.
    const juce::Point<float> pivot(window.getCentreX(), window.getY() + 1.22f * window.getHeight());
    const auto length = pivot.y - window.getY() - 0.21f * window.getHeight();
    const auto onZeroMark = alongNeedle(pivot, 0.7f * length, vu.vuNeedleAngle(0.0f));
    const auto needleColour = juce::Colour(0xffb03030);

    // shownDb is read as reduction here, so 0 lands on the zero mark.
    vu.shownDb = 0.0f;
    EXPECT_TRUE(hasColourNear(paintMeter(vu), onZeroMark, needleColour));

    // 20 dB of reduction should read as −20 VU.
    vu.shownDb = 20.0f;
    const auto image = paintMeter(vu);
    EXPECT_FALSE(hasColourNear(image, onZeroMark, needleColour));
    EXPECT_TRUE(
        hasColourNear(image, alongNeedle(pivot, 0.7f * length, vu.vuNeedleAngle(-20.0f)), needleColour));
    // The cream face shows around the needle.
    EXPECT_LT(colourDistance(image.getPixelAt(108, 40), juce::Colour(0xffeee1bb)), 30);
}

TEST(GlimmoVUDrawing, NeedleGradientWithOneStopIsOneColourAndUnlitUsesTheUnlitColour)
{
    GlimmoVU vu;
    vu.style.needleGradient = true;
    // A single stop at 0.3 must still colour the needle along its whole length.
    vu.style.needleGradientStops = {{0.3f, juce::Colour(0xff2050ff)}};
    vu.style.needleUnlitColour = juce::Colour(0xff20ff40);
    vu.style.taperedNeedle = true;
    vu.style.needleBaseWidth = 4.0f;
    // Equal base and tip widths make a 4-pixel bar, so column 16 lies outside it.
    vu.style.needleTipWidth = 4.0f;

    auto drawVerticalNeedle = [&vu]
    {
        juce::Image image(juce::Image::ARGB, 20, 100, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        // A vertical needle from (10, 95) up to (10, 5).
        vu.drawNeedle(g, {10.0f, 95.0f}, {10.0f, 5.0f});
        return image;
    };

    const auto litImage = drawVerticalNeedle();
    for (int y : {10, 50, 90})
        EXPECT_EQ(litImage.getPixelAt(10, y), juce::Colour(0xff2050ff)) << "y " << y;
    EXPECT_EQ(litImage.getPixelAt(16, 50).getAlpha(), 0);

    // Clearing lit switches the needle to the unlit colour.
    vu.lit = false;
    EXPECT_EQ(drawVerticalNeedle().getPixelAt(10, 50), juce::Colour(0xff20ff40));
}
