/*
 * Draws the knob in layers placed on circles around the component's centre at distances derived
 * from getRadius. The layers are the body (a filmstrip frame chosen by the normalised value, or a
 * plain disc), an optional ring of dots, a seven-tick ring and end labels that appear only with
 * exactly three end labels, a pointer over the disc, and the caption row below. The caption's
 * text, colour and box come from separate getters, so the timer-driven flash state feeds both
 * drawing and the public accessors.
 */
#include "gui/DetentedKnob.h"

#include "gui/EmbeddedFonts.h"
#include "gui/Palette.h"

namespace
{
// The filmstrip square spans 2.2 r against the fallback disc's 2 r.
constexpr float filmstripSquareFactor = 2.2f;
constexpr float endLabelBoxWidth = 28.0f;
constexpr float endLabelBoxHeight = 14.0f;

bool hasThreeEndLabels(const juce::StringArray& labels)
{
    return labels.size() == 3;
}

} // namespace

float DetentedKnob::getRadius() const
{
    // Three end labels need more room around the body: an 80 by 100 component gives a radius of 40
    // - 17 = 23 with them, 30 without.
    const float labelRoom = hasThreeEndLabels(endLabels) ? 17.0f : 10.0f;
    return static_cast<float>(std::min(getWidth(), getHeight())) / 2.0f - labelRoom;
}

float DetentedKnob::angleFor(float normalised) const
{
    // Maps 0..1 onto a sweep centred on straight up: with a 270 degree arc, 0 is -135, 0.5 is 0
    // and 1 is +135 degrees.
    return juce::degreesToRadians(-arcDegrees / 2.0f + normalised * arcDegrees);
}

juce::Point<float> DetentedKnob::pointAt(float angle, float distance) const
{
    const auto cx = static_cast<float>(getWidth()) / 2.0f;
    const auto cy = static_cast<float>(getHeight()) / 2.0f;
    // Angle 0 points up and positive angles turn clockwise, since screen y grows downwards.
    return {cx + std::sin(angle) * distance, cy - std::cos(angle) * distance};
}

void DetentedKnob::paint(juce::Graphics& g)
{
    const bool drewDisc = paintBody(g);

    if (tickRing)
        paintTickRing(g);

    if (hasThreeEndLabels(endLabels))
    {
        if (sevenTickRing)
            paintSevenTickRing(g);
        paintEndLabels(g);
    }

    // The pointer is drawn only over the fallback disc, never over a filmstrip frame.
    if (drewDisc)
        paintPointer(g);

    if (labelHeight > 0.0f)
        paintCaption(g);
}

bool DetentedKnob::paintBody(juce::Graphics& g)
{
    const auto r = getRadius();
    const auto centre = pointAt(0.0f, 0.0f);

    if (filmstrip.isLoaded())
    {
        const auto side = filmstripSquareFactor * r;
        filmstrip.draw(g, juce::Rectangle<float>(side, side).withCentre(centre), currentValue,
                       filmstripScale);
        return false;
    }

    const auto disc = juce::Rectangle<float>(2.0f * r, 2.0f * r).withCentre(centre);
    g.setColour(capColour);
    g.fillEllipse(disc);
    g.setColour(Palette::knobOutline);
    g.drawEllipse(disc, 1.0f);
    return true;
}

void DetentedKnob::paintTickRing(juce::Graphics& g) const
{
    const auto r = getRadius();
    const auto dotRadius = std::max(0.05f * r, 1.1f);
    g.setColour(tickColour.isTransparent() ? juce::Colour(0xd1ffffff) : tickColour);

    // Nine dots at the interior tenths of the sweep; the two ends get none.
    for (int i = 1; i < 10; ++i)
    {
        const auto angle =
            juce::degreesToRadians(-arcDegrees / 2.0f + static_cast<float>(i) * arcDegrees / 10.0f);
        const auto centre = pointAt(angle, r + 6.0f);
        g.fillEllipse(juce::Rectangle<float>(2.0f * dotRadius, 2.0f * dotRadius).withCentre(centre));
    }
}

void DetentedKnob::paintSevenTickRing(juce::Graphics& g) const
{
    const auto r = getRadius();
    juce::Colour colour = endLabelColour;
    // Falls back from the end-label colour to a slightly brightened value colour, then to the
    // palette's dim tick colour.
    if (colour.isTransparent())
        colour = valueColour.isTransparent() ? Palette::tickDim : valueColour.brighter(0.1f);
    g.setColour(colour);

    // Seven ticks at the sixths of the sweep, ends included, running from 3 to 7 px outside the
    // body.
    for (int i = 0; i <= 6; ++i)
    {
        const auto angle =
            juce::degreesToRadians(-arcDegrees / 2.0f + static_cast<float>(i) * arcDegrees / 6.0f);
        g.drawLine(juce::Line<float>(pointAt(angle, r + 3.0f), pointAt(angle, r + 7.0f)), 1.2f);
    }
}

void DetentedKnob::paintEndLabels(juce::Graphics& g) const
{
    const auto r = getRadius();
    juce::Colour colour = endLabelColour;
    if (colour.isTransparent())
        colour = valueColour.isTransparent() ? Palette::scaleText : valueColour.brighter(0.25f);
    g.setColour(colour);
    // An explicit size wins; otherwise 0.34 r held within 7..9, so r 23 gives 7.82.
    g.setFont(getEmbeddedFont(
        endLabelFontSize > 0.0f ? endLabelFontSize : juce::jlimit(7.0f, 9.0f, 0.34f * r), false));

    auto drawAt = [&](const juce::String& text, float normalisedPosition)
    {
        const auto centre = pointAt(angleFor(normalisedPosition), r + 14.0f);
        const juce::Rectangle<float> box(centre.x - endLabelBoxWidth / 2.0f,
                                         centre.y - endLabelBoxHeight / 2.0f, endLabelBoxWidth,
                                         endLabelBoxHeight);
        g.drawText(text, box, juce::Justification::centred, false);
    };

    drawAt(endLabels[0], 0.0f);
    // The middle label sits at position 0.5, the top of the sweep, and is drawn only when asked
    // for.
    if (centreLabelAtTop)
        drawAt(endLabels[1], 0.5f);
    drawAt(endLabels[2], 1.0f);
}

void DetentedKnob::paintPointer(juce::Graphics& g) const
{
    const auto r = getRadius();
    g.setColour(capColour.contrasting(0.65f));
    // The pointer runs from the centre to 4 px inside the rim, in a colour contrasting with the
    // cap.
    g.drawLine(juce::Line<float>(pointAt(0.0f, 0.0f), pointAt(angleFor(currentValue), r - 4.0f)), 2.0f);
}

juce::Colour DetentedKnob::withFade(juce::Colour colour, float alpha)
{
    // A negative fade counts as 0 and the result is capped at 255; alpha 255 at fade 0.5 gives
    // 127.5, rounded to 128.
    const auto scaled = juce::roundToInt(static_cast<float>(colour.getAlpha()) * std::max(alpha, 0.0f));
    return colour.withAlpha(static_cast<juce::uint8>(juce::jlimit(0, 255, scaled)));
}

juce::Colour DetentedKnob::getCaptionColour() const
{
    juce::Colour colour;
    if (flashActive)
        colour = valueTextColour.isTransparent() ? Palette::text : valueTextColour;
    else
        colour = labelColour.isTransparent() ? Palette::textDim : labelColour;
    // Outside a fade flashAlpha is 1, so the colour passes unchanged.
    return withFade(colour, flashAlpha);
}

juce::Rectangle<float> DetentedKnob::getCaptionArea() const
{
    // Starts 5 px below the body's bottom edge and spans the full width.
    const auto top = static_cast<float>(getHeight()) / 2.0f + getRadius() + 5.0f;
    return {0.0f, top, static_cast<float>(getWidth()), labelHeight};
}

void DetentedKnob::paintCaption(juce::Graphics& g) const
{
    g.setColour(getCaptionColour());
    // Font follows the row height less 6, held within 8..10.
    g.setFont(getEmbeddedFont(juce::jlimit(8.0f, 10.0f, labelHeight - 6.0f), false));
    g.drawText(getCaptionText(), getCaptionArea(), juce::Justification::centred, false);
}
