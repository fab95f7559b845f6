/*
 * Paints the display from the State snapshot: always the rounded frame, then one view chosen by
 * displayMode: 0 the compression curve, 1 the gain-reduction history, any other value the SC EQ.
 * The views draw from state, grHistory, levelHistory and spectrumDb rather than reading
 * parameters. Each view also stores titleArea, and the SC EQ view plotArea, which the mouse
 * handlers hit-test against, so clicks always map to the layout of the last paint. A bypassed
 * display draws only the frame and leaves both areas as they were.
 */
#include "gui/VelloxDisplay.h"

#include "gui/EmbeddedFonts.h"
#include "gui/Palette.h"

#include <cmath>

namespace
{
// The frame fill is reused for the node outlines and as the readout box background.
const juce::Colour frameFill{0xff0a0c0f};
const juce::Colour frameBorder{0xff34383f};

juce::Colour withAlpha(juce::Colour colour, int alpha)
{
    // Alpha is a byte from 0 to 255, e.g. 0x80 is about half opacity.
    return colour.withAlpha(static_cast<juce::uint8>(alpha));
}

juce::PathStrokeType stroke(float thickness)
{
    // Every stroke here uses mitered joins and butt caps.
    return juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

float truncated(float v)
{
    // Truncates toward zero: 12.7 gives 12, −0.5 gives 0.
    return static_cast<float>(static_cast<int>(v));
}

// Grid lines are one unit wide or high, at whole-unit positions.
void fillVerticalLine(juce::Graphics& g, float x, float top, float height)
{
    g.fillRect(juce::Rectangle<float>(truncated(x), top, 1.0f, height));
}

void fillHorizontalLine(juce::Graphics& g, float y, float left, float width)
{
    g.fillRect(juce::Rectangle<float>(left, truncated(y), width, 1.0f));
}

void drawTextIn(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                juce::Justification justification)
{
    // The final true shortens text with an ellipsis when it does not fit.
    g.drawText(text, area, justification, true);
}
} // namespace

void VelloxDisplay::paint(juce::Graphics& g)
{
    const auto geometry =
        computeDisplayGeometry(static_cast<float>(getWidth()), static_cast<float>(getHeight()));

    g.setColour(frameFill);
    g.fillRoundedRectangle(1.0f, 1.0f, geometry.frameWidth, geometry.frameHeight, 4.0f);
    g.setColour(frameBorder);
    // The border sits half a pixel in, so the 1 px stroke covers whole pixels; jmax keeps the size
    // from going negative on a tiny component.
    g.drawRoundedRectangle(1.5f, 1.5f, juce::jmax(0.0f, geometry.frameWidth - 1.0f),
                           juce::jmax(0.0f, geometry.frameHeight - 1.0f), 4.0f, 1.0f);

    // Bypassed: frame only, titleArea and plotArea keep their previous values.
    if (!state.active)
        return;

    if (state.displayMode == 0)
        drawCompCurveView(g, geometry);
    else if (state.displayMode == 1)
        drawGrHistoryView(g, geometry);
    else
        drawSidechainEqView(g, geometry.plot, geometry.title);
}

void VelloxDisplay::drawChannelTabs(juce::Graphics& g) const
{
    if (!state.dualChannel)
        return;

    // Rows are picked by mid/side, columns by tab: L/R normally, M/S in mid-side mode.
    const char* letters[2][2] = {{"L", "R"}, {"M", "S"}};
    g.setFont(getEmbeddedFont(8.0f, true));
    for (int i = 0; i < 2; ++i)
    {
        // Same rectangles that handleTitleRowClick tests, so a drawn tab is also the clickable
        // one.
        const juce::Rectangle<float> tab(titleArea.getX() + 2.0f + 17.0f * static_cast<float>(i),
                                         titleArea.getY() + 1.0f, 15.0f, 12.0f);
        const bool selected = i == state.channel;
        if (selected)
        {
            g.setColour(Palette::grid);
            g.fillRoundedRectangle(tab, 2.0f);
        }
        g.setColour(selected ? Palette::amber : withAlpha(Palette::textDim, 0xb2));
        drawTextIn(g, letters[state.midSide ? 1 : 0][i], tab, juce::Justification::centred);
    }
}

void VelloxDisplay::drawToggleButton(juce::Graphics& g, juce::Rectangle<float> area,
                                     const juce::String& label, bool on, juce::Colour litColour) const
{
    if (on)
    {
        g.setColour(Palette::grid);
        g.fillRoundedRectangle(area, 2.0f);
    }
    g.setColour(on ? litColour : withAlpha(Palette::textDim, 0xb2));
    drawTextIn(g, label, area, juce::Justification::centred);
}

void VelloxDisplay::drawCompCurveView(juce::Graphics& g, const DisplayGeometry& geometry)
{
    const auto plot = geometry.plot;
    const float pw = plot.getWidth(), ph = plot.getHeight();
    // Maps −60..0 dB across the plot width, e.g. −30 dB lands halfway.
    auto levelToX = [&](double db)
    {
        return plot.getX() + static_cast<float>((db + 60.0) / 60.0) * pw;
    };
    auto levelToY = [&](double db)
    {
        // 0 dB sits at y = 6 and −60 dB at 6 + ph, e.g. −30 dB at 6 + ph / 2.
        return 6.0f + ph - static_cast<float>((db + 60.0) / 60.0) * ph;
    };

    // Stored for the title-row click test, which uses the layout of the last paint.
    titleArea = geometry.title;

    g.setColour(withAlpha(Palette::grid, 0x80));
    for (const double db : {-48.0, -36.0, -24.0, -12.0})
    {
        fillVerticalLine(g, levelToX(db), plot.getY(), ph);
        fillHorizontalLine(g, levelToY(db), plot.getX(), pw);
    }

    juce::Path diagonal;
    // Unity line from (−60, −60) to (0, 0) in the same fixed coordinates as the axes.
    diagonal.startNewSubPath(7.0f, 6.0f + ph);
    diagonal.lineTo(7.0f + pw, 6.0f);
    g.setColour(withAlpha(Palette::textDim, 0x59));
    g.strokePath(diagonal, stroke(1.0f));

    juce::Path curve;
    // Sampled every 1 dB, 61 points; y is the input minus its reduction, so level −10 with 5 dB of
    // reduction is drawn at −15.
    for (int level = -60; level <= 0; ++level)
    {
        const double reduction = compCurvePoint(level, state.ratio, state.grLimit, state.revision);
        const juce::Point<float> point(levelToX(level), levelToY(level - reduction));
        if (level == -60)
            curve.startNewSubPath(point);
        else
            curve.lineTo(point);
    }
    g.setColour(Palette::accent);
    g.strokePath(curve, stroke(1.6f));

    // The default levelDb of −1000 keeps the dot hidden until a level above −59.5 dB arrives.
    if (state.levelDb > -59.5f)
    {
        const double reduction = compCurvePoint(state.levelDb, state.ratio, state.grLimit, state.revision);
        g.setColour(Palette::amber);
        g.fillEllipse(juce::Rectangle<float>(5.0f, 5.0f)
                          .withCentre({levelToX(state.levelDb), levelToY(state.levelDb - reduction)}));
    }

    drawChannelTabs(g);
    g.setColour(Palette::text);
    g.setFont(getEmbeddedFont(10.0f, true));
    drawTextIn(g, "COMP CURVE", geometry.title, juce::Justification::centred);
}

void VelloxDisplay::drawGrHistoryView(juce::Graphics& g, const DisplayGeometry& geometry)
{
    const auto plot = geometry.plot;
    const float pw = plot.getWidth(), ph = plot.getHeight();
    const float bottom = 6.0f + ph;

    titleArea = geometry.title;

    // Up to 18 px on the left hold the dB labels; on a narrower plot gw becomes 0 and only labels
    // are drawn.
    const float labelWidth = juce::jmin(pw, 18.0f);
    const float gx = 7.0f + labelWidth, gw = pw - labelWidth;

    g.setFont(getEmbeddedFont(7.5f, false));
    for (const int db : {0, -10, -20, -30, -40})
    {
        // −40..0 dB maps bottom to top, e.g. −20 dB at half height.
        const float t = juce::jlimit(0.0f, 1.0f, static_cast<float>(db + 40) / 40.0f);
        const float y = bottom - t * ph;
        if (gw > 0.0f)
        {
            g.setColour(db == 0 ? Palette::grid.brighter(0.3f) : Palette::grid);
            fillHorizontalLine(g, y, gx, gw);
        }
        g.setColour(Palette::textDim);
        drawTextIn(g, juce::String(db), {7.0f, y - 5.0f, juce::jmax(0.0f, labelWidth - 2.0f), 10.0f},
                   juce::Justification::centredRight);
    }

    // The last entry of each history is drawn at the right edge and printed as the current value.
    const float* grs = grHistory[state.channel];
    const float* levels = levelHistory[state.channel];
    auto xAt = [&](int i)
    {
        // 90 points span gw, spaced gw / 89 apart.
        return gx + static_cast<float>(i) * gw / static_cast<float>(historyLength - 1);
    };

    juce::Path levelLine, grLine;
    for (int i = 0; i < historyLength; ++i)
    {
        const float levelY = bottom - juce::jlimit(0.0f, 1.0f, (levels[i] + 40.0f) / 40.0f) * ph;
        // Gain reduction hangs down from the top: 0 dB at the top, 40 dB at the bottom, e.g. 10 dB
        // a quarter of the way down.
        const float grY = bottom - juce::jlimit(0.0f, 1.0f, (40.0f - grs[i]) / 40.0f) * ph;
        if (i == 0)
        {
            levelLine.startNewSubPath(xAt(i), levelY);
            grLine.startNewSubPath(xAt(i), grY);
        }
        else
        {
            levelLine.lineTo(xAt(i), levelY);
            grLine.lineTo(xAt(i), grY);
        }
    }
    g.setColour(withAlpha(Palette::textDim, 0xbf));
    g.strokePath(levelLine, stroke(1.0f));

    // Closes the GR line along the top edge so the shaded area is the reduction below the top.
    juce::Path area(grLine);
    area.lineTo(gx + gw, 6.0f);
    area.lineTo(gx, 6.0f);
    area.closeSubPath();
    g.setColour(withAlpha(Palette::red, 0x1f));
    g.fillPath(area);
    g.setColour(withAlpha(Palette::red, 0xe6));
    g.strokePath(grLine, stroke(1.4f));

    g.setFont(getEmbeddedFont(10.0f, true));
    // The newest gain reduction, with one decimal.
    drawTextIn(g, juce::String(grs[historyLength - 1], 1),
               {gx + 3.0f, 9.0f, juce::jmax(0.0f, gw - 6.0f), juce::jmin(juce::jmax(0.0f, ph - 6.0f), 12.0f)},
               juce::Justification::topRight);

    drawChannelTabs(g);
    g.setColour(Palette::text);
    drawTextIn(g, "GR HISTORY", geometry.title, juce::Justification::centred);
    g.setColour(Palette::textDim);
    g.setFont(getEmbeddedFont(7.5f, false));
    drawTextIn(g, "3 s", geometry.title, juce::Justification::centredRight);
}

void VelloxDisplay::drawSidechainEqView(juce::Graphics& g, juce::Rectangle<float> plot,
                                        juce::Rectangle<float> title)
{
    const float pw = plot.getWidth(), ph = plot.getHeight();
    // The only place plotArea is set, so node hit tests and drags always use this view's last
    // layout.
    plotArea = plot;

    g.setColour(withAlpha(Palette::grid, 0x80));
    for (const double hz : {100.0, 1000.0, 10000.0})
        fillVerticalLine(g, eqFrequencyToX(hz, plot), plot.getY(), ph);
    g.setColour(Palette::grid.brighter(0.25f));
    // The middle line marks 0 dB, where buildResponsePath puts a flat response.
    fillHorizontalLine(g, plot.getY() + ph / 2.0f, plot.getX(), pw);

    juce::Path spectrum;
    bool started = false;
    // Bin k lies at k × sampleRate / fftSize: at 48 kHz bin 1 is 23.4 Hz, and bin 853 (19992 Hz)
    // is the last one kept.
    for (int k = 1; k < spectrumBins; ++k)
    {
        const double hz = k * state.sampleRate / fftSize;
        if (hz < 20.0 || hz > 20000.0)
            continue;
        const juce::Point<float> point(eqFrequencyToX(hz, plot),
                                       plot.getY() + ph - (spectrumDb[k] + 80.0f) / 80.0f * ph);
        if (!started)
            spectrum.startNewSubPath(point);
        else
            spectrum.lineTo(point);
        started = true;
    }
    g.setColour(withAlpha(Palette::blue, 0x8c));
    g.strokePath(spectrum, stroke(1.0f));

    EqBandDesign bands;
    // In dual mode the other set's response is drawn dim first; the second design then overwrites
    // bands, so node lighting follows the selected set.
    if (state.dualChannel)
    {
        const double otherHpf = designEqBands(1 - state.channel, bands);
        buildResponsePath(g, plot, otherHpf, bands, withAlpha(Palette::textDim, 0x73), 1.0f);
    }
    const double hpf = designEqBands(state.channel, bands);
    buildResponsePath(g, plot, hpf, bands, Palette::accent, 1.5f);

    for (int band = 0; band < 4; ++band)
    {
        const juce::Point<float> centre(eqFrequencyToX(state.eqFreq[state.channel][band], plot),
                                        eqGainToY(state.eqGain[state.channel][band], plot));
        const bool dragged = band == state.dragNode;
        // A 10 px dark disc behind the 7 px dot outlines each node over the curves.
        g.setColour(frameFill);
        g.fillEllipse(juce::Rectangle<float>(10.0f, 10.0f).withCentre(centre));
        // A node is lit when its band is enabled in the design or it is being dragged.
        g.setColour(bands.enabled[band] || dragged ? Palette::amber : withAlpha(Palette::textDim, 0xb2));
        g.fillEllipse(juce::Rectangle<float>(7.0f, 7.0f).withCentre(centre));
        if (dragged)
        {
            g.setColour(Palette::text);
            g.drawEllipse(juce::Rectangle<float>(11.0f, 11.0f).withCentre(centre), 1.2f);
        }
    }

    titleArea = title;
    // In dual mode the channel tabs take this place; 63 px on the right stay free for the buttons.
    if (!state.dualChannel)
    {
        g.setColour(Palette::text);
        g.setFont(getEmbeddedFont(10.0f, true));
        drawTextIn(g, "SC EQ",
                   {title.getX() + 2.0f, title.getY(), juce::jmax(0.0f, title.getWidth() - 63.0f - 2.0f),
                    title.getHeight()},
                   juce::Justification::centred);
    }
    drawChannelTabs(g);

    g.setFont(getEmbeddedFont(8.0f, true));
    const float right = title.getRight();
    // Rectangles match the ones handleTitleRowClick tests for EXT and SOLO.
    drawToggleButton(g, {right - 61.0f, title.getY() + 1.0f, 26.0f, 12.0f}, "EXT", state.externalSidechain,
                     Palette::amber);
    drawToggleButton(g, {right - 32.0f, title.getY() + 1.0f, 30.0f, 12.0f}, "SOLO", state.listening,
                     Palette::red);

    // Drawn last so the readout box covers the centre of the title.
    drawReadout(g, title);
}

double VelloxDisplay::designEqBands(int set, EqBandDesign& bands) const
{
    // Fills bands for one set and returns that set's high-pass frequency.
    bands = designDisplayEqBands(state.eqFreq[set], state.eqGain[set], state.eqQ[set], state.sampleRate);
    return state.scHpf[set];
}

void VelloxDisplay::buildResponsePath(juce::Graphics& g, juce::Rectangle<float> plot, double hpfHz,
                                      const EqBandDesign& bands, juce::Colour colour, float thickness) const
{
    const float pw = plot.getWidth(), ph = plot.getHeight();
    // Also rejects a NaN width.
    if (!(pw > 0.0f))
        return;

    juce::Path response;
    bool first = true;
    for (float u = 0.0f; u <= pw; u += 2.0f)
    {
        // Logarithmic sweep from 20 Hz to 20 kHz every 2 px, e.g. halfway across gives about 632
        // Hz.
        const float hz = 20.0f * std::pow(1000.0f, u / pw);
        const double db = sidechainResponseDb(hz, hpfHz, bands, state.sampleRate);
        // 0 dB at mid-height, 12 dB at 0.42 ph above it, clamped to the plot: +12 dB lands 0.08 ph
        // from the top.
        const float y = juce::jlimit(plot.getY(), plot.getY() + ph,
                                     plot.getY() + ph / 2.0f - static_cast<float>(db) / 12.0f * ph * 0.42f);
        if (first)
            response.startNewSubPath(plot.getX() + u, y);
        else
            response.lineTo(plot.getX() + u, y);
        first = false;
    }
    g.setColour(colour);
    g.strokePath(response, stroke(thickness));
}

void VelloxDisplay::drawReadout(juce::Graphics& g, juce::Rectangle<float> title) const
{
    // Shown while a node is dragged or while a readout node is set.
    if (state.dragNode < 0 && state.readoutNode < 0)
        return;

    // An 84 px box centred in the title row, blanked before the text.
    const juce::Rectangle<float> box(title.getX() + (title.getWidth() - 84.0f) / 2.0f, title.getY(), 84.0f,
                                     title.getHeight());
    g.setColour(frameFill);
    g.fillRect(box);

    // A drag wins and shows frequency and gain; otherwise the Q of the readout node is shown.
    const int band = state.dragNode >= 0 ? state.dragNode : state.readoutNode;
    const int set = state.channel;
    const juce::String text = state.dragNode >= 0
                                  ? formatNodeReadout(state.eqFreq[set][band], state.eqGain[set][band])
                                  : formatQReadout(state.eqQ[set][band]);
    g.setColour(Palette::amber);
    g.setFont(getEmbeddedFont(8.0f, false));
    drawTextIn(g, text, box, juce::Justification::centred);
}
