/*
 * Paints the editor in two passes. paint draws the header, the panel image for the shown revision,
 * the title, the badge, the rail texts, the knob-area outlines and the channel labels, all in
 * unscaled panel units under a scale transform. When the panel image is invalid, flat fallback
 * rectangles stand in for it. paintOverChildren then draws over the child components: screws at
 * the corners of each visible VU meter and, while unpowered, a dark shade over the strip area.
 * paint skips all of this when the clip lies wholly inside a meter's window layer, so needle
 * repaints stay cheap.
 */
#include "editor/RailTextFont.h"
#include "editor/VelloxEditor.h"
#include "gui/EmbeddedFonts.h"
#include "gui/GlimmoVUWindowLayer.h"
#include "gui/Palette.h"

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

void drawBadge(juce::Graphics& g, juce::Point<float> centre)
{
    constexpr float radius = 21.0f;
    g.setColour(Palette::text.withAlpha(static_cast<juce::uint8>(0xd9)));

    constexpr int numTicks = 56;
    constexpr float tickLengths[3] = {0.82f, 0.6f, 0.72f};
    const float innerRadius = 0.3f * radius;
    const float tickThickness = juce::jmax(0.013f * radius, 0.6f);
    for (int i = 0; i < numTicks; ++i)
    {
        const float a = static_cast<float>(i) * twoPi / static_cast<float>(numTicks);
        const juce::Point<float> direction(std::cos(a), std::sin(a));
        g.drawLine(juce::Line<float>(centre + direction * innerRadius,
                                     centre + direction * (radius * tickLengths[i % 3])),
                   tickThickness);
    }

    const juce::String text("TAVIK AUDIO | DEVELOPMENT LAB | ");
    // The font size is 0.165 of the radius but never below 6; at radius 21 that is 3.465, so 6 is
    // used.
    g.setFont(getEmbeddedFont(juce::jmax(0.165f * radius, 6.0f), true));
    const int n = text.length();
    // Characters are spaced evenly by count, the first at the top (angle minus half pi). Each is
    // rotated by its angle plus half pi about its own point on the 0.9-radius ring, so the top
    // character stands upright and the rest follow the ring.
    for (int k = 0; k < n; ++k)
    {
        const float b =
            static_cast<float>(k) * twoPi / static_cast<float>(n) - juce::MathConstants<float>::halfPi;
        const auto p = centre + juce::Point<float>(std::cos(b), std::sin(b)) * (0.9f * radius);
        // Restoring the saved state after each character keeps the rotations from accumulating.
        juce::Graphics::ScopedSaveState state(g);
        g.addTransform(juce::AffineTransform::rotation(b + juce::MathConstants<float>::halfPi, p.x, p.y));
        g.drawText(juce::String::charToString(text[k]),
                   juce::Rectangle<float>(p.x - 10.0f, p.y - 6.0f, 20.0f, 12.0f),
                   juce::Justification::centred, true);
    }
}

// Stands in for the panel image: a base across the full width below the header, and a
// header-coloured control strip 288 wide (576 with channel B). A second block fills the rest of
// the width, keeping a 12-unit margin on the right, and its width is clamped to zero.
void drawFallbackPanel(juce::Graphics& g, int w, bool wide)
{
    const int stripWidth = wide ? 576 : 288;
    g.setColour(Palette::panelFallback);
    g.fillRect(0, 56, w, 528);
    g.setColour(Palette::header);
    g.fillRect(12, 68, stripWidth, 504);
    g.setColour(juce::Colour(0xff6f7a44));
    g.fillRect(wide ? 588 : 300, 68, juce::jmax(0, juce::jmax(0, w - 24) - stripWidth), 504);
}
} // namespace

// Tells whether the whole clip rectangle, in editor coordinates, falls within the window layer of
// either strip's meter. Meters that are absent, not showing or without a layer are passed over.
// getLocalArea maps the layer's bounds into this editor, so the test holds wherever the meter
// sits.
bool VelloxEditor::clipLiesInsideMeterWindow(juce::Graphics& g) const
{
    const auto clip = g.getClipBounds().toFloat();
    for (const auto* strip : {&stripA, &stripB})
    {
        const auto* meter = strip->vu.get();
        if (meter == nullptr || !meter->isShowing() || meter->windowLayer == nullptr)
            continue;
        const auto* layer = meter->windowLayer.get();
        const auto area = getLocalArea(layer, layer->getLocalBounds().toFloat());
        if (area.contains(clip))
            return true;
    }
    return false;
}

void VelloxEditor::paint(juce::Graphics& g)
{
    // A needle move repaints only its meter's window; the panel beneath it need not be redrawn.
    if (clipLiesInsideMeterWindow(g))
        return;

    g.fillAll(Palette::background);
    // The background fill comes before the scale so it covers the whole scaled editor; everything
    // after this is drawn in unscaled panel units.
    g.addTransform(juce::AffineTransform::scale(getScaleFactor()));

    const int w = editorWidth;
    const bool wide = showChannelB;
    g.setColour(Palette::header);
    g.fillRect(0, 0, w, headerHeight);
    g.setColour(Palette::headerLine);
    g.fillRect(0, 55, w, 1);

    g.setColour(Palette::text);
    g.setFont(getEmbeddedFont(15.0f, true));
    g.drawText("TAVIK AUDIO", juce::Rectangle<int>(16, 0, 160, 56), juce::Justification::centredLeft, true);

    // The revision picks the panel image and is clamped to 0..4, so an out-of-range index still
    // selects one.
    const int r = juce::jlimit(0, 4, shownRevision);
    const auto& panel = getPanelImage(r, wide);
    if (panel.isValid())
    {
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        g.drawImage(panel, juce::Rectangle<float>(0.0f, 56.0f, static_cast<float>(w), 528.0f),
                    juce::RectanglePlacement::stretchToFit);
    }
    else
    {
        drawFallbackPanel(g, w, wide);
    }

    // The title column starts where the fallback panel's right-hand block starts, 300 or 588.
    const int columnX = wide ? 588 : 300;
    g.setColour(Palette::text);
    g.setFont(getEmbeddedFont(17.0f, true));
    g.drawText("Vellox", juce::Rectangle<int>(columnX, 90, 144, 20), juce::Justification::centred, true);

    g.setColour(Palette::accent);
    g.fillRect(wide ? 638 : 350, 114, 44, 2);

    drawBadge(g, juce::Point<float>(wide ? 697.0f : 409.0f, 525.0f));
    drawRailTexts(g);

    // Revisions 0 and 4 get a dark translucent outline, the others a light one;
    // drawKnobAreaOutline draws with the colour set here.
    g.setColour(r == 0 || r == 4 ? juce::Colour(0x80000000) : juce::Colour(0x80ffffff));
    drawKnobAreaOutline(g, 0);
    if (showChannelB)
        drawKnobAreaOutline(g, 1);

    if (showChannelB)
    {
        // Stereo mode 2 labels the two strips M and S; every other mode labels them L and R.
        const bool midSide = lastStereoMode == 2;
        g.setColour(Palette::text);
        g.setFont(getEmbeddedFont(12.0f, true));
        g.drawText(midSide ? "M" : "L", juce::Rectangle<int>(12, 555, 288, 14), juce::Justification::centred,
                   true);
        g.drawText(midSide ? "S" : "R", juce::Rectangle<int>(300, 555, 288, 14), juce::Justification::centred,
                   true);
    }
}

// Right-aligns three rail labels on one edge (337, or 625 with channel B) and centres them
// vertically at 506, 525 and 544. Alignment uses the union of the non-whitespace glyph boxes
// rather than the text's advance, so spaces do not shift the text. Each box spans the font's full
// height, starting one ascent above the baseline.
void VelloxEditor::drawRailTexts(juce::Graphics& g) const
{
    const auto font = getRailTextFont(8.5f);
    const float rightEdge = showChannelB ? 625.0f : 337.0f;
    const char* texts[3] = {"+48V", "+16V", "-16V"};
    g.setColour(Palette::text);
    for (int j = 0; j < 3; ++j)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText(font, texts[j], 0.0f, 0.0f);
        juce::Rectangle<float> inked;
        bool first = true;
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        {
            const auto& glyph = glyphs.getGlyph(i);
            if (glyph.isWhitespace())
                continue;
            const juce::Rectangle<float> box(glyph.getLeft(), glyph.getBaselineY() - font.getAscent(),
                                             glyph.getRight() - glyph.getLeft(), font.getHeight());
            inked = first ? box : inked.getUnion(box);
            first = false;
        }
        // A text with no visible glyphs has no box to align against and is skipped.
        if (first)
            continue;
        const float centreY = 506.0f + 19.0f * static_cast<float>(j);
        glyphs.draw(g, juce::AffineTransform::translation(rightEdge - inked.getRight(),
                                                          centreY - inked.getCentreY()));
    }
}

// Outlines one strip's knob area, widened by 3 on each side, with its top lowered by 8 while its
// bottom stays put. Areas under 1 unit in either dimension draw nothing. The caller sets the
// colour.
void VelloxEditor::drawKnobAreaOutline(juce::Graphics& g, int stripIndex) const
{
    const auto a = knobAreas[static_cast<size_t>(stripIndex)].toFloat();
    if (a.getWidth() < 1.0f || a.getHeight() < 1.0f)
        return;
    g.drawRoundedRectangle(
        juce::Rectangle<float>(a.getX() - 3.0f, a.getY() + 8.0f, a.getWidth() + 6.0f, a.getHeight() - 8.0f),
        11.0f, 1.4f);
}

void VelloxEditor::paintOverChildren(juce::Graphics& g)
{
    // This Graphics is separate from the one paint receives, so the scale transform has to be
    // applied again.
    g.addTransform(juce::AffineTransform::scale(getScaleFactor()));

    if (screwImage.isValid())
    {
        if (stripA.vu != nullptr && stripA.vu->isVisible())
            drawVuScrews(g, stripA.vu->getBounds());
        if (showChannelB && stripB.vu != nullptr && stripB.vu->isVisible())
            drawVuScrews(g, stripB.vu->getBounds());
    }

    if (!powered)
    {
        g.setColour(juce::Colour(0x8c000000));
        // The shade covers the same rectangle as the fallback panel's control strip, widened to
        // 576 when channel B is shown.
        g.fillRect(12, 68, showChannelB ? 576 : 288, 504);
    }
}

void VelloxEditor::drawVuScrews(juce::Graphics& g, juce::Rectangle<int> meterBounds) const
{
    // With an empty clip there is nothing to draw into, so the four image draws are skipped.
    if (g.getClipBounds().isEmpty())
        return;
    const auto m = meterBounds.toFloat();
    // Each screw is centred 13 units in from a corner of the meter bounds and drawn at 15 by 15.
    const juce::Point<float> centres[4] = {{m.getX() + 13.0f, m.getY() + 13.0f},
                                           {m.getRight() - 13.0f, m.getY() + 13.0f},
                                           {m.getX() + 13.0f, m.getBottom() - 13.0f},
                                           {m.getRight() - 13.0f, m.getBottom() - 13.0f}};
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    for (const auto& centre : centres)
        g.drawImage(screwImage, juce::Rectangle<float>(15.0f, 15.0f).withCentre(centre),
                    juce::RectanglePlacement::stretchToFit);
}
