/*
 * Checks how preset names become files: makePresetFileBaseName trims the name, drops characters a
 * file name cannot hold, refuses reserved device names and caps the UTF-8 length without splitting
 * a character, and getPresetFileInFolder returns only a file that sits directly in the given
 * folder.
 */
#include "presets/PresetFileNames.h"

#include <gtest/gtest.h>

TEST(PresetFileNames, NamesBecomeLegalBaseNamesOrNothing)
{
    // Separators are dropped rather than followed, so a dotted path collapses into one name; CON,
    // nul.txt and Com1 with a trailing space are refused, but CONSOLE is not.
    const std::pair<juce::String, juce::String> cases[] = {
        {"  My Vocal  ", "My Vocal"},
        {"a#b", "ab"},
        {"../../etc/passwd", "....etcpasswd"},
        {"~root", "~root"},
        {"tab\there\nnew", "tabherenew"},
        {"   ", ""},
        {"#@,;:<>*^|?", ""},
        {"CON", ""},
        {"nul.txt", ""},
        {"Com1 ", ""},
        {"CONSOLE", "CONSOLE"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(makePresetFileBaseName(name), expected) << name;
}

TEST(PresetFileNames, LongNamesAreCutToTheByteCapAtCharacterBoundaries)
{
    // 128 two-byte characters make 256 bytes, so the result must stop at the byte cap on a whole
    // character and be a prefix of the input.
    juce::String cyrillic;
    for (int i = 0; i < 128; ++i)
        cyrillic += juce::String::charToString(static_cast<juce::juce_wchar>(0x0416)); // two UTF-8 bytes each

    const auto baseName = makePresetFileBaseName(cyrillic);
    EXPECT_EQ(static_cast<int>(baseName.getNumBytesAsUTF8()), maxPresetBaseNameBytes);
    EXPECT_EQ(baseName.length(), maxPresetBaseNameBytes / 2);
    EXPECT_TRUE(cyrillic.startsWith(baseName));

    const auto ascii = makePresetFileBaseName(juce::String::repeatedString("x", 300));
    EXPECT_EQ(ascii.length(), 128); // the file-name legaliser's own character cap comes first
}

TEST(PresetFileNames, FilesStayDirectlyInsideTheFolder)
{
    const auto folder = juce::File("/tmp/vellox-names/Presets");
    for (const juce::String baseName : {"~root", "~", "..", ".", "....etcpasswd", "plain"})
    {
        const auto file = getPresetFileInFolder(folder, baseName);
        EXPECT_EQ(file.getParentDirectory(), folder) << baseName;
        EXPECT_EQ(file.getFileName(), baseName + ".velloxpreset") << baseName;
    }
    // Empty names, separators and absolute paths give an empty File, as does an empty folder.
    for (const juce::String baseName : {"", "a/b", "a\\b", "/abs"})
        EXPECT_EQ(getPresetFileInFolder(folder, baseName), juce::File()) << baseName;
    EXPECT_EQ(getPresetFileInFolder(juce::File(), "plain"), juce::File());
}
