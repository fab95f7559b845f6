/*
 * Checks that OmbrelLookAndFeel gives popup menus the palette colours and the regular embedded
 * face, and hands the embedded typefaces to widgets that ask for the default face. The first test
 * reads the menu colour ids, then draws a highlighted row onto an image and compares a pixel with
 * the panel colour under the translucent highlight. The second test compares typeface pointers
 * with getEmbeddedTypeface, where true gives the face expected for bold text.
 */
#include "gui/EmbeddedFonts.h"
#include "gui/OmbrelLookAndFeel.h"
#include "gui/Palette.h"

#include <gtest/gtest.h>

TEST(OmbrelLookAndFeel, MenusUseThePaletteAndTheRegularFace)
{
    OmbrelLookAndFeel lookAndFeel;
    EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::backgroundColourId), juce::Colour(0xff181a1f));
    EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::textColourId), juce::Colour(0xffe2e4e8));
    EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::highlightedBackgroundColourId),
              juce::Colour(0x404fae78));
    EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::highlightedTextColourId), juce::Colour(0xffe2e4e8));

    const auto font = lookAndFeel.getPopupMenuFont();
    EXPECT_FLOAT_EQ(font.getHeight(), 13.6f);
    // Pointer equality means the very same shared typeface object.
    EXPECT_EQ(font.getTypefacePtr(), getEmbeddedTypeface(false));

    // A highlighted row is filled with the translucent accent over the menu background.
    juce::Image canvas(juce::Image::ARGB, 200, 24, true);
    {
        juce::Graphics g(canvas);
        lookAndFeel.drawPopupMenuBackground(g, 200, 24);
        // In order, the flags are: not a separator, active, highlighted, not ticked, no submenu.
        lookAndFeel.drawPopupMenuItem(g, {0, 0, 200, 24}, false, true, true, false, false, "Item", {},
                                      nullptr, nullptr);
    }
    const auto expected = Palette::panel.overlaidWith(juce::Colour(0x404fae78));
    // The pixel lies right of the short label text, so only the fill shows. The 2-level tolerance
    // allows for rounding in the blend.
    const auto pixel = canvas.getPixelAt(190, 12);
    EXPECT_NEAR(pixel.getRed(), expected.getRed(), 2);
    EXPECT_NEAR(pixel.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR(pixel.getBlue(), expected.getBlue(), 2);
}

TEST(OmbrelLookAndFeel, WidgetsThatAskForTheDefaultFaceGetTheEmbeddedOne)
{
    OmbrelLookAndFeel lookAndFeel;
    juce::TextButton button("OK");
    EXPECT_EQ(lookAndFeel.getTextButtonFont(button, 24).getTypefacePtr(), getEmbeddedTypeface(false));
    EXPECT_EQ(lookAndFeel.getAlertWindowTitleFont().getTypefacePtr(), getEmbeddedTypeface(true));
    EXPECT_EQ(lookAndFeel.getAlertWindowMessageFont().getTypefacePtr(), getEmbeddedTypeface(false));

    juce::Label plain("plain", "text");
    // A bold font with no face name gets the bold embedded face at the height the label asked for.
    plain.setFont(juce::Font(15.0f, juce::Font::bold));
    const auto labelFont = lookAndFeel.getLabelFont(plain);
    EXPECT_EQ(labelFont.getTypefacePtr(), getEmbeddedTypeface(true));
    EXPECT_FLOAT_EQ(labelFont.getHeight(), 15.0f);

    // A font the owner chose by name stays as it is.
    juce::Label named("named", "text");
    named.setFont(juce::Font(juce::Font::getDefaultMonospacedFontName(), 12.0f, juce::Font::plain));
    EXPECT_EQ(lookAndFeel.getLabelFont(named).getTypefaceName(), juce::Font::getDefaultMonospacedFontName());
}
