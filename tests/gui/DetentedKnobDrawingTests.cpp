/*
 * Checks how DetentedKnob lays itself out and paints. The radius and the caption row depend on
 * whether exactly three end labels were given. The fallback disc shows a brighter pointer along a
 * 270-degree sweep, and a filmstrip frame replaces both disc and pointer. The caption colour
 * follows the flash fade. Pixels are read from scale-1 snapshots of an 80 by 100 knob whose dial
 * centre the tests take as (40, 50).
 */
#include "ControlTestSupport.h"

#include "gui/DetentedKnob.h"
#include "gui/Palette.h"

#include <gtest/gtest.h>

using namespace control_test;

namespace
{
// The disc colour: cap pixels are compared to it exactly, and a pointer must be brighter than it
// by more than 0.2.
const juce::Colour cap(0xff555555);

std::unique_ptr<DetentedKnob> makeKnob(juce::RangedAudioParameter& parameter, juce::StringArray endLabels)
{
    // The empty trailing colour is passed as given; these drawing tests set label and value
    // colours separately where they matter.
    auto knob = std::make_unique<DetentedKnob>(parameter, cap, 270.0f, std::move(endLabels), juce::Colour());
    knob->setSize(80, 100);
    knob->label = "RATIO";
    knob->labelHeight = 16.0f;
    return knob;
}

juce::Image snapshot(DetentedKnob& knob)
{
    // Scale 1 over the full bounds makes each image pixel match one component coordinate.
    return knob.createComponentSnapshot(knob.getLocalBounds(), true, 1.0f);
}

// A two-frame strip: frame 0 red, frame 1 blue.
juce::Image twoFrameStrip()
{
    // 16 wide by 32 tall, so two 16-pixel frames are stacked vertically: top red, bottom blue.
    juce::Image strip(juce::Image::ARGB, 16, 32, true);
    juce::Graphics g(strip);
    g.fillAll(juce::Colours::red);
    g.setColour(juce::Colours::blue);
    g.fillRect(0, 16, 16, 16);
    return strip;
}

bool isBrighterThanCap(juce::Colour c)
{
    // The cap grey has a brightness of about 0.33, so a pixel must be above about 0.53 to count as
    // pointer.
    return c.getBrightness() > cap.getBrightness() + 0.2f;
}
} // namespace

TEST(DetentedKnobDrawing, GeometryFollowsTheEndLabels)
{
    ParameterHostProcessor processor;
    auto three = makeKnob(processor.parameter("free"), {"0", "5", "10"});
    EXPECT_FLOAT_EQ(three->getRadius(), 23.0f);
    EXPECT_FLOAT_EQ(three->getCaptionArea().getY(), 78.0f);

    // Without exactly three labels there are no end labels to make room for.
    auto two = makeKnob(processor.parameter("free"), {"0", "10"});
    EXPECT_FLOAT_EQ(two->getRadius(), 30.0f);
}

TEST(DetentedKnobDrawing, FallbackDiscPointsAlongTheSweep)
{
    ParameterHostProcessor processor;
    auto& parameter = processor.parameter("free");
    auto knob = makeKnob(parameter, {"0", "5", "10"});

    // A 270-degree sweep starts 135 degrees left of straight up (lower left) and ends as far right.
    const juce::Point<int> lowerLeft(40 - 11, 50 + 11), lowerRight(40 + 11, 50 + 11);

    // At normalised 0 the pointer passes the lower-left probe, about 15.6 px from the centre and
    // within the radius of 23; the lower right stays plain cap.
    parameter.setValueNotifyingHost(0.0f);
    auto image = snapshot(*knob);
    EXPECT_TRUE(isBrighterThanCap(image.getPixelAt(lowerLeft.x, lowerLeft.y)));
    EXPECT_EQ(image.getPixelAt(lowerRight.x, lowerRight.y), cap);

    parameter.setValueNotifyingHost(1.0f);
    image = snapshot(*knob);
    EXPECT_EQ(image.getPixelAt(lowerLeft.x, lowerLeft.y), cap);
    EXPECT_TRUE(isBrighterThanCap(image.getPixelAt(lowerRight.x, lowerRight.y)));
}

TEST(DetentedKnobDrawing, FilmstripReplacesTheDiscAndPointer)
{
    ParameterHostProcessor processor;
    auto& parameter = processor.parameter("free");
    auto knob = makeKnob(parameter, {"0", "5", "10"});
    // With an image, a frame count and a frame height set, the knob paints a strip frame: value 0
    // picks the red frame, value 1 the blue one.
    knob->filmstrip.image = twoFrameStrip();
    knob->filmstrip.numFrames = 2;
    knob->filmstrip.frameHeight = 16;

    parameter.setValueNotifyingHost(0.0f);
    auto image = snapshot(*knob);
    EXPECT_EQ(image.getPixelAt(40, 50), juce::Colours::red);
    // The frame fills a square of 2.2 r = 50.6 around the centre, with no pointer over it.
    EXPECT_EQ(image.getPixelAt(40 - 11, 50 + 11), juce::Colours::red);
    // This probe is about 28 px from the centre, outside the disc radius but inside the frame's
    // half-side of 25.3.
    EXPECT_EQ(image.getPixelAt(40 - 20, 50 - 20), juce::Colours::red);

    parameter.setValueNotifyingHost(1.0f);
    image = snapshot(*knob);
    EXPECT_EQ(image.getPixelAt(40, 50), juce::Colours::blue);
}

TEST(DetentedKnobDrawing, CaptionColourFadesWithTheFlash)
{
    ParameterHostProcessor processor;
    auto knob = makeKnob(processor.parameter("free"), {"0", "5", "10"});
    // Idle, the caption is dim; a flash switches it to full text colour.
    EXPECT_EQ(knob->getCaptionColour(), Palette::textDim);

    knob->flashValue();
    EXPECT_EQ(knob->getCaptionColour(), Palette::text);

    // Half way through the fade-out the value text is at half alpha.
    for (int tick = 0; tick < 54 + 5; ++tick)
        knob->timerCallback();
    // 54 hold ticks plus 5 of the 10 fade-out ticks leave alpha at half, 0x80.
    EXPECT_NEAR(knob->getCaptionColour().getAlpha(), 0x80, 1);
    EXPECT_EQ(knob->getCaptionColour().withAlpha(1.0f), Palette::text);

    // The value text colour replaces the flashing caption's RGB, while the faded alpha is kept.
    knob->valueTextColour = juce::Colours::orange;
    EXPECT_EQ(knob->getCaptionColour().getARGB() & 0xffffff, juce::Colours::orange.getARGB() & 0xffffff);

    // Five more ticks end the fade-out, so the caption becomes the label in labelColour at alpha
    // 0, where the fade-in starts.
    for (int tick = 0; tick < 5; ++tick)
        knob->timerCallback();
    knob->labelColour = juce::Colours::green;
    EXPECT_EQ(knob->getCaptionColour(), juce::Colours::green.withAlpha(static_cast<juce::uint8>(0)));
}

TEST(DetentedKnobDrawing, FadeScalesAlphaWithRounding)
{
    // 255 * 0.5 = 127.5 rounds to 128; a fade below 0 counts as 0 and one above 1 caps at 255.
    EXPECT_EQ(DetentedKnob::withFade(Palette::text, 0.5f), juce::Colour(0x80e2e4e8));
    EXPECT_EQ(DetentedKnob::withFade(Palette::text, -0.1f).getAlpha(), 0);
    EXPECT_EQ(DetentedKnob::withFade(Palette::text, 1.2f).getAlpha(), 255);
    // The fade multiplies the colour's own alpha: 0x40 times 0.5 gives 0x20.
    EXPECT_EQ(DetentedKnob::withFade(juce::Colour(0x40ffffff), 0.5f).getAlpha(), 0x20);
}

TEST(DetentedKnobDrawing, CaptionIsDrawnInItsRow)
{
    ParameterHostProcessor processor;
    auto knob = makeKnob(processor.parameter("free"), {"0", "5", "10"});
    knob->labelColour = juce::Colours::white;
    const auto image = snapshot(*knob);
    // Rounding and clipping to the image keeps every pixel read inside the snapshot.
    const auto area = knob->getCaptionArea().toNearestInt().getIntersection(image.getBounds());

    int inked = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            inked += image.getPixelAt(x, y).getAlpha() > 0x80 ? 1 : 0;
    // More than ten pixels above half alpha shows that white text was drawn in the row.
    EXPECT_GT(inked, 10);
}
