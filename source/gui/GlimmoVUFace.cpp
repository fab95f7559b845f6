/*
 * Draws what lies inside the meter's window: the face image or a gradient, then one of two
 * layouts. The pictured-scale layout draws the needle with up to two shadows. The printed layout
 * draws a scale with its legends, brand text, one shadow and the needle. drawWindowContents clips
 * to a rounded window and chooses the layout from faceHasScale. Every position derives from the
 * window rectangle. The pivot lies inside the window when pivotInWindow is set, and below it
 * otherwise. Scale marks use the same angle mapping as the needle, so each mark lines up with the
 * needle's reading.
 */
#include "gui/EmbeddedFonts.h"
#include "gui/GlimmoVU.h"

#include <cmath>

namespace
{
constexpr float degreesToRadians = 0.017453292f;
constexpr float windowCorner = 5.0f;

juce::Point<float> alongNeedle(juce::Point<float> pivot, float distance, float angle)
{
    // Angle 0 points straight up, and positive angles turn right because screen y grows downward.
    // At pi/2 the point lies distance pixels to the right of the pivot.
    return pivot + juce::Point<float>(std::sin(angle), -std::cos(angle)) * distance;
}

juce::Path roundedWindow(juce::Rectangle<float> window)
{
    juce::Path path;
    path.addRoundedRectangle(window, windowCorner);
    return path;
}
} // namespace

juce::Point<float> GlimmoVU::pictureFacePivot(juce::Rectangle<float> window) const
{
    // The pivot sits 1.22 window heights below the window's top, which is 0.22 heights below its
    // bottom edge. Only the upper part of the needle shows in the window.
    return {window.getCentreX(), window.getY() + 1.22f * window.getHeight()};
}

float GlimmoVU::pictureFaceNeedleLength(juce::Rectangle<float> window) const
{
    const auto pivot = pictureFacePivot(window);
    // The needle reaches from the pivot up to needleTipInset window heights below the window top,
    // then is scaled. Example: a 49-pixel window with the default inset gives (1.22 - 0.21) * 49 ≈
    // 49.5 pixels.
    return (pivot.y - window.getY() - style.needleTipInset * window.getHeight()) * style.needleLengthScale;
}

void GlimmoVU::drawShadowsAndNeedle(juce::Graphics& g, juce::Rectangle<float> window, float value)
{
    const auto pivot = pictureFacePivot(window);
    const auto length = pictureFaceNeedleLength(window);
    const auto angle = needleAngle(value);

    // Drawing order is shadow1, then shadow2, then the needle, so each later layer covers the
    // earlier ones.
    if (isShadowDrawn(style.shadow1))
        renderNeedleShadow(g, style.shadow1, shadowCache1, window.getCentre(), pivot, length, angle);
    if (isShadowDrawn(style.shadow2))
        renderNeedleShadow(g, style.shadow2, shadowCache2, window.getCentre(), pivot, length, angle);

    drawNeedle(g, pivot, alongNeedle(pivot, length, angle));
}

void GlimmoVU::drawFace(juce::Graphics& g, juce::Rectangle<float> window) const
{
    const auto& face = currentFace();
    if (face.isValid())
    {
        if (!g.isClipEmpty())
            g.drawImage(face, window, juce::RectanglePlacement::stretchToFit);
        return;
    }

    // Without a face image, a light gradient is used, or a dark one with darkFace.
    const auto top = style.darkFace ? juce::Colour(0xff141416) : juce::Colour(0xfff0e4c0);
    const auto bottom = style.darkFace ? juce::Colour(0xff020203) : juce::Colour(0xffe6d6a4);
    g.setGradientFill(juce::ColourGradient::vertical(top, window.getY(), bottom, window.getBottom()));
    g.fillRoundedRectangle(window, windowCorner);
}

void GlimmoVU::drawWindowContents(juce::Graphics& g, juce::Rectangle<float> window, float value)
{
    juce::Graphics::ScopedSaveState saved(g);
    // Everything below is clipped to the rounded window. The saved state restores the previous
    // clip on return.
    g.reduceClipRegion(roundedWindow(window));

    drawFace(g, window);

    if (style.faceHasScale)
        drawShadowsAndNeedle(g, window, value);
    else
        drawPrintedFace(g, window, value);
}

void GlimmoVU::drawScaleMark(juce::Graphics& g, juce::Point<float> pivot, float length, float angle,
                             const juce::String& number, juce::Colour colour, float thickness,
                             const juce::Font& font) const
{
    g.setColour(colour);
    // The tick runs 5 pixels outward from the arc. Its number is centred 11 pixels out in an 18 x
    // 12 box.
    g.drawLine({alongNeedle(pivot, length, angle), alongNeedle(pivot, length + 5.0f, angle)}, thickness);

    const auto numberCentre = alongNeedle(pivot, length + 11.0f, angle);
    g.setFont(font);
    g.drawText(number, juce::Rectangle<float>(18.0f, 12.0f).withCentre(numberCentre),
               juce::Justification::centred, true);
}

void GlimmoVU::drawPrintedScale(juce::Graphics& g, juce::Point<float> pivot, float length,
                                float windowHeight) const
{
    const auto halfSweep = style.halfSweepDegrees * degreesToRadians;
    // Font height is 0.13 of the window height, clamped to 7..9.5 pixels, then scaled. A 49-pixel
    // window gives 6.37, which is raised to 7.
    const auto font =
        getEmbeddedFont(juce::jlimit(7.0f, 9.5f, 0.13f * windowHeight) * style.scaleFontScale, true);

    auto strokeArc = [&](float from, float to, juce::Colour colour, float thickness)
    {
        juce::Path arc;
        // addCentredArc measures angles clockwise from straight up, as alongNeedle does, so arcs
        // and marks line up.
        arc.addCentredArc(pivot.x, pivot.y, length, length, 0.0f, from, to, true);
        g.setColour(colour);
        g.strokePath(
            arc, juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    };

    if (style.grScale)
    {
        if (!style.hideGrArc)
            strokeArc(-halfSweep, halfSweep, style.scaleColour, 1.2f);

        static const std::vector<int> defaultMarks{0, 1, 3, 5, 7, 10, 20};
        const auto& marks = style.grMarks.empty() ? defaultMarks : style.grMarks;
        for (auto mark : marks)
        {
            const auto reduction = (float)mark;
            // Each mark uses the same mapping as needleAngle in gain-reduction mode, so the needle
            // points at the mark for that reduction.
            const auto angle =
                style.grLinear
                    ? -halfSweep +
                          2.0f * halfSweep *
                              juce::jlimit(0.0f, 1.0f, reduction / std::max(style.grFullScaleDb, 0.001f))
                    : vuNeedleAngle(-reduction);
            drawScaleMark(g, pivot, length, angle, juce::String(mark), style.textColour, 1.1f, font);
        }
        return;
    }

    // On the level scale the thin arc runs from the left end to 0 dB, and a thicker red arc runs
    // from 0 dB to the right end.
    const auto zeroAngle = vuNeedleAngle(0.0f);
    strokeArc(-halfSweep, zeroAngle, style.scaleColour, 1.2f);
    strokeArc(zeroAngle, halfSweep, style.redColour, 3.2f);

    for (auto mark : {-20, -10, -7, -5, -4, -3, -2, -1, 0, 1, 2, 3})
    {
        const auto overZero = mark > 0;
        // Numbers print without sign. Marks above 0 dB take the red colour and a thicker tick.
        drawScaleMark(g, pivot, length, vuNeedleAngle((float)mark), juce::String(std::abs(mark)),
                      overZero ? style.redColour : style.textColour, overZero ? 1.6f : 1.1f, font);
    }
}

void GlimmoVU::drawPrintedFace(juce::Graphics& g, juce::Rectangle<float> window, float value)
{
    const auto x = window.getX();
    const auto y = window.getY();
    const auto w = window.getWidth();
    const auto h = window.getHeight();

    // A faint white sheen fades out over the top 26 % of the window.
    g.setGradientFill(
        juce::ColourGradient::vertical(juce::Colour(0x0dffffff), y, juce::Colour(0x00ffffff), y + 0.26f * h));
    g.fillRect(window);

    // With pivotInWindow, the pivot sits at pivotYFraction of the window height and the needle is
    // half the window width times needleLengthScale. Otherwise the pictured-face geometry applies.
    const auto pivot = style.pivotInWindow ? juce::Point<float>(x + w / 2.0f, y + style.pivotYFraction * h)
                                           : pictureFacePivot(window);
    const auto length =
        style.pivotInWindow ? 0.5f * w * style.needleLengthScale : pictureFaceNeedleLength(window);

    drawPrintedScale(g, pivot, length, h);

    // The minus and plus signs appear only on a level scale whose pivot lies below the window.
    if (!style.pivotInWindow && !style.grScale)
    {
        g.setFont(getEmbeddedFont(juce::jlimit(9.0f, 13.0f, 0.18f * h), true));
        const auto signTop = y + (style.centredLegend ? 0.82f : 0.66f) * h - 8.0f;
        g.setColour(style.textColour);
        g.drawText("-", juce::Rectangle<float>(x + 4.0f, signTop, 12.0f, 16.0f), juce::Justification::centred,
                   false);
        g.setColour(style.redColour);
        g.drawText("+", juce::Rectangle<float>(x + w - 16.0f, signTop, 12.0f, 16.0f),
                   juce::Justification::centred, false);
    }

    g.setColour(style.textColour);

    if (!style.pivotInWindow)
    {
        g.setFont(getEmbeddedFont(std::min(0.18f * h, 9.0f), true));
        const auto legendWidth = std::max(w - 12.0f, 0.0f);
        g.drawText(modeLabel, juce::Rectangle<float>(x + 6.0f, y + 6.0f, legendWidth, 12.0f),
                   juce::Justification::topLeft, false);

        if (style.showVuLegend)
        {
            if (style.centredLegend)
                g.drawText("VU", juce::Rectangle<float>(x, y + 0.6f * h, w, 13.0f),
                           juce::Justification::centred, false);
            else
                g.drawText("VU", juce::Rectangle<float>(x + 6.0f, y + 0.92f * h - 13.0f, legendWidth, 12.0f),
                           juce::Justification::bottomLeft, false);
        }
    }

    if (style.brandText.isNotEmpty())
    {
        // The brand text sits lower when the pivot is inside the window: 0.72 of the height
        // instead of 0.52.
        const auto brandTop = y + (style.pivotInWindow ? 0.72f : 0.52f) * h;
        g.setFont(getEmbeddedFont(juce::jlimit(7.0f, 11.0f, 0.115f * h), true));
        g.drawText(style.brandText, juce::Rectangle<float>(x, brandTop, w, 14.0f),
                   juce::Justification::centred, false);

        if (style.brandSubText.isNotEmpty())
        {
            g.setFont(getEmbeddedFont(juce::jlimit(5.5f, 8.5f, 0.085f * h), true));
            g.drawText(style.brandSubText, juce::Rectangle<float>(x, brandTop + 11.0f, w, 12.0f),
                       juce::Justification::centred, false);
        }
    }

    if (style.pivotInWindow)
    {
        g.setFont(getEmbeddedFont(juce::jlimit(6.0f, 9.0f, 0.09f * h), true));
        // With the pivot inside the window, this bottom line holds the legend: the fixed "GR  VU"
        // text, or the mode label when the VU legend is off.
        g.drawText(style.showVuLegend ? juce::String("GR  VU") : modeLabel,
                   juce::Rectangle<float>(x, y + 0.85f * h, w, 12.0f), juce::Justification::centred, false);
    }

    const auto angle = needleAngle(value);
    // The printed face draws only shadow1. shadow2 appears only with a pictured face.
    if (isShadowDrawn(style.shadow1))
        renderNeedleShadow(g, style.shadow1, shadowCache1, window.getCentre(), pivot, length, angle);
    drawNeedle(g, pivot, alongNeedle(pivot, length, angle));
}
