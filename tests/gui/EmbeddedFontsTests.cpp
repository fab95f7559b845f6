/*
 * Tests the embedded-font layer end to end. Regular and bold typefaces are built from the embedded
 * font files and handed back unchanged on repeat calls, and fonts made from them keep the
 * requested height. A scan over a list of embedded files sorts readable fonts into regular and
 * bold slots by name and extension, and fills an empty slot from the other one. A null face falls
 * back to the default sans-serif. The helpers build EmbeddedFile records from real embedded bytes,
 * sometimes listed under other names, so the scan can be driven without extra resources.
 */
#include "gui/EmbeddedFonts.h"
#include "gui/EmbeddedResources.h"

#include <gtest/gtest.h>

namespace
{
// Leaves the first field empty and takes data and size straight from findEmbeddedFile; the test
// asserts data is not null before using it.
EmbeddedFile embeddedFont(const char* fileName)
{
    int size = 0;
    const auto* data = findEmbeddedFile(fileName, size);
    return {"", fileName, data, size};
}

// The real embedded bytes listed under other names, to drive the scan through its cases.
EmbeddedFile listedAs(const char* fileName, const EmbeddedFile& source)
{
    return {"", fileName, source.data, source.size};
}

// A null face counts as not bold, so a check on an empty slot reads as regular.
bool isBoldFace(const juce::Typeface::Ptr& face)
{
    return face != nullptr && face->getStyle().containsIgnoreCase("bold");
}
} // namespace

TEST(EmbeddedFonts, RegularAndBoldFacesComeFromTheEmbeddedFiles)
{
    const auto regular = getEmbeddedTypeface(false);
    const auto bold = getEmbeddedTypeface(true);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(regular, bold);
    EXPECT_TRUE(isBoldFace(bold));
    EXPECT_FALSE(isBoldFace(regular));
    // Second calls return the same pointers, so each face is built once and then reused.
    EXPECT_EQ(getEmbeddedTypeface(false), regular);
    EXPECT_EQ(getEmbeddedTypeface(true), bold);

    const auto font = getEmbeddedFont(13.6f, false);
    EXPECT_FLOAT_EQ(font.getHeight(), 13.6f);
    EXPECT_EQ(font.getTypefacePtr(), regular);
    EXPECT_EQ(getEmbeddedFont(10.0f, true).getTypefacePtr(), bold);
    // A positive width shows that glyphs are really measured from the embedded face.
    EXPECT_GT(font.getStringWidthFloat("ATTACK"), 0.0f);
}

TEST(EmbeddedFonts, ScanSortsFilesIntoSlotsAndFillsAnEmptySlot)
{
    const auto regularFile = embeddedFont("metapro_normal.otf");
    const auto boldFile = embeddedFont("metapro_bold.otf");
    ASSERT_NE(regularFile.data, nullptr);
    ASSERT_NE(boldFile.data, nullptr);

    // A PNG signature followed by text: bytes listed under a bold font name that cannot be read as
    // a font.
    const char notAFont[] = "\x89PNG\r\n\x1a\nnot a font at all";
    const EmbeddedFile junk{"", "broken_bold.otf", notAFont, (int)sizeof(notAFont)};

    struct Case
    {
        const char* label;
        std::vector<EmbeddedFile> files;
        bool haveFaces, regularIsBold, boldIsBold;
    };
    // Files are scanned in list order. A lone bold file fills both slots with the bold face. A
    // name whose last extension is not a font is skipped. In the last case the bold file fills the
    // bold slot, the junk clears it, and the regular file fills both slots, so neither slot is
    // bold.
    const Case cases[] = {
        {"both", {boldFile, regularFile}, true, false, true},
        {"only regular", {regularFile}, true, false, false},
        {"single bold, mixed case", {listedAs("Face-BoLd.otf", boldFile)}, true, true, true},
        {"upper-case TTF extension", {listedAs("FACE.TTF", regularFile)}, true, false, false},
        {"font extension not last", {listedAs("face.otf.png", regularFile)}, false, false, false},
        {"none", {}, false, false, false},
        {"unreadable bold clears the slot, regular fills it",
         {boldFile, junk, regularFile},
         true,
         false,
         false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        const auto faces = scanEmbeddedTypefaces(c.files);
        // In every case the two slots end up filled or empty together.
        EXPECT_EQ(faces.regular != nullptr, c.haveFaces);
        EXPECT_EQ(faces.bold != nullptr, c.haveFaces);
        if (c.haveFaces)
        {
            EXPECT_EQ(isBoldFace(faces.regular), c.regularIsBold);
            EXPECT_EQ(isBoldFace(faces.bold), c.boldIsBold);
        }
    }
}

TEST(EmbeddedFonts, WithoutAFaceFontsFallBackToTheDefaultSansSerif)
{
    for (const auto bold : {false, true})
    {
        // A null face drives the fallback path, and the bold flag and height still reach the font.
        const auto font = makeFontForFace(nullptr, 10.0f, bold);
        EXPECT_EQ(font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_FLOAT_EQ(font.getHeight(), 10.0f);
        EXPECT_EQ(font.isBold(), bold);
    }
}
