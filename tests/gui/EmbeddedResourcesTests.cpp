/*
 * Checks the BinaryData table built from the GUI resources and the lookups built on it. The table
 * has thirty entries in a fixed order, each resource name is the file name with its dots replaced
 * by underscores, and BinaryData lookups take only those names, while findEmbeddedFile takes the
 * original file name and compares it case-sensitively. Every image must be an 8-bit RGBA PNG whose
 * decoded size and frame layout match what the components draw. The shared filmstrip cache lives
 * only while a shared_ptr holds it, records missing names as null images, and hands one instance
 * to concurrent first callers.
 */
#include "gui/EmbeddedResources.h"
#include "gui/FilmstripCache.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace
{
// Decoded width and height, and the number of equal frames stacked down the height.
struct ExpectedImage
{
    const char* fileName;
    int width, height, frames;
};

// Every embedded image with the size and frame layout the components draw it with.
const ExpectedImage expectedImages[] = {
    {"vellox_btn_down.png", 130, 148, 1},
    {"vellox_btn_up.png", 130, 148, 1},
    {"vellox_slot_bot.png", 150, 30, 1},
    {"vellox_slot_mid.png", 150, 20, 1},
    {"vellox_slot_top.png", 150, 30, 1},
    {"ombrel_knob_white.png", 160, 24000, 150},
    {"vellox_knob_silver.png", 176, 26400, 150},
    {"kordel_lamp_green.png", 128, 2048, 16},
    {"kordel_lamp_red.png", 128, 2048, 16},
    {"kordel_rocker.png", 228, 548, 2},
    {"kordel_screw_hex.png", 160, 160, 1},
    {"vellox_lamp_orange.png", 128, 2048, 16},
    {"vellox_panel_bg_narrow.png", 912, 1056, 1},
    {"vellox_panel_bg_narrow_reva.png", 912, 1056, 1},
    {"vellox_panel_bg_narrow_revae.png", 912, 1056, 1},
    {"vellox_panel_bg_narrow_revf.png", 912, 1056, 1},
    {"vellox_panel_bg_narrow_revh.png", 912, 1056, 1},
    {"vellox_panel_bg_wide.png", 1488, 1056, 1},
    {"vellox_panel_bg_wide_reva.png", 1488, 1056, 1},
    {"vellox_panel_bg_wide_revae.png", 1488, 1056, 1},
    {"vellox_panel_bg_wide_revf.png", 1488, 1056, 1},
    {"vellox_panel_bg_wide_revh.png", 1488, 1056, 1},
    {"vellox_vu_bezel.png", 550, 550, 1},
    {"vellox_vu_bezel_real.png", 800, 800, 1},
    {"vellox_vu_face_off.png", 470, 300, 1},
    {"vellox_vu_face_on.png", 470, 300, 1},
    {"vellox_vu_face_real_off.png", 675, 431, 1},
    {"vellox_vu_face_real_on.png", 675, 431, 1},
};

// Only dots are replaced, so "vellox_btn_up.png" becomes "vellox_btn_up_png".
juce::String resourceNameOf(const juce::String& fileName)
{
    return fileName.replaceCharacter('.', '_');
}
} // namespace

TEST(EmbeddedResources, TableListsThirtyFilesInOrderWithTheirResourceNames)
{
    // Must match the generated table index for index; the two fonts sit between the slot images
    // and the knob strips.
    const char* const tableOrder[] = {"vellox_btn_down.png",
                                      "vellox_btn_up.png",
                                      "vellox_slot_bot.png",
                                      "vellox_slot_mid.png",
                                      "vellox_slot_top.png",
                                      "metapro_bold.otf",
                                      "metapro_normal.otf",
                                      "ombrel_knob_white.png",
                                      "vellox_knob_silver.png",
                                      "kordel_lamp_green.png",
                                      "kordel_lamp_red.png",
                                      "kordel_rocker.png",
                                      "kordel_screw_hex.png",
                                      "vellox_lamp_orange.png",
                                      "vellox_panel_bg_narrow.png",
                                      "vellox_panel_bg_narrow_reva.png",
                                      "vellox_panel_bg_narrow_revae.png",
                                      "vellox_panel_bg_narrow_revf.png",
                                      "vellox_panel_bg_narrow_revh.png",
                                      "vellox_panel_bg_wide.png",
                                      "vellox_panel_bg_wide_reva.png",
                                      "vellox_panel_bg_wide_revae.png",
                                      "vellox_panel_bg_wide_revf.png",
                                      "vellox_panel_bg_wide_revh.png",
                                      "vellox_vu_bezel.png",
                                      "vellox_vu_bezel_real.png",
                                      "vellox_vu_face_off.png",
                                      "vellox_vu_face_on.png",
                                      "vellox_vu_face_real_off.png",
                                      "vellox_vu_face_real_on.png"};

    // The loop below indexes 30 entries directly, so the count is asserted first to stop reads
    // past the table.
    ASSERT_EQ(BinaryData::namedResourceListSize, 30);
    for (int index = 0; index < 30; ++index)
    {
        SCOPED_TRACE(tableOrder[index]);
        EXPECT_EQ(juce::String(BinaryData::namedResourceList[index]), resourceNameOf(tableOrder[index]));
        EXPECT_STREQ(BinaryData::getNamedResourceOriginalFilename(BinaryData::namedResourceList[index]),
                     tableOrder[index]);
        int size = 0;
        EXPECT_NE(BinaryData::getNamedResource(BinaryData::namedResourceList[index], size), nullptr);
        EXPECT_GT(size, 0);
    }
}

TEST(EmbeddedResources, LookupsTakeResourceNamesOnly)
{
    // Size starts at -1 so the test can see that each lookup writes it.
    int size = -1;
    const auto* data = BinaryData::getNamedResource("vellox_btn_up_png", size);
    ASSERT_NE(data, nullptr);
    ASSERT_GT(size, 8);
    // The first eight bytes are the PNG signature.
    EXPECT_EQ(std::memcmp(data, "\x89PNG\r\n\x1a\n", 8), 0);

    // A dotted file name, an empty name and an unknown name all miss, and each miss resets size to
    // 0.
    for (const auto* unknown : {"vellox_btn_up.png", "", "nothing_here_png"})
    {
        SCOPED_TRACE(unknown);
        size = -1;
        EXPECT_EQ(BinaryData::getNamedResource(unknown, size), nullptr);
        EXPECT_EQ(size, 0);
    }
    EXPECT_EQ(BinaryData::getNamedResource(nullptr, size), nullptr);

    EXPECT_STREQ(BinaryData::getNamedResourceOriginalFilename("metapro_bold_otf"), "metapro_bold.otf");
    // This lookup also takes the resource name: passing the file name returns null.
    EXPECT_EQ(BinaryData::getNamedResourceOriginalFilename("metapro_bold.otf"), nullptr);
}

TEST(EmbeddedResources, EveryImageIsAnRgbaPngOfItsSizeAndFrameLayout)
{
    // Holding the shared cache keeps every decoded image alive for the length of the loop.
    const auto cache = getSharedFilmstripCache();
    for (const auto& expected : expectedImages)
    {
        SCOPED_TRACE(expected.fileName);
        int size = 0;
        const auto* bytes = reinterpret_cast<const juce::uint8*>(findEmbeddedFile(expected.fileName, size));
        ASSERT_NE(bytes, nullptr);
        // Byte 28 must be present: 33 bytes cover the 8-byte signature plus the 25-byte IHDR chunk
        // (length, type, 13 data bytes, CRC).
        ASSERT_GT(size, 33);
        // IHDR: bit depth 8, colour type 6 (RGBA), not interlaced.
        EXPECT_EQ(bytes[24], 8);
        EXPECT_EQ(bytes[25], 6);
        EXPECT_EQ(bytes[28], 0);

        const auto image = getCachedImage(expected.fileName);
        ASSERT_TRUE(image.isValid());
        EXPECT_EQ(image.getFormat(), juce::Image::ARGB);
        EXPECT_EQ(image.getWidth(), expected.width);
        EXPECT_EQ(image.getHeight(), expected.height);
        // The height splits evenly into frames: the white knob's 24000 rows over 150 frames give
        // 160, its width.
        EXPECT_EQ(image.getHeight() % expected.frames, 0);
        // Only strips with more than two frames have square frames; the two-frame rocker is 228
        // wide with 274-row frames.
        if (expected.frames > 2)
        {
            EXPECT_EQ(image.getHeight() / expected.frames, image.getWidth()) << "frames are square";
        }
    }
}

TEST(EmbeddedResources, FontsAreOpenTypeFiles)
{
    for (const auto* fileName : {"metapro_bold.otf", "metapro_normal.otf"})
    {
        SCOPED_TRACE(fileName);
        int size = 0;
        const auto* data = findEmbeddedFile(fileName, size);
        ASSERT_NE(data, nullptr);
        ASSERT_GT(size, 4);
        EXPECT_EQ(std::memcmp(data, "OTTO", 4), 0);
    }
    int size = -1;
    // The upper-case name misses, and size is still reset to 0.
    EXPECT_EQ(findEmbeddedFile("VELLOX_BTN_UP.PNG", size), nullptr) << "file names compare case-sensitively";
    EXPECT_EQ(size, 0);
}

TEST(FilmstripCache, SharesDecodedImagesWhileHeldAndDecodesAgainAfterRelease)
{
    // Declared outside the block so the decoded image outlives the cache holder.
    juce::Image first;
    {
        const auto holder = getSharedFilmstripCache();
        first = getCachedImage("vellox_knob_silver.png");
        const auto second = getCachedImage("vellox_knob_silver.png");
        ASSERT_TRUE(first.isValid());
        // The same pixel data shows the second call returned the cached image without decoding
        // again.
        EXPECT_EQ(first.getPixelData(), second.getPixelData());
        // Two calls for one name leave a single entry.
        EXPECT_EQ(holder->images.size(), 1u);
    }

    // Nobody holds the cache now: it was destroyed, and the next one starts empty.
    const auto fresh = getSharedFilmstripCache();
    EXPECT_TRUE(fresh->images.empty());
    const auto again = getCachedImage("vellox_knob_silver.png");
    ASSERT_TRUE(again.isValid());
    EXPECT_NE(again.getPixelData(), first.getPixelData()) << "decoded again, while the old image lives on";
}

TEST(FilmstripCache, MissingNamesAreCachedAsNull)
{
    // Holding the cache lets the test inspect its entries after each miss.
    const auto holder = getSharedFilmstripCache();
    // A resource-style name is not a file name, so it misses like the others.
    for (const auto* name : {"no_such_image.png", "vellox_btn_up_png", ""})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(getCachedImage(name).isValid());
        // A miss still stores an entry, and that entry holds an invalid image.
        const auto entry = holder->images.find(name);
        ASSERT_NE(entry, holder->images.end());
        EXPECT_FALSE(entry->second.isValid());
    }
}

TEST(FilmstripCache, ConcurrentFirstCallsShareOneCache)
{
    constexpr int threadCount = 8;
    // Each thread counts itself in and spins until all have arrived, so the first calls overlap as
    // closely as possible.
    std::atomic<int> arrived{0};
    std::shared_ptr<FilmstripCacheImpl> results[threadCount];
    std::vector<std::thread> threads;

    for (int index = 0; index < threadCount; ++index)
        threads.emplace_back(
            [&, index]
            {
                ++arrived;
                while (arrived.load() < threadCount)
                    std::this_thread::yield();
                // Each thread writes only its own slot, and join completes before any result is
                // read.
                results[index] = getSharedFilmstripCache();
            });
    for (auto& thread : threads)
        thread.join();

    for (const auto& result : results)
    {
        ASSERT_NE(result, nullptr);
        // Every thread received the same non-null cache.
        EXPECT_EQ(result, results[0]);
    }
}
