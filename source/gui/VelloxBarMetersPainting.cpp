/*
 * Draws VelloxBarMeters from values its timer has already smoothed. paint lays out three equal
 * framed columns, builds a ColumnGeometry for each, and hands IN and OUT to drawMeter and the
 * middle column to drawGainReduction. ColumnGeometry holds only rectangles derived from the
 * component height and column width, so every draw helper asks it for bar, letter and scale
 * positions instead of computing them again. Nothing here changes meter state: paint reads
 * inChannels, outChannels, gainReductionDb and the channel flags, and stops after the empty frames
 * when active is false.
 */
#include "gui/EmbeddedFonts.h"
#include "gui/Palette.h"
#include "gui/VelloxBarMeters.h"

namespace
{
const juce::Colour frameFill{0xff0a0c0f};
const juce::Colour frameOutline{0xff34383f};
const juce::Colour levelGreen{0xff4caf6e};
const juce::Colour levelAmber{0xfff2c14c};
const juce::Colour levelRed{0xffe05a4e};
const juce::Colour rmsOverlay{0x38ffffff};
const juce::Colour clippedReadout{0xe6e2e4e8};

// Height of the readout row above the bars and of the title row below them; each shrinks when the
// column is shorter.
constexpr float rowHeight = 12.0f;
// Width of one clip LED in the top row; the LEDs sit left of the hold readout, one per bar.
constexpr float ledWidth = 5.0f;
// Gain reduction that fills a bar completely; larger values are clamped to a full bar.
constexpr float grFullScaleDb = 20.0f;

// -60 dB at the bottom of the bar, +6 dB at the top.
float levelToY(float dB, juce::Rectangle<float> bar)
{
    // Maps the 66 dB span linearly and clamps outside it, so -27 dB lands halfway up because (-27
    // + 60) / 66 = 0.5, and anything below -60 sits on the bottom edge.
    return bar.getBottom() - bar.getHeight() * juce::jlimit(0.0f, 1.0f, (dB + 60.0f) / 66.0f);
}

// Colour of the peak-hold tick by zone: -3 dB gives red, -10 dB amber, -20 dB green. A value
// exactly on a boundary falls into the lower zone.
juce::Colour holdColour(float holdDb)
{
    if (holdDb > -6.0f)
        return levelRed;
    if (holdDb > -18.0f)
        return levelAmber;
    return levelGreen;
}
} // namespace

struct VelloxBarMeters::ColumnGeometry
{
    juce::Rectangle<float> inner, topRow, bottomRow, scale, barArea;
    float letterRowHeight = 0.0f;
    int numBars = 1;

    juce::Rectangle<float> barsBelowLetters() const { return barArea.withTrimmedTop(letterRowHeight); }

    // Splits the area below the letter row into numBars equal bars with 2 px gaps: a 30 px wide
    // area with two bars gives (30 - 2) / 2 = 14 px bars starting 16 px apart. A too-narrow area
    // yields zero-width bars rather than negative ones.
    juce::Rectangle<float> bar(int index) const
    {
        const auto area = barsBelowLetters();
        const auto width = (area.getWidth() - 2.0f * (float)(numBars - 1)) / (float)numBars;
        return {area.getX() + (float)index * (width + 2.0f), area.getY(), std::max(width, 0.0f),
                area.getHeight()};
    }

    // Same horizontal extent as the bar, but placed in the letter row above it, which is zero high
    // unless the column has two bars.
    juce::Rectangle<float> letterCell(int index) const
    {
        return bar(index).withY(barArea.getY()).withHeight(letterRowHeight);
    }
};

// Insets the column by 3 px, puts a readout row at the top and a title row flush with the bottom,
// and gives the height between them, less 4 px of gaps, to the bars and the scale. For a 200 px
// high component: inner height 194, top row 12, title row at y 185, bars from y 17 with height
// 166, ending 2 px above the title. Sizes are clamped at zero so a tiny component yields empty
// rectangles rather than inverted ones.
VelloxBarMeters::ColumnGeometry VelloxBarMeters::columnGeometry(float x0, float columnWidth,
                                                                int numBars) const
{
    ColumnGeometry column;
    column.numBars = numBars;

    const auto innerX = x0 + 3.0f;
    const auto innerWidth = std::max(columnWidth - 6.0f, 0.0f);
    const auto innerHeight = std::max((float)getHeight() - 6.0f, 0.0f);
    column.inner = {innerX, 3.0f, innerWidth, innerHeight};

    const auto topHeight = std::min(innerHeight, rowHeight);
    const auto rest = innerHeight - topHeight;
    const auto bottomHeight = std::min(rest, rowHeight);
    column.topRow = {innerX, 3.0f, innerWidth, topHeight};
    column.bottomRow = {innerX, 3.0f + topHeight + rest - bottomHeight, innerWidth, bottomHeight};

    // The scale takes at most 14 px or 42 percent of the column, whichever is smaller, and the
    // bars get what remains less 2 px.
    const auto scaleWidth = std::min({0.42f * innerWidth, 14.0f, innerWidth});
    const auto barHeight = std::max(rest - bottomHeight - 4.0f, 0.0f);
    column.scale = {innerX + innerWidth - scaleWidth, topHeight + 5.0f, scaleWidth, barHeight};
    column.barArea = {innerX + 1.0f, topHeight + 5.0f, std::max(innerWidth - scaleWidth - 2.0f, 0.0f),
                      barHeight};
    // Only two-bar columns reserve a row for channel letters; with one bar that row has no height
    // and the bars start right below the top gap.
    column.letterRowHeight = numBars == 2 ? std::min(barHeight, 9.0f) : 0.0f;
    return column;
}

void VelloxBarMeters::paint(juce::Graphics& g)
{
    const auto width = (float)getWidth();
    const auto height = (float)getHeight();
    // Three equal columns separated by 3 px gaps: a 186 px wide component gives 60 px columns at x
    // 0, 63 and 126.
    const auto columnWidth = (width - 6.0f) / 3.0f;
    const float columnX[3] = {0.0f, columnWidth + 3.0f, 2.0f * columnWidth + 6.0f};

    for (auto x : columnX)
    {
        g.setColour(frameFill);
        g.fillRoundedRectangle({x, 0.0f, columnWidth, height}, 4.0f);
        g.setColour(frameOutline);
        g.drawRoundedRectangle(
            {x + 0.5f, 0.5f, std::max(columnWidth - 1.0f, 0.0f), std::max(height - 1.0f, 0.0f)}, 4.0f, 1.0f);
    }

    if (!active)
        return;

    // The level columns follow twoChannels while the gain reduction column follows dualChannels,
    // so GR can show one bar while IN and OUT show two.
    const auto levelBars = twoChannels ? 2 : 1;
    drawMeter(g, columnGeometry(columnX[0], columnWidth, levelBars), "IN", inChannels);
    drawGainReduction(g, columnGeometry(columnX[1], columnWidth, dualChannels ? 2 : 1));
    drawMeter(g, columnGeometry(columnX[2], columnWidth, levelBars), "OUT", outChannels);
}

void VelloxBarMeters::drawChannelLetters(juce::Graphics& g, const ColumnGeometry& column) const
{
    if (column.numBars != 2)
        return;

    g.setColour(Palette::textDim);
    g.setFont(getEmbeddedFont(7.0f, true));
    g.drawText(midSideLetters ? "M" : "L", column.letterCell(0), juce::Justification::centred, false);
    g.drawText(midSideLetters ? "S" : "R", column.letterCell(1), juce::Justification::centred, false);
}

void VelloxBarMeters::drawMeter(juce::Graphics& g, const ColumnGeometry& column, const juce::String& title,
                                const BarMeterChannel* channels) const
{
    const auto& top = column.topRow;
    auto anyClipped = false;
    auto highestHold = -1.0e9f;

    // One clip LED per bar along the top row, each clamped to what is left of the row. The same
    // pass collects whether any channel clipped and the highest hold for the readout.
    for (int i = 0; i < column.numBars; ++i)
    {
        const auto cellX = top.getX() + ledWidth * (float)i;
        const auto cellWidth = juce::jlimit(0.0f, ledWidth, top.getRight() - cellX);
        g.setColour(channels[i].clipped ? levelRed : Palette::grid);
        g.fillRoundedRectangle({cellX + 0.5f, top.getY() + 0.5f, std::max(cellWidth - 1.0f, 0.0f),
                                std::max(top.getHeight() - 1.0f, 0.0f)},
                               2.0f);
        anyClipped = anyClipped || channels[i].clipped;
        highestHold = std::max(highestHold, channels[i].holdDb);
    }

    const auto ledsWidth = std::min(ledWidth * (float)column.numBars, top.getWidth());
    g.setColour(anyClipped ? clippedReadout : Palette::textDim);
    g.setFont(getEmbeddedFont(8.0f, true));
    // Shows the highest hold among the column's bars to one decimal. At or below -60 dB, including
    // the start value when no bar is visited, it reads -inf. Any clip switches the readout colour
    // to clippedReadout.
    g.drawText(highestHold <= -60.0f ? juce::String("-inf") : juce::String(highestHold, 1),
               juce::Rectangle<float>(top.getX() + ledsWidth + 1.0f, top.getY(),
                                      std::max(top.getWidth() - ledsWidth - 2.0f, 0.0f), top.getHeight()),
               juce::Justification::centredRight, false);

    drawChannelLetters(g, column);

    for (int i = 0; i < column.numBars; ++i)
    {
        const auto bar = column.bar(i);
        const auto& channel = channels[i];

        g.setColour(Palette::panel);
        g.fillRoundedRectangle(bar, 3.0f);

        // The gradient spans the full bar height, not just the lit part, so each colour always
        // marks the same level: green at the bottom, amber three quarters up, red at the top.
        juce::ColourGradient levelGradient(levelGreen, bar.getX(), bar.getBottom(), levelRed, bar.getX(),
                                           bar.getY(), false);
        levelGradient.addColour(0.75, levelAmber);
        g.setGradientFill(levelGradient);
        g.fillRect(bar.withTop(levelToY(channel.barDb, bar)));

        // RMS and hold overlays are skipped at the floor, where levelToY would put them on the
        // bottom edge anyway.
        if (channel.rmsDb > -60.0f)
        {
            g.setColour(rmsOverlay);
            g.fillRect(bar.withTop(levelToY(channel.rmsDb, bar)));
        }

        if (channel.holdDb > -60.0f)
        {
            g.setColour(holdColour(channel.holdDb));
            // A 2 px tick centred on the hold level.
            g.fillRect(bar.withY(levelToY(channel.holdDb, bar) - 1.0f).withHeight(2.0f));
        }
    }

    // Marks are positioned against the bar area below the letters, so they line up with the bars
    // in both one-bar and two-bar columns.
    const auto scaleArea = column.barsBelowLetters();
    const auto& scale = column.scale;
    g.setColour(Palette::textDim);
    g.setFont(getEmbeddedFont(std::min(0.5f * scale.getWidth(), 7.5f), false));
    for (auto mark : {6, -6, -18, -30, -42, -54})
        g.drawText(juce::String(mark),
                   juce::Rectangle<float>(scale.getX() + 1.0f, levelToY((float)mark, scaleArea) - 6.0f,
                                          scale.getWidth() - 1.0f, 12.0f),
                   juce::Justification::centredLeft, false);

    g.setColour(Palette::text);
    g.setFont(getEmbeddedFont(9.5f, true));
    g.drawText(title, column.bottomRow, juce::Justification::centred, false);
}

void VelloxBarMeters::drawGainReduction(juce::Graphics& g, const ColumnGeometry& column) const
{
    // Gain reduction bars hang from the top. The filled height is reduction / 20 dB of the bar, so
    // 10 dB fills the upper half, and the scale runs from 0 at the top to 20 at the bottom.
    drawChannelLetters(g, column);

    auto largest = 0.0f;
    for (int i = 0; i < column.numBars; ++i)
    {
        const auto bar = column.bar(i);
        g.setColour(Palette::panel);
        g.fillRoundedRectangle(bar, 3.0f);

        const auto reduction = gainReductionDb[i];
        // The readout uses the largest reduction across the bars. It starts from zero, so negative
        // values never show, and above 0.05 dB it is drawn in the accent colour.
        largest = std::max(largest, reduction);
        g.setColour(Palette::accent);
        g.fillRect(bar.withHeight(juce::jlimit(0.0f, 1.0f, reduction / grFullScaleDb) * bar.getHeight()));
    }

    const auto bars = column.barsBelowLetters();
    const auto& scale = column.scale;
    g.setColour(Palette::textDim);
    g.setFont(getEmbeddedFont(std::min(0.5f * scale.getWidth(), 7.5f), false));
    for (auto mark : {0, 5, 10, 15, 20})
        g.drawText(juce::String(mark),
                   juce::Rectangle<float>(scale.getX() + 1.0f,
                                          bars.getY() + bars.getHeight() * (float)mark / grFullScaleDb - 6.0f,
                                          scale.getWidth() - 1.0f, 12.0f),
                   juce::Justification::centredLeft, false);

    g.setColour(largest > 0.05f ? Palette::accent : Palette::textDim);
    g.setFont(getEmbeddedFont(8.0f, true));
    g.drawText(juce::String(largest, 1), column.topRow, juce::Justification::centred, false);

    g.setColour(Palette::text);
    g.setFont(getEmbeddedFont(9.5f, true));
    g.drawText("GR", column.bottomRow, juce::Justification::centred, false);
}
