// The front panel assembled from the embedded images alone, at their editor positions, to judge
// the artwork as a whole (colours per revision, sizes, contrast of the texts painted over it).
#include "GalleryRegistry.h"

#include "gui/EmbeddedFonts.h"
#include "gui/Filmstrip.h"
#include "gui/FilmstripCache.h"
#include "gui/Palette.h"

#include <cmath>

namespace
{
// The whole mock is drawn through a 2x transform, so every coordinate below is in panel units. The
// narrow image is 912 by 1168 px and the wide one 1488 by 1168 px.
constexpr float mockScale = 2.0f;

// Invalid images are skipped, so the mock still renders when an image is absent. Drawn images are
// stretched to fill the area regardless of their aspect.
void drawImageOver(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    if (image.isValid())
        g.drawImage(image, area, juce::RectanglePlacement::stretchToFit);
}

void drawVu(juce::Graphics& g, juce::Rectangle<float> bounds, float grDb, bool lit)
{
    // The window sits on a 110-unit grid inside the one-pixel inset: x from 8 to 102 and y from 21
    // to 81. It is filled black first, under the face image.
    const auto inner = bounds.reduced(1.0f);
    const juce::Rectangle<float> window(
        inner.getX() + inner.getWidth() * 8.0f / 110.0f, inner.getY() + inner.getHeight() * 21.0f / 110.0f,
        inner.getWidth() * 94.0f / 110.0f, inner.getHeight() * 60.0f / 110.0f);
    g.setColour(juce::Colours::black);
    g.fillRect(window);
    drawImageOver(g, getCachedImage(lit ? "vellox_vu_face_real_on.png" : "vellox_vu_face_real_off.png"),
                  window);

    // Needle on the VU law: no reduction rests on 0 dB and the needle falls left as it grows.
    const auto halfSweep = juce::degreesToRadians(48.0f);
    // GR is clamped to 0..20 dB and negated. The angle follows linear amplitude 10^(db/20) less
    // 0.1, divided by 1.312538, across the ±48° sweep. At 0 dB this gives -48 + 96 * 0.9 /
    // 1.312538 ≈ 17.8°; at 20 dB, amplitude 0.1 gives -48°, full left.
    const auto db = -juce::jlimit(0.0f, 20.0f, grDb);
    const auto angle = -halfSweep + 2.0f * halfSweep * (std::pow(10.0f, db / 20.0f) - 0.1f) / 1.312538f;
    // The pivot lies 1.22 window heights below the window top, under the window itself. The clip
    // below keeps the needle from drawing outside the window.
    const juce::Point<float> pivot(window.getCentreX(), window.getY() + 1.22f * window.getHeight());
    const auto length = (pivot.y - window.getY() - 0.21f * window.getHeight()) * 0.77f;
    const auto tip = pivot + juce::Point<float>(std::sin(angle), -std::cos(angle)) * length;
    {
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(window.toNearestInt());
        g.setColour(juce::Colour(0xff1c1c18));
        g.drawLine({pivot, tip}, 1.6f);
    }
    drawImageOver(g, getCachedImage("vellox_vu_bezel_real.png"), inner);

    // Four screws sit 13 units in from each corner, 15 units square.
    const auto screw = getCachedImage("kordel_screw_hex.png");
    for (const auto& centre : {bounds.getTopLeft() + juce::Point<float>(13, 13),
                               bounds.getTopRight() + juce::Point<float>(-13, 13),
                               bounds.getBottomLeft() + juce::Point<float>(13, -13),
                               bounds.getBottomRight() + juce::Point<float>(-13, -13)})
        drawImageOver(g, screw, juce::Rectangle<float>(15, 15).withCentre(centre));
}

void drawBank(juce::Graphics& g, juce::Rectangle<float> bounds, bool labelsOnRight, int selected,
              const juce::StringArray& labels, juce::Colour textColour)
{
    // A 24-unit label column sits on one side and the buttons fill the rest. For the 52-wide banks
    // used here, the buttons are 26 wide and the slot 30.
    const auto innerW = bounds.getWidth() - 2, rowArea = bounds.getHeight() - 2;
    const auto labelW = 24.0f, buttonW = innerW - labelW;
    const auto buttonX = bounds.getX() + (labelsOnRight ? 2.0f : labelW);
    const auto labelX = labelsOnRight ? bounds.getRight() - labelW : bounds.getX();
    const juce::Rectangle<float> slot(buttonX - 2, bounds.getY() - 2, buttonW + 4, rowArea + 4);
    const auto top = getCachedImage("vellox_slot_top.png"), mid = getCachedImage("vellox_slot_mid.png"),
               bottom = getCachedImage("vellox_slot_bot.png");
    // The slot is drawn in three pieces, with the image's 150-unit width scaled to the slot. The
    // caps take 30 units each and the middle stretches: at width 30, unit is 0.2, so each cap is 6
    // units high.
    const auto unit = slot.getWidth() / 150.0f;
    drawImageOver(g, top, slot.withHeight(30 * unit));
    drawImageOver(g, mid, slot.withTrimmedTop(30 * unit).withTrimmedBottom(30 * unit));
    drawImageOver(g, bottom, slot.withTop(slot.getBottom() - 30 * unit));

    // Rows share the height evenly: 163 / 5 = 32.6 units for the banks here. The selected row gets
    // the pressed image, full-alpha text and the bold font.
    const auto rowH = rowArea / (float)labels.size();
    for (int row = 0; row < labels.size(); ++row)
    {
        const auto y = bounds.getY() + (float)row * rowH;
        drawImageOver(g, getCachedImage(row == selected ? "vellox_btn_down.png" : "vellox_btn_up.png"),
                      {buttonX, y, buttonW, rowH});
        g.setColour(textColour.withAlpha(row == selected ? 1.0f : 0.72f));
        g.setFont(getEmbeddedFont(8.5f, row == selected));
        const auto box = juce::Rectangle<float>(labelX + (labelsOnRight ? 8.0f : 1.0f), y, 15.0f, rowH);
        g.drawText(labels[row], box,
                   labelsOnRight ? juce::Justification::centredLeft : juce::Justification::centredRight);
    }
}

void drawKnob(juce::Graphics& g, Filmstrip& strip, juce::Rectangle<float> bounds, float value, float scale,
              const juce::String& label, juce::Colour textColour, float labelHeight)
{
    // The radius leaves 17 units of margin. In an 88 by 100 box r is 27, so the filmstrip frame is
    // 59.4 units square.
    const auto r = juce::jmin(bounds.getWidth(), bounds.getHeight()) / 2.0f - 17.0f;
    const auto centre = bounds.getCentre();
    strip.draw(g, juce::Rectangle<float>(2.2f * r, 2.2f * r).withCentre(centre), value, scale);
    g.setColour(textColour);
    // Nine dots, for i from 1 to 9, run from -108° to +108° in 27° steps, 6 units outside the knob
    // radius.
    for (int i = 1; i < 10; ++i)
    {
        const auto a = juce::degreesToRadians(-135.0f + 27.0f * (float)i);
        const auto p = centre + juce::Point<float>(std::sin(a), -std::cos(a)) * (r + 6);
        g.fillEllipse(juce::Rectangle<float>(2.2f, 2.2f).withCentre(p));
    }
    // The label font is labelHeight - 6 clamped to 8..10, so both heights used here, 14 and 12,
    // give 8.
    g.setFont(getEmbeddedFont(juce::jlimit(8.0f, 10.0f, labelHeight - 6.0f), false));
    g.drawText(label, juce::Rectangle<float>(bounds.getX(), centre.y + r + 5, bounds.getWidth(), labelHeight),
               juce::Justification::centred);
}

juce::Image renderMock(bool wide, int revision, bool lit)
{
    // Indexed by revision. Revision 2 has no suffix, so its panel name ends at the width.
    static const char* suffixes[] = {"_reva", "_revae", "", "_revf", "_revh"};
    const auto width = wide ? 744 : 456;
    juce::Image image(juce::Image::ARGB, juce::roundToInt((float)width * mockScale),
                      juce::roundToInt(584 * mockScale), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(mockScale));
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);

    g.fillAll(Palette::background);
    g.setColour(Palette::header);
    g.fillRect(0, 0, width, 56);
    g.setColour(Palette::headerLine);
    g.fillRect(0, 55, width, 1);
    g.setColour(Palette::text);
    g.setFont(getEmbeddedFont(15.0f, true));
    g.drawText("TAVIK AUDIO", 16, 0, 160, 56, juce::Justification::centredLeft);

    const auto panelName =
        juce::String("vellox_panel_bg_") + (wide ? "wide" : "narrow") + suffixes[revision] + ".png";
    drawImageOver(g, getCachedImage(panelName), {0.0f, 56.0f, (float)width, 528.0f});

    // Revisions 0 and 4 get black knob text; only revision 4 gets black bank text.
    const auto knobText = (revision == 0 || revision == 4) ? juce::Colours::black : Palette::text;
    const auto bankText = revision == 4 ? juce::Colours::black : Palette::text;
    // The right-hand column starts at 588 when wide and 300 when narrow, past the last channel
    // strip.
    const auto column = (float)(wide ? 588 : 300);

    Filmstrip silver, white, orange, red, green;
    loadFilmstrip(silver, "vellox_knob_silver.png", 150);
    loadFilmstrip(white, "ombrel_knob_white.png", 150);
    loadFilmstrip(orange, "vellox_lamp_orange.png", 16);
    loadFilmstrip(red, "kordel_lamp_red.png", 16);
    loadFilmstrip(green, "kordel_lamp_green.png", 16);

    // The narrow panel has one strip and the wide one two, the second offset to 300. Their needles
    // show 4 and 9 dB.
    for (int strip = 0; strip < (wide ? 2 : 1); ++strip)
    {
        const auto x0 = strip == 0 ? 12.0f : 300.0f;
        drawVu(g, {x0 + 64, 102, 160, 160}, strip == 0 ? 4.0f : 9.0f, lit);
        drawBank(g, {x0 + 8, 100, 52, 165}, false, 1, {"4", "8", "12", "20", "All"}, bankText);
        // The right-hand bank's selected row is the revision itself, so the highlighted letter
        // matches the panel colours drawn.
        drawBank(g, {x0 + 228, 100, 52, 165}, true, revision, {"A", "AE", "LN", "F", "H"}, bankText);

        const struct
        {
            float x, y, value;
            const char* label;
        } knobs[] = {{56, 279, 0.5f, "INPUT"},   {144, 279, 0.62f, "OUTPUT"}, {12, 364, 0.3f, "ATTACK"},
                     {100, 364, 1.0f, "MIX"},    {188, 364, 0.7f, "RELEASE"}, {12, 449, 0.0f, "SC HPF"},
                     {100, 449, 0.25f, "DRIVE"}, {188, 449, 0.9f, "GR LIMIT"}};
        // The silver strip is drawn in an 88 by 100 box for each of the eight knobs, with labels
        // 14 high.
        for (const auto& knob : knobs)
            drawKnob(g, silver, {x0 + knob.x, knob.y, 88, 100}, knob.value, 1.0f, knob.label, knobText, 14);
        g.setColour(knobText.withAlpha(0.5f));
        g.drawRoundedRectangle({x0 + 9, 287, 270, 262}, 11.0f, 1.4f);
        // Lamps show frame value 1 when lit and 0 when off, drawn at scale 0.72.
        orange.draw(g, {x0 + 204, 534, 9, 9}, lit ? 1.0f : 0.0f, 0.72f);
    }

    g.setColour(Palette::text);
    g.setFont(getEmbeddedFont(17.0f, true));
    g.drawText("Vellox", juce::Rectangle<float>(column, 90, 144, 20), juce::Justification::centred);
    g.setColour(Palette::accent);
    g.fillRect(column + 50, 114.0f, 44.0f, 2.0f);
    drawKnob(g, white, {column + 8, 376, 62, 84}, 0.5f, 1.15f, "IN", Palette::text, 12);
    drawKnob(g, white, {column + 74, 376, 62, 84}, 0.5f, 1.15f, "OUT", Palette::text, 12);
    red.draw(g, {column + 42, 498, 16, 16}, lit ? 1.0f : 0.0f, 0.72f);
    for (int i = 1; i < 3; ++i)
        green.draw(g, {column + 42, 498.0f + 19.0f * (float)i, 16, 16}, lit ? 1.0f : 0.0f, 0.72f);
    // The rocker image holds two states stacked vertically: lit takes the lower half, unlit the
    // upper.
    const auto rocker = getCachedImage("kordel_rocker.png");
    if (rocker.isValid())
    {
        const auto half = rocker.getHeight() / 2;
        g.drawImageWithin(rocker.getClippedImage({0, lit ? half : 0, rocker.getWidth(), half}),
                          juce::roundToInt(column + 59), 510, 26, 30, juce::RectanglePlacement::centred);
    }
    g.setColour(Palette::text);
    g.setFont(getEmbeddedFont(8.5f, true));
    // The rail labels sit beside the three lamps at the same 19-unit pitch, one unit lower.
    const char* rails[] = {"+48V", "+16V", "-16V"};
    for (int i = 0; i < 3; ++i)
        g.drawText(rails[i], juce::Rectangle<float>(column + 8, 499.0f + 19.0f * (float)i, 29, 14),
                   juce::Justification::centredRight);
    return image;
}

// Five mocks cover every revision index once, with one wide mock unlit.
GalleryPageRegistration mockNarrowA{"panel_mock_narrow_reva", []
                                    {
                                        return renderMock(false, 0, true);
                                    }};
GalleryPageRegistration mockNarrowH{"panel_mock_narrow_revh", []
                                    {
                                        return renderMock(false, 4, true);
                                    }};
GalleryPageRegistration mockWideLn{"panel_mock_wide_ln", []
                                   {
                                       return renderMock(true, 2, true);
                                   }};
GalleryPageRegistration mockWideAeOff{"panel_mock_wide_revae_off", []
                                      {
                                          return renderMock(true, 1, false);
                                      }};
GalleryPageRegistration mockNarrowF{"panel_mock_narrow_revf", []
                                    {
                                        return renderMock(false, 3, true);
                                    }};
} // namespace
