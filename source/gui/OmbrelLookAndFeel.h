#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look-and-feel: JUCE's own widgets (menus, dialogs, buttons, labels) in the embedded
// regular face and the palette's menu colours. Installed on the editor only, never process-wide.
class OmbrelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    OmbrelLookAndFeel();

    juce::Font getPopupMenuFont() override;

    // JUCE resolves the default face through the process-wide look-and-feel, not this one, so the
    // widgets' fonts are moved onto the embedded face here.
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    juce::Font getLabelFont(juce::Label& label) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // A font that asks for the default sans-serif face, moved onto the embedded face of the same
    // height and weight; any other font is returned unchanged.
    static juce::Font withEmbeddedFace(const juce::Font& font);
};
