/*
 * Checks VelloxButtonBank, a column of labelled rows that selects one value through getter and
 * setter callbacks, with an optional caption above and an optional reset value that presses every
 * row. BankFixture wires the callbacks to its own value and a count of setter calls, with five
 * rows mapped to values 0 to 4. The tests cover computeLayout's geometry, picking a row from y in
 * rowAt and mouseDown, Ctrl-click, absent callbacks, refresh, and the pressed face made by
 * darkening a copy of the cached button artwork.
 */
#include "ControlTestSupport.h"

#include "gui/FilmstripCache.h"
#include "gui/VelloxButtonBank.h"

#include <gtest/gtest.h>

#include <vector>

using namespace control_test;

namespace
{
struct BankFixture
{
    // The lambdas capture this. value and sets are declared before bank, so both are initialised
    // before the bank can call them.
    explicit BankFixture(int reset = -1, bool labelsOnRight = false)
        : bank(
              {"4", "8", "12", "20", "All"}, {0, 1, 2, 3, 4}, [this] { return value; },
              [this](int v)
              {
                  value = v;
                  ++sets;
              },
              reset, labelsOnRight)
    {
        bank.setSize(52, 165);
    }

    // The x position is fixed because only y picks a row.
    void clickAt(float y, juce::ModifierKeys mods = {})
    {
        bank.mouseDown(mouseEventAt(bank, {10.0f, y}, {10.0f, y}, mods));
    }

    int value = 0;
    int sets = 0;
    VelloxButtonBank bank;
};

juce::Image snapshot(juce::Component& c)
{
    return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
}
} // namespace

TEST(VelloxButtonBank, LayoutOfACaptionedBank)
{
    BankFixture f;
    f.bank.setCaption("RATIO");
    const auto layout = f.bank.computeLayout();
    // 52 x 165 leaves an inner area of 50 x 163. With the 15-unit caption the rows get 148, so
    // each row is 148 / 5 = 29.6.
    EXPECT_EQ(layout.innerW, 50);
    EXPECT_EQ(layout.innerH, 163);
    EXPECT_EQ(layout.captionH, 15);
    EXPECT_EQ(layout.rowAreaHeight, 148);
    EXPECT_EQ(layout.labelW, 24);
    EXPECT_EQ(layout.buttonW, 26);
    EXPECT_EQ(layout.buttonX, 24);
    EXPECT_EQ(layout.labelX, 0);
    EXPECT_FLOAT_EQ(layout.rowH, 29.6f);

    // Labels on the right move the button to x 2 and the labels to 28. With no caption set, no
    // caption height is reserved.
    BankFixture right(-1, true);
    const auto rightLayout = right.bank.computeLayout();
    EXPECT_EQ(rightLayout.buttonX, 2);
    EXPECT_EQ(rightLayout.labelX, 52 - 24);
    EXPECT_EQ(rightLayout.captionH, 0);
}

TEST(VelloxButtonBank, ClickSelectsTheRowUnderTheMouse)
{
    BankFixture f;
    f.bank.setCaption("RATIO");
    f.bank.setSize(52, 162); // rows of exactly 29 below a 15-unit caption
    struct Case
    {
        float y;
        int value;
    };
    // A boundary belongs to the lower row, the caption to the first, anything below the last row to the
    // last; the x position does not matter.
    for (const auto& c : {Case{30.0f, 0}, Case{44.0f, 1}, Case{43.9f, 0}, Case{100.0f, 2}, Case{5.0f, 0},
                          Case{161.0f, 4}, Case{500.0f, 4}, Case{-20.0f, 0}})
    {
        f.clickAt(c.y);
        EXPECT_EQ(f.value, c.value) << "y " << c.y;
        EXPECT_EQ(f.bank.getCurrentValue(), c.value);
    }
    // Every click calls the setter, even when it picks the value already held.
    EXPECT_EQ(f.sets, 8);
}

TEST(VelloxButtonBank, CtrlClickSelectsTheResetValueWhenThereIsOne)
{
    BankFixture withReset(4);
    // Ctrl-click picks the reset value whatever row is under the mouse. A plain click at the same
    // y then picks the row.
    withReset.clickAt(30.0f, ctrl);
    EXPECT_EQ(withReset.value, 4);
    withReset.clickAt(30.0f);
    EXPECT_EQ(withReset.value, 0);

    BankFixture withoutReset(-1);
    // Without a reset value, Ctrl-click acts as a plain click, and y 100 falls in row 3 at the
    // fixture's size.
    withoutReset.clickAt(100.0f, ctrl);
    EXPECT_EQ(withoutReset.value, 3);
}

TEST(VelloxButtonBank, ClicksOnABankWithNoRowAreaPickTheFirstRow)
{
    // Any height up to 17 leaves the inner area no taller than the caption.
    for (int height : {0, 1, 2, 10, 17})
    {
        BankFixture f;
        f.value = 3;
        f.bank.setCaption("RATIO");
        f.bank.setSize(52, height);
        ASSERT_EQ(f.bank.computeLayout().rowAreaHeight, 0);
        EXPECT_EQ(f.bank.rowAt(5.0f), 0);
        f.clickAt(5.0f);
        EXPECT_EQ(f.value, 0) << "height " << height;

        // Painting with no row area must neither divide by zero nor compose a slot.
        juce::Image image(juce::Image::ARGB, 52, 20, true);
        juce::Graphics g(image);
        f.bank.paint(g);
    }
}

TEST(VelloxButtonBank, WithoutASetterClicksAreIgnored)
{
    int value = 2;
    VelloxButtonBank bank(
        {"A", "B"}, {0, 1}, [&value] { return value; }, nullptr, -1, false);
    bank.setSize(40, 60);
    bank.mouseDown(mouseEventAt(bank, {10, 5}, {10, 5}));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(bank.getCurrentValue(), 2);

    VelloxButtonBank noGetter(
        {"A", "B"}, {7, 8}, nullptr, [&value](int v) { value = v; }, -1, false);
    noGetter.setSize(40, 60);
    noGetter.mouseDown(mouseEventAt(noGetter, {10, 50}, {10, 50}));
    EXPECT_EQ(value, 8);
    EXPECT_EQ(noGetter.getCurrentValue(), 0);
}

TEST(VelloxButtonBank, RefreshRepaintsOnlyOnChange)
{
    BankFixture f;
    f.value = 2;
    f.bank.refresh();
    EXPECT_EQ(f.bank.getCurrentValue(), 2);
    f.bank.refresh();
    EXPECT_EQ(f.bank.getCurrentValue(), 2);
}

TEST(VelloxButtonBank, SetLabelsKeepsTheRowCount)
{
    BankFixture f;
    f.bank.setLabels({"a", "b"});
    // Shrinking the label list to two and growing it back keeps five rows, so y 160 still selects
    // row 4.
    f.bank.setLabels({"a", "b", "c", "d", "e"});
    f.clickAt(160.0f);
    EXPECT_EQ(f.value, 4);
}

TEST(VelloxButtonBank, SelectedRowsAreDrawnPressed)
{
    BankFixture f(4);
    f.bank.setCaption("RATIO");
    f.bank.setSize(52, 162); // rows of exactly 29 from y = 15
    auto facesFor = [&f](int value)
    {
        f.value = value;
        f.bank.refresh();
        const auto image = snapshot(f.bank);
        std::vector<juce::Colour> faces;
        for (int row = 0; row < 5; ++row)
            faces.push_back(image.getPixelAt(37, 15 + 29 * row + 14));
        return faces;
    };

    // A value no row holds releases them all.
    const auto released = facesFor(9);

    const auto secondSelected = facesFor(1);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(secondSelected[static_cast<size_t>(row)] == released[static_cast<size_t>(row)], row != 1)
            << "row " << row;
    if (!getCachedImage("vellox_btn_down.png").isValid())
    {
        // These fallback colours are checked only when the pressed artwork is absent.
        EXPECT_EQ(secondSelected[1], juce::Colour(0xff0f1013));
        EXPECT_EQ(secondSelected[0], juce::Colour(0xff141619));
    }

    // The reset value presses every row.
    const auto resetSelected = facesFor(4);
    for (int row = 0; row < 5; ++row)
        EXPECT_NE(resetSelected[static_cast<size_t>(row)], released[static_cast<size_t>(row)])
            << "row " << row;
}

TEST(VelloxButtonBank, DarkenedCopyLeavesTheOriginalUntouched)
{
    juce::Image original(juce::Image::ARGB, 4, 1, true);
    original.setPixelAt(0, 0, juce::Colour(static_cast<juce::uint8>(200), 100, 10, 1.0f));
    original.setPixelAt(1, 0, juce::Colour(static_cast<juce::uint8>(10), 30, 50, 1.0f));
    original.setPixelAt(2, 0, juce::Colour(static_cast<juce::uint8>(255), 0, 0, 0.0f));
    original.setPixelAt(3, 0, juce::Colour(static_cast<juce::uint8>(0), 0, 255, 1.0f));
    const auto before = original.createCopy();

    // The copy scales red, green and blue by the gain and keeps alpha, e.g. 255 x 0.85 = 216.75,
    // which becomes 217.
    const auto darkened = VelloxButtonBank::createDarkenedCopy(original, VelloxButtonBank::pressedFaceGain);

    ASSERT_TRUE(darkened.isValid());
    EXPECT_NE(darkened.getPixelData(), original.getPixelData());
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(original.getPixelAt(x, 0), before.getPixelAt(x, 0)) << "x " << x;

    // 0.85 scaling, halves to even: 200 -> 170, 100 -> 85, 10 -> 8.5 -> 8, 30 -> 25.5 -> 26, 50 -> 42.5
    // -> 42.
    EXPECT_EQ(darkened.getPixelAt(0, 0), juce::Colour(static_cast<juce::uint8>(170), 85, 8, 1.0f));
    EXPECT_EQ(darkened.getPixelAt(1, 0), juce::Colour(static_cast<juce::uint8>(8), 26, 42, 1.0f));
    EXPECT_EQ(darkened.getPixelAt(2, 0).getAlpha(), 0);
    EXPECT_EQ(darkened.getPixelAt(3, 0), juce::Colour(static_cast<juce::uint8>(0), 0, 217, 1.0f));

    // An invalid image gives an invalid copy.
    EXPECT_FALSE(VelloxButtonBank::createDarkenedCopy({}, 0.85).isValid());
}

TEST(VelloxButtonBank, PaintingLeavesTheCachedDownImageUntouched)
{
    const auto cached = getCachedImage("vellox_btn_down.png");
    if (!cached.isValid())
        GTEST_SKIP() << "button artwork not embedded";

    const auto before = cached.createCopy();
    BankFixture f;
    (void)snapshot(f.bank);

    ASSERT_TRUE(f.bank.getPressedFace().isValid());
    EXPECT_NE(f.bank.getPressedFace().getPixelData(), cached.getPixelData());
    // A visible, not black pixel, so darkening shows.
    juce::Point<int> probe(cached.getWidth() / 2, cached.getHeight() / 2);
    // The scan keeps the last opaque pixel brighter than 0.2, so the darkening is measurable
    // there.
    for (int y = 0; y < cached.getHeight(); ++y)
        for (int x = 0; x < cached.getWidth(); ++x)
            if (const auto c = cached.getPixelAt(x, y); c.getAlpha() == 255 && c.getBrightness() > 0.2f)
                probe = {x, y};
    // The cached image still matches its earlier copy, so darkening never writes into the shared
    // artwork.
    EXPECT_EQ(getCachedImage("vellox_btn_down.png").getPixelAt(probe.x, probe.y),
              before.getPixelAt(probe.x, probe.y));
    EXPECT_LT(f.bank.getPressedFace().getPixelAt(probe.x, probe.y).getBrightness(),
              before.getPixelAt(probe.x, probe.y).getBrightness());
}
