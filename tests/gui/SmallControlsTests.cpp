/*
 * Checks the small front-panel controls: the power and gain-reduction lamps, the power rocker, the
 * mode button and the kebab button. Lamp tests replace the lamp's filmstrip with a synthetic
 * 16-frame grey strip and read the grey level at the snapshot's centre back as a frame index. With
 * no strip loaded, they check the fallback disc colour instead. Toggle tests call mouseDown with
 * events from the control_test helpers. Button tests call paintButton into an image and inspect
 * the text and fill pixels.
 */
#include "ControlTestSupport.h"

#include "gui/FilmstripCache.h"
#include "gui/GrLimitLamp.h"
#include "gui/KebabButton.h"
#include "gui/ModeButton.h"
#include "gui/Palette.h"
#include "gui/PowerLamp.h"
#include "gui/PowerToggle.h"

#include <gtest/gtest.h>

using namespace control_test;

namespace
{
// Snapshot at scale 1, children included.
juce::Image snapshot(juce::Component& c)
{
    return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
}

// A 16-frame strip whose frame i is filled with grey level 16 * i, so the frame drawn can be read back.
juce::Image greyLevelStrip()
{
    juce::Image strip(juce::Image::ARGB, 8, 8 * 16, true);
    juce::Graphics g(strip);
    for (int i = 0; i < 16; ++i)
    {
        g.setColour(juce::Colour::greyLevel(static_cast<float>(i * 16) / 255.0f));
        g.fillRect(0, i * 8, 8, 8);
    }
    return strip;
}

// The image and frame geometry are set directly, so a lamp built from a missing file still draws
// frames.
void useGreyLevelStrip(Filmstrip& strip)
{
    strip.image = greyLevelStrip();
    strip.numFrames = 16;
    strip.frameHeight = 8;
}

// Colours read back from an image that stores premultiplied pixels may differ by a little in each channel.
bool nearColour(juce::Colour actual, juce::Colour expected)
{
    auto close = [](int a, int b)
    {
        return std::abs(a - b) <= 2;
    };
    return actual.getAlpha() == expected.getAlpha() && close(actual.getRed(), expected.getRed()) &&
           close(actual.getGreen(), expected.getGreen()) && close(actual.getBlue(), expected.getBlue());
}

// Grey level over 16 recovers the frame index, e.g. 144 / 16 = 9.
int frameShownAtCentre(juce::Component& c)
{
    const auto pixel = snapshot(c).getPixelAt(c.getWidth() / 2, c.getHeight() / 2);
    return juce::roundToInt(pixel.getRed() / 16.0f);
}
} // namespace

TEST(PowerLamp, LevelPicksTheFrameFromDarkToLit)
{
    PowerLamp lamp("vellox_missing_lamp.png", juce::Colour(0xff5ec24f));
    lamp.setSize(40, 40);
    useGreyLevelStrip(lamp.filmstrip);

    struct Case
    {
        float level;
        int frame;
    };
    // The expected frames match level x 15: 0, 9 and 15.
    for (const auto& c : {Case{0.0f, 0}, Case{0.6f, 9}, Case{1.0f, 15}})
    {
        lamp.level = c.level;
        EXPECT_EQ(frameShownAtCentre(lamp), c.frame) << "level " << c.level;
    }
}

TEST(PowerLamp, FallbackDiscIsBrightWhenLitAndDarkWhenNot)
{
    const juce::Colour green(0xff5ec24f);
    PowerLamp lamp("vellox_missing_lamp.png", green);
    lamp.setSize(40, 40);
    // A lamp file that is not in the cache leaves the filmstrip unloaded, so the fallback disc is
    // drawn.
    ASSERT_FALSE(lamp.filmstrip.isLoaded());

    lamp.level = 1.0f;
    EXPECT_EQ(snapshot(lamp).getPixelAt(20, 20), green.brighter(0.2f));
    lamp.level = 0.0f;
    EXPECT_EQ(snapshot(lamp).getPixelAt(20, 20), green.darker(0.82f));
    // The disc is 0.6 of the lamp wide: the corners stay empty.
    EXPECT_TRUE(snapshot(lamp).getPixelAt(2, 2).isTransparent());
}

TEST(GrLimitLamp, GlowAndFrameFollowTheShownLevel)
{
    GrLimitLamp lamp;
    lamp.setSize(40, 60);
    EXPECT_EQ(lamp.colour, juce::Colour(0xffff8a1e));

    lamp.shownLevel = 0.005f;
    // A level of 0.005 gives a fully transparent glow.
    EXPECT_TRUE(lamp.glowColour().isTransparent());
    lamp.shownLevel = 1.0f;
    EXPECT_EQ(lamp.glowColour(), juce::Colour(0x57ff8a1e));

    useGreyLevelStrip(lamp.filmstrip);
    lamp.shownLevel = 0.005f;
    EXPECT_EQ(frameShownAtCentre(lamp), 0);
    lamp.shownLevel = 1.0f;
    EXPECT_EQ(frameShownAtCentre(lamp), 15);
    // The glow reaches above the frame, inside the lamp's inset.
    EXPECT_PRED2(nearColour, snapshot(lamp).getPixelAt(20, 8), juce::Colour(0x57ff8a1e));
    EXPECT_TRUE(snapshot(lamp).getPixelAt(20, 3).isTransparent());
}

TEST(GrLimitLamp, FallbackDiscDimsBelowHalfLevel)
{
    GrLimitLamp lamp;
    lamp.shownLevel = 1.0f;
    EXPECT_EQ(lamp.fallbackDiscColour(), juce::Colour(0xffff8a1e));
    lamp.shownLevel = 0.0f;
    // 255 / 1.8 = 141.6 and 138 / 1.8 = 76.6, both truncated; alpha 0.25 * 255 rounds to 64.
    EXPECT_EQ(lamp.fallbackDiscColour(),
              juce::Colour(static_cast<juce::uint8>(141), 76, 16, static_cast<juce::uint8>(64)));
}

// After a click, onClick has run once and isOn is true, yet the centre pixel is unchanged.
// Redrawing the new state is left to the owner.
TEST(PowerToggle, ClickReportsButLeavesThePictureToTheOwner)
{
    PowerToggle toggle;
    toggle.setSize(30, 36);
    int clicks = 0;
    toggle.onClick = [&clicks]
    {
        ++clicks;
    };

    const auto before = snapshot(toggle);
    toggle.mouseDown(mouseEventAt(toggle, {15, 18}, {15, 18}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(toggle.isOn);
    EXPECT_EQ(snapshot(toggle).getPixelAt(15, 18), before.getPixelAt(15, 18));

    // A toggle with no onClick must accept a click without calling anything.
    PowerToggle silent;
    silent.mouseDown(mouseEventAt(silent, {1, 1}, {1, 1}));
}

TEST(PowerToggle, ShowsTheBottomHalfWhileOn)
{
    PowerToggle toggle;
    toggle.setSize(30, 36);
    // The halves are set by hand, so the test does not depend on embedded artwork.
    toggle.offImage = juce::Image(juce::Image::ARGB, 10, 12, true);
    toggle.onImage = juce::Image(juce::Image::ARGB, 10, 12, true);
    toggle.offImage.clear(toggle.offImage.getBounds(), juce::Colours::black);
    toggle.onImage.clear(toggle.onImage.getBounds(), juce::Colours::white);

    EXPECT_EQ(snapshot(toggle).getPixelAt(15, 18), juce::Colours::white);
    toggle.isOn = false;
    EXPECT_EQ(snapshot(toggle).getPixelAt(15, 18), juce::Colours::black);
}

// onImage is the rocker's lower half and offImage its upper half, each with its own pixel data.
// Without the artwork both halves are invalid.
TEST(PowerToggle, SplitsTheRockerIntoOwnCopiesOfItsHalves)
{
    const auto rocker = getCachedImage("kordel_rocker.png");
    PowerToggle toggle;
    if (!rocker.isValid())
    {
        EXPECT_FALSE(toggle.onImage.isValid());
        EXPECT_FALSE(toggle.offImage.isValid());
        return;
    }

    ASSERT_TRUE(toggle.onImage.isValid());
    EXPECT_EQ(toggle.offImage.getHeight(), rocker.getHeight() / 2);
    EXPECT_EQ(toggle.onImage.getPixelAt(5, 5), rocker.getPixelAt(5, rocker.getHeight() / 2 + 5));
    EXPECT_EQ(toggle.offImage.getPixelAt(5, 5), rocker.getPixelAt(5, 5));
    EXPECT_NE(toggle.onImage.getPixelData(), rocker.getPixelData());
}

TEST(ModeButton, TextAreaAndFontFollowTheSize)
{
    // At width 100 the text area starts at x 10 and is 72 wide, leaving 18 on the right. Width 12
    // leaves no room, so the area's width is 0.
    EXPECT_EQ(ModeButton::textArea(100.0f, 24.0f), juce::Rectangle<float>(10.0f, 0.0f, 72.0f, 24.0f));
    EXPECT_EQ(ModeButton::textArea(12.0f, 24.0f).getWidth(), 0.0f);
    // 24 gives 24 / 8 = 3, but 10 gives 1.8 rather than 1.25.
    EXPECT_FLOAT_EQ(ModeButton::cornerSize(24.0f), 3.0f);
    EXPECT_FLOAT_EQ(ModeButton::cornerSize(10.0f), 1.8f);
    // 11.04 is 0.46 x 24, while 40 gives 13 rather than 18.4, so the font height is bounded.
    EXPECT_FLOAT_EQ(ModeButton::fontHeight(24.0f), 11.04f);
    EXPECT_FLOAT_EQ(ModeButton::fontHeight(40.0f), 13.0f);
}

TEST(ModeButton, DisabledTextStaysDimEvenWhenHovered)
{
    // Text colour read from the brightest text pixel: accent when hovered, dim when disabled.
    ModeButton button;
    button.setButtonText("DUAL MONO");
    button.setSize(120, 24);

    // The scan covers the text columns. The largest green-minus-red value tells whether
    // accent-coloured text is present.
    auto greenestText = [&button](bool highlighted)
    {
        juce::Image image(juce::Image::ARGB, 120, 24, true);
        juce::Graphics g(image);
        button.paintButton(g, highlighted, false);
        int best = -1000;
        for (int y = 0; y < 24; ++y)
            for (int x = 10; x < 92; ++x)
            {
                const auto c = image.getPixelAt(x, y);
                best = std::max(best, c.getGreen() - c.getRed());
            }
        return best;
    };

    EXPECT_GT(greenestText(true), 60);
    button.setEnabled(false);
    // Disabling keeps the highlighted text from reaching the accent.
    EXPECT_LT(greenestText(true), 20);
}

TEST(KebabButton, DrawsOnlyItsDotsUntilHovered)
{
    KebabButton button;
    button.setSize(20, 24);
    juce::Image image(juce::Image::ARGB, 20, 24, true);
    {
        juce::Graphics g(image);
        button.paintButton(g, false, false);
    }
    // The centre dot and the one 5 pixels above it are drawn in the text colour, and the corners
    // are left empty.
    EXPECT_EQ(image.getPixelAt(10, 12), Palette::text);
    EXPECT_EQ(image.getPixelAt(10, 12 - 5), Palette::text);
    EXPECT_TRUE(image.getPixelAt(3, 3).isTransparent());

    {
        juce::Graphics g(image);
        // Painted as down, the whole button gets a translucent fill that also covers the corner.
        button.paintButton(g, false, true);
    }
    EXPECT_PRED2(nearColour, image.getPixelAt(3, 3), juce::Colour(0x4c4fae78));
}
