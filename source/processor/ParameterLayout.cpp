/*
 * Builds the plugin's parameter layout: two full channel strips, one with no suffix and one with
 * "B", then shared trims, saturation, mode choices and two switches. Every ID goes through
 * makeParameterId, so an ID is the base name plus the suffix, such as "attack" and "attackB". The
 * choice lists are file-scope arrays whose order must match the enums in the header, because a
 * choice index is read as the enum value. The sidechain EQ bands come from one four-row table,
 * which both the layout and getScEqBandSpec read.
 */
#include "processor/ParameterLayout.h"

const juce::StringArray ratioChoices{"4", "8", "12", "20", "All"};
const juce::StringArray stereoModeChoices{"Stereo", "Dual Mono", "M/S"};
const juce::StringArray revisionChoices{"Rev A", "Rev AE", "LN", "Rev F", "Rev H"};
const juce::StringArray scSourceChoices{"Internal", "External"};
const juce::StringArray dispModeChoices{"Comp Curve", "GR History", "SC EQ"};
const juce::StringArray lookModeChoices{"Off",        "Behind 5 ms", "Behind 10 ms",
                                        "Ahead 5 ms", "Ahead 10 ms", "Ahead 20 ms"};

namespace
{
constexpr int parameterVersionHint = 1;

// Each row gives one band's minimum Hz, maximum Hz, default Hz and default Q. Band 1 is row 0.
const ScEqBandSpec scEqBands[numScEqBands] = {
    {30.0, 300.0, 80.0, 0.707},
    {100.0, 2000.0, 300.0, 0.9},
    {500.0, 8000.0, 1500.0, 0.9},
    {2000.0, 18000.0, 6000.0, 0.707},
};

using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using FloatAttributes = juce::AudioParameterFloatAttributes;

void addFloat(Layout& layout, const juce::String& id, const juce::String& suffix, const juce::String& name,
              juce::NormalisableRange<float> range, float defaultValue,
              FloatAttributes attributes = FloatAttributes())
{
    // The display name also carries the suffix, so channel B's parameters show as, for example,
    // "InputB".
    layout.add(std::make_unique<juce::AudioParameterFloat>(makeParameterId(id, suffix), name + suffix, range,
                                                           defaultValue, attributes));
}
} // namespace

const ScEqBandSpec& getScEqBandSpec(int band)
{
    // Band numbers outside 1..4 are clamped rather than rejected, so band 0 reads band 1's row and
    // band 9 reads band 4's.
    return scEqBands[juce::jlimit(1, numScEqBands, band) - 1];
}

juce::ParameterID makeParameterId(const juce::String& base, const juce::String& suffix)
{
    // Every parameter gets the same version hint.
    return juce::ParameterID(base + suffix, parameterVersionHint);
}

juce::String formatGrLimit(float value, int)
{
    // Values up to 0.5 count as no limit.
    if (value <= 0.5f)
        return "Off";

    // Maps 0..100 linearly to a ceiling from 20 dB down to 0 dB. For example, 50 gives 20 - 0.5 *
    // 20 = 10 and shows "10 dB".
    const double ceilingDb = 20.0 - juce::jlimit(0.0, 100.0, static_cast<double>(value)) / 100.0 * 20.0;
    // Values above 97.5 leave less than 0.5 dB of ceiling and show "AMP" instead of "0 dB".
    if (ceilingDb < 0.5)
        return "AMP";

    return juce::String(juce::roundToInt(ceilingDb)) + " dB";
}

juce::String formatOneDecimal(float value, int)
{
    return juce::String(value, 1);
}

void addChannelParameters(Layout& layout, const juce::String& suffix)
{
    addFloat(layout, "input", suffix, "Input", {-24.0f, 24.0f, 0.1f, 1.0f}, 0.0f);
    addFloat(layout, "output", suffix, "Output", {-24.0f, 24.0f, 0.1f, 1.0f}, 0.0f);
    // Attack and release are plain 0..1 positions with interval 0, so they move continuously. The
    // default sits at mid-travel.
    addFloat(layout, "attack", suffix, "Attack", {0.0f, 1.0f, 0.0f, 1.0f}, 0.5f);
    addFloat(layout, "release", suffix, "Release", {0.0f, 1.0f, 0.0f, 1.0f}, 0.5f);
    // Default index 0 selects "4", the first entry of ratioChoices.
    layout.add(std::make_unique<juce::AudioParameterChoice>(makeParameterId("ratio", suffix),
                                                            "Ratio" + suffix, ratioChoices, 0));
    addFloat(layout, "mix", suffix, "Mix", {0.0f, 100.0f, 0.1f, 1.0f}, 100.0f);
    addFloat(layout, "scHpf", suffix, "SC HPF", {20.0f, 250.0f, 1.0f, 1.0f}, 20.0f);
    addFloat(layout, "grLimit", suffix, "GR Limit", {0.0f, 100.0f, 0.1f, 1.0f}, 0.0f,
             FloatAttributes().withStringFromValueFunction(formatGrLimit));

    // Gives IDs such as scEqFreq1, scEqGain1 and scEqQ1, or scEqFreq1B for channel B.
    for (int band = 1; band <= numScEqBands; ++band)
    {
        const auto& spec = getScEqBandSpec(band);
        const juce::String n(band);
        // A skew of 0.4 gives the lower frequencies more of the knob travel. Each band's range and
        // default come from its table row.
        addFloat(layout, "scEqFreq" + n, suffix, "SC EQ " + n + " Freq",
                 {static_cast<float>(spec.minHz), static_cast<float>(spec.maxHz), 1.0f, 0.4f},
                 static_cast<float>(spec.defaultHz));
        addFloat(layout, "scEqGain" + n, suffix, "SC EQ " + n + " Gain", {-12.0f, 12.0f, 0.1f, 1.0f}, 0.0f);
        // A skew of 0.25 gives low Q values most of the travel across 0.1..24. The text shows one
        // decimal.
        addFloat(layout, "scEqQ" + n, suffix, "SC EQ " + n + " Q", {0.1f, 24.0f, 0.0f, 0.25f},
                 static_cast<float>(spec.defaultQ),
                 FloatAttributes().withStringFromValueFunction(formatOneDecimal));
    }
}

Layout createParameterLayout()
{
    Layout layout;
    // Channel A takes the empty suffix, so its IDs are the bare base names.
    addChannelParameters(layout, "");
    addChannelParameters(layout, "B");

    const juce::String noSuffix;
    addFloat(layout, "inputTrim", noSuffix, "Input Trim", {-18.0f, 18.0f, 0.1f, 1.0f}, 0.0f);
    addFloat(layout, "outputTrim", noSuffix, "Output Trim", {-18.0f, 18.0f, 0.1f, 1.0f}, 0.0f);
    addFloat(layout, "saturation", noSuffix, "Saturation", {0.0f, 1.0f, 0.001f, 1.0f}, 0.0f);

    using ChoiceAttributes = juce::AudioParameterChoiceAttributes;
    // Wraps choice creation. The automatable flag defaults to true and is passed through the
    // choice attributes.
    auto addChoice = [&layout](const char* id, const char* name, const juce::StringArray& choices,
                               int defaultIndex, bool automatable = true)
    {
        layout.add(
            std::make_unique<juce::AudioParameterChoice>(makeParameterId(id, {}), name, choices, defaultIndex,
                                                         ChoiceAttributes().withAutomatable(automatable)));
    };
    addChoice("stereoMode", "Stereo Mode", stereoModeChoices, 0);
    // Default index 4 selects "Rev H".
    addChoice("revision", "Revision", revisionChoices, 4);
    addChoice("scSource", "SC Input", scSourceChoices, 0);
    // Display and look modes pass false, so they are not offered for host automation.
    addChoice("dispMode", "Display", dispModeChoices, 0, false);
    addChoice("lookMode", "Look", lookModeChoices, 0, false);

    layout.add(std::make_unique<juce::AudioParameterBool>(makeParameterId("bypass", {}), "Bypass", false));
    layout.add(std::make_unique<juce::AudioParameterBool>(makeParameterId("sumSc", {}), "Summed S/C", false));
    return layout;
}
