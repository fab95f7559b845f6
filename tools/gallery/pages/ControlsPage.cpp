// The front-panel controls in their states: knobs (filmstrip and drawn fallback) at several values and
// flashing, button banks with each row selected, lamps dark to lit, the power toggle, the mode and
// options buttons. Rendered at the panel's 100 % and 200 % UI scale (1.25 and 2.5 pixels per unit).
#include "GalleryRegistry.h"

#include "gui/DetentedKnob.h"
#include "gui/EmbeddedFonts.h"
#include "gui/GrLimitLamp.h"
#include "gui/KebabButton.h"
#include "gui/ModeButton.h"
#include "gui/Palette.h"
#include "gui/PowerLamp.h"
#include "gui/PowerToggle.h"
#include "gui/VelloxButtonBank.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// Each knob takes the next of these parameters; the board builds 20 knobs (12 silver, 8 trim), so
// the count must stay at or above that.
constexpr int knobParameterCount = 24;

// A bare processor whose parameters the gallery's knobs are bound to: -24..24 dB in 0.1 steps.
class GalleryProcessor : public juce::AudioProcessor
{
public:
    GalleryProcessor() : apvts(*this, nullptr, "PARAMETERS", createLayout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (int i = 0; i < knobParameterCount; ++i)
            layout.add(std::make_unique<juce::AudioParameterFloat>(
                juce::ParameterID("k" + juce::String(i), 1), "Knob " + juce::String(i),
                juce::NormalisableRange<float>(-24.0f, 24.0f, 0.1f), 0.0f));
        return layout;
    }

    // Sets the value before the knob is built on the parameter, so each knob starts at its own
    // value: normalised 0, 0.5 and 1 read -24, 0 and +24 dB.
    juce::RangedAudioParameter& knobParameter(int index, float normalised)
    {
        auto& parameter = *apvts.getParameter("k" + juce::String(index));
        parameter.setValueNotifyingHost(normalised);
        return parameter;
    }

    // These overrides do nothing; they fill AudioProcessor's pure virtual members so the class can
    // be instantiated, and only apvts is used.
    const juce::String getName() const override { return "Gallery"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

    juce::AudioProcessorValueTreeState apvts;
};

juce::String formatDb(float value)
{
    // Positive values get a plus sign and one decimal is always shown: 2.5 gives +2.5 dB, 0 gives
    // 0.0 dB, -3 gives -3.0 dB.
    return (value > 0.0f ? "+" : "") + juce::String(value, 1) + " dB";
}

// The board: controls laid out in logical units with a caption under each, on the panel's dark ground.
class ControlsBoard : public juce::Component
{
public:
    // Logical units; the pages snapshot at 1.25 and 2.5 times, giving images of 950 x 1100 and
    // 1900 x 2200 pixels.
    static constexpr int width = 760, height = 880;

    // Each add step places its controls and records their captions; paint draws only the ground,
    // captions and headings, and the child controls are painted over it.
    ControlsBoard()
    {
        setSize(width, height);
        addKnobRows();
        addBanks();
        addLampsAndSwitches();
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(Palette::header);
        for (const auto& [area, text] : captions)
        {
            g.setColour(Palette::textDim);
            g.setFont(getEmbeddedFont(8.0f, false));
            g.drawText(text, area, juce::Justification::centredTop, true);
        }
        for (const auto& [area, text] : headings)
        {
            g.setColour(Palette::text);
            g.setFont(getEmbeddedFont(11.0f, true));
            g.drawText(text, area, juce::Justification::centredLeft, true);
        }
    }

private:
    // Takes ownership, adds the component as a visible child and records a caption 12 units tall
    // just below it, 20 units wider on each side. The reference is taken before the pointer moves
    // into owned, which keeps the object alive as long as the board.
    template <typename ComponentType>
    ComponentType& place(std::unique_ptr<ComponentType> component, juce::Rectangle<int> bounds,
                         const juce::String& caption)
    {
        auto& ref = *component;
        component->setBounds(bounds);
        addAndMakeVisible(*component);
        captions.push_back(
            {juce::Rectangle<int>(bounds.getX() - 20, bounds.getBottom() + 2, bounds.getWidth() + 40, 12),
             caption});
        owned.push_back(std::move(component));
        return ref;
    }

    // Headings span the board less a 12-unit margin on each side.
    void heading(int y, const juce::String& text) { headings.push_back({{12, y, width - 24, 16}, text}); }

    // The knob is bound to the next gallery parameter, already set to the given normalised value;
    // when withFilmstrip is false no filmstrip is loaded, so the knob is shown without one.
    std::unique_ptr<DetentedKnob> silverKnob(float normalised, bool withFilmstrip)
    {
        auto knob = std::make_unique<DetentedKnob>(processor.knobParameter(nextParameter++, normalised),
                                                   Palette::knobCap, 270.0f,
                                                   juce::StringArray{"-24", "0", "+24"}, Palette::text);
        knob->label = "INPUT";
        knob->labelHeight = 14.0f;
        knob->valueToText = formatDb;
        knob->labelColour = Palette::text;
        knob->tickRing = true;
        knob->endLabelFontSize = 8.0f;
        if (withFilmstrip)
            loadFilmstrip(knob->filmstrip, "vellox_knob_silver.png", 150);
        return knob;
    }

    // The same pattern as silverKnob, with the trim cap, a -18..+18 end scale, the centre label at
    // the top, the seven-tick ring and a filmstripScale of 1.15.
    std::unique_ptr<DetentedKnob> trimKnob(float normalised, bool withFilmstrip)
    {
        auto knob = std::make_unique<DetentedKnob>(processor.knobParameter(nextParameter++, normalised),
                                                   Palette::trimKnobCap, 270.0f,
                                                   juce::StringArray{"-18", "0", "+18"}, juce::Colour());
        knob->label = "IN";
        knob->labelHeight = 12.0f;
        knob->valueToText = formatDb;
        knob->centreLabelAtTop = true;
        knob->sevenTickRing = true;
        knob->endLabelColour = Palette::text;
        knob->labelColour = Palette::text;
        knob->filmstripScale = 1.15f;
        if (withFilmstrip)
            loadFilmstrip(knob->filmstrip, "ombrel_knob_white.png", 150);
        return knob;
    }

    // The silver row steps 88 units per knob and 96 after the flashing one, so the filmstrip group
    // runs 12..364 and the drawn group 372..724, inside the 760-wide board. The trim row steps 70
    // and 90 and ends at 584.
    void addKnobRows()
    {
        heading(6, "Channel knobs: filmstrip, then drawn fallback");
        const float values[] = {0.0f, 0.5f, 1.0f};
        int x = 12;
        for (const bool withFilmstrip : {true, false})
        {
            for (const auto value : values)
            {
                place(silverKnob(value, withFilmstrip), {x, 24, 88, 100},
                      (withFilmstrip ? "strip " : "drawn ") + juce::String(value, 1));
                x += 88;
            }
            auto& flashing = place(silverKnob(0.7f, withFilmstrip), {x, 24, 88, 100},
                                   withFilmstrip ? "strip flashing" : "drawn flashing");
            // place returns the knob itself, so the flash starts on the child that will be
            // snapshotted.
            flashing.flashValue();
            x += 96;
        }

        heading(144, "Trim knobs: filmstrip, then drawn fallback");
        x = 12;
        for (const bool withFilmstrip : {true, false})
        {
            for (const auto value : values)
            {
                place(trimKnob(value, withFilmstrip), {x, 162, 62, 84},
                      (withFilmstrip ? "strip " : "drawn ") + juce::String(value, 1));
                x += 70;
            }
            auto& flashing = place(trimKnob(0.25f, withFilmstrip), {x, 162, 62, 84}, "flashing");
            flashing.flashValue();
            x += 90;
        }
    }

    void addBanks()
    {
        heading(268, "Ratio banks with each row selected; revision banks; a reset value pressing every row");
        const juce::StringArray ratioLabels{"ALL", "20", "12", "8", "4"};
        const std::vector<int> ratioValues{4, 3, 2, 1, 0};
        int x = 12;
        // ratioValues run 4 down to 0, so bank r selects value 4 - r: row 0 selects 4 (ALL) and
        // row 4 selects 0 (4).
        for (int row = 0; row < 5; ++row)
        {
            const int selected = ratioValues[static_cast<size_t>(row)];
            auto bank = std::make_unique<VelloxButtonBank>(
                ratioLabels, ratioValues, [selected] { return selected; }, nullptr, -1, false);
            bank->setCaption("RATIO");
            place(std::move(bank), {x, 288, 52, 165}, "row " + juce::String(row));
            x += 66;
        }

        const juce::StringArray revisionLabels{"A", "AE", "LN", "F", "H"};
        const std::vector<int> revisionValues{0, 1, 2, 3, 4};
        for (const int selected : {0, 4})
        {
            // These differ from the ratio banks by the last constructor argument, true here, and
            // show the first and the last revision selected.
            auto bank = std::make_unique<VelloxButtonBank>(
                revisionLabels, revisionValues, [selected] { return selected; }, nullptr, -1, true);
            bank->setCaption("REVISION");
            place(std::move(bank), {x, 288, 52, 165}, "labels right");
            x += 66;
        }

        auto allPressed = std::make_unique<VelloxButtonBank>(
            ratioLabels, ratioValues, [] { return 4; }, nullptr, 4, false);
        allPressed->setCaption("RATIO");
        place(std::move(allPressed), {x, 288, 52, 165}, "reset value");
        x += 66;

        auto uncaptioned = std::make_unique<VelloxButtonBank>(
            ratioLabels, ratioValues, [] { return 2; }, nullptr, -1, false);
        // Left without setCaption, for comparison with the captioned banks.
        place(std::move(uncaptioned), {x, 288, 52, 165}, "no caption");
    }

    void addLampsAndSwitches()
    {
        heading(478, "Power lamps (panel size, then enlarged), GR-limit lamps, fallbacks");
        const float levels[] = {0.0f, 0.5f, 1.0f};
        int x = 20;
        // Three groups of three lamps, one group per file name, stepping 34 units per lamp and 12
        // between groups; the last lamp ends at 332, clear of the GR-limit lamps from x 400.
        for (const auto* file : {"kordel_lamp_red.png", "kordel_lamp_green.png", "missing_lamp.png"})
        {
            for (const auto level : levels)
            {
                auto lamp = std::make_unique<PowerLamp>(file, juce::Colour(0xffe5382c));
                lamp->level = level;
                place(std::move(lamp), {x, 500, 16, 16}, juce::String(level, 1));
                x += 34;
            }
            x += 12;
        }
        x = 20;
        for (const auto level : levels)
        {
            auto lamp = std::make_unique<PowerLamp>("kordel_lamp_green.png", juce::Colour(0xff5ec24f));
            lamp->level = level;
            place(std::move(lamp), {x, 534, 48, 48}, "green " + juce::String(level, 1));
            x += 60;
        }

        x = 400;
        for (const bool withFilmstrip : {true, false})
        {
            for (const auto level : levels)
            {
                auto lamp = std::make_unique<GrLimitLamp>();
                // The second group gets no filmstrip, so it shows how GrLimitLamp draws without
                // one.
                if (withFilmstrip)
                    loadFilmstrip(lamp->filmstrip, "vellox_lamp_orange.png", GrLimitLamp::frameCount);
                lamp->shownLevel = level;
                place(std::move(lamp), {x, 504, 9, 9}, juce::String(level, 1));
                x += 30;
            }
            x += 10;
        }
        x = 400;
        for (const auto level : levels)
        {
            auto lamp = std::make_unique<GrLimitLamp>();
            loadFilmstrip(lamp->filmstrip, "vellox_lamp_orange.png", GrLimitLamp::frameCount);
            lamp->shownLevel = level;
            place(std::move(lamp), {x, 534, 48, 48}, "GR " + juce::String(level, 1));
            x += 60;
        }

        heading(606, "Power toggle on/off (artwork, drawn), mode and options buttons");
        x = 20;
        for (const bool withArtwork : {true, false})
            for (const bool on : {true, false})
            {
                auto toggle = std::make_unique<PowerToggle>();
                toggle->isOn = on;
                // Clearing both images leaves the second pair without artwork.
                if (!withArtwork)
                    toggle->offImage = toggle->onImage = juce::Image();
                place(std::move(toggle), {x, 628, 26, 30}, juce::String(on ? "on" : "off"));
                x += 46;
            }

        x = 220;
        const std::pair<juce::Button::ButtonState, const char*> states[] = {
            {juce::Button::buttonNormal, "normal"},
            {juce::Button::buttonOver, "hover"},
            {juce::Button::buttonDown, "down"}};
        for (const auto& [state, name] : states)
        {
            auto button = std::make_unique<ModeButton>();
            button->setButtonText("Dual Mono");
            // After placing: becoming visible resets a button's state from the (absent) mouse.
            place(std::move(button), {x, 630, 120, 24}, name).setState(state);
            x += 130;
        }
        auto disabled = std::make_unique<ModeButton>();
        disabled->setButtonText("Summed S/C with a long name");
        disabled->setEnabled(false);
        place(std::move(disabled), {220, 680, 120, 24}, "disabled, ellipsis");

        x = 380;
        for (const auto& [state, name] : states)
        {
            place(std::make_unique<KebabButton>(), {x, 681, 22, 22}, name).setState(state);
            x += 50;
        }

        heading(730, "Knob value flash: hold, half faded, label fading back in");
        x = 12;
        // Calling timerCallback directly advances the flash by an exact number of ticks with no
        // running timer, so each knob is caught at a repeatable point; 0 ticks is the state right
        // after flashValue.
        for (const int ticks : {0, 59, 64, 69})
        {
            auto knob = silverKnob(0.35f, true);
            knob->flashValue();
            for (int tick = 0; tick < ticks; ++tick)
                knob->timerCallback();
            place(std::move(knob), {x, 750, 88, 100}, juce::String(ticks) + " ticks");
            x += 100;
        }
    }

    // Declared before owned, so it is destroyed after the controls bound to its parameters.
    GalleryProcessor processor;
    int nextParameter = 0;
    std::vector<std::unique_ptr<juce::Component>> owned;
    // Rectangles in board units with their texts, filled by place and heading and read only by
    // paint.
    std::vector<std::pair<juce::Rectangle<int>, juce::String>> captions, headings;
};

// A fresh board is built for each render and snapshotted with its children; the image is its 760 x
// 880 bounds times the scale.
juce::Image renderBoard(float scale)
{
    ControlsBoard board;
    return board.createComponentSnapshot(board.getLocalBounds(), true, scale);
}

GalleryPageRegistration controls100{"controls_100", []
                                    {
                                        return renderBoard(1.25f);
                                    }};
GalleryPageRegistration controls200{"controls_200", []
                                    {
                                        return renderBoard(2.5f);
                                    }};
} // namespace
