/*
 * Sets up the editor's look-and-feel. The constructor makes the embedded regular typeface the
 * default sans-serif face when it loads, and sets the popup menu colours. Each widget font
 * override takes LookAndFeel_V4's choice and passes it through withEmbeddedFace. The popup menu
 * font is the exception: it is fixed at the embedded face, 13.6 high.
 */
#include "gui/OmbrelLookAndFeel.h"

#include "gui/EmbeddedFonts.h"
#include "gui/Palette.h"

OmbrelLookAndFeel::OmbrelLookAndFeel()
{
    if (auto regular = getEmbeddedTypeface(false))
        setDefaultSansSerifTypeface(regular);

    setColour(juce::PopupMenu::backgroundColourId, Palette::panel);
    setColour(juce::PopupMenu::textColourId, Palette::text);
    // The highlight is the accent at alpha 0x40, so highlighted text can keep the normal text
    // colour.
    setColour(juce::PopupMenu::highlightedBackgroundColourId, Palette::accent.withAlpha((juce::uint8)0x40));
    setColour(juce::PopupMenu::highlightedTextColourId, Palette::text);
}

juce::Font OmbrelLookAndFeel::withEmbeddedFace(const juce::Font& font)
{
    const auto name = font.getTypefaceName();
    // A font is swapped only when it names the default sans-serif face and an embedded face of its
    // weight exists; otherwise it is returned as given.
    if (name != juce::Font::getDefaultSansSerifFontName() || getEmbeddedTypeface(font.isBold()) == nullptr)
        return font;

    // Height and weight carry over to the embedded font, and the horizontal scale and extra
    // kerning are copied, so text that was squeezed or spaced stays that way.
    return getEmbeddedFont(font.getHeight(), font.isBold())
        .withHorizontalScale(font.getHorizontalScale())
        .withExtraKerningFactor(font.getExtraKerningFactor());
}

juce::Font OmbrelLookAndFeel::getPopupMenuFont()
{
    return getEmbeddedFont(13.6f, false);
}

juce::Font OmbrelLookAndFeel::getTextButtonFont(juce::TextButton& button, int buttonHeight)
{
    return withEmbeddedFace(LookAndFeel_V4::getTextButtonFont(button, buttonHeight));
}

juce::Font OmbrelLookAndFeel::getLabelFont(juce::Label& label)
{
    return withEmbeddedFace(LookAndFeel_V4::getLabelFont(label));
}

juce::Font OmbrelLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    return withEmbeddedFace(LookAndFeel_V4::getComboBoxFont(box));
}

juce::Font OmbrelLookAndFeel::getAlertWindowTitleFont()
{
    return withEmbeddedFace(LookAndFeel_V4::getAlertWindowTitleFont());
}

juce::Font OmbrelLookAndFeel::getAlertWindowMessageFont()
{
    return withEmbeddedFace(LookAndFeel_V4::getAlertWindowMessageFont());
}

juce::Font OmbrelLookAndFeel::getAlertWindowFont()
{
    return withEmbeddedFace(LookAndFeel_V4::getAlertWindowFont());
}
