#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Choice enumerations: a choice parameter's index is the position of its name in the matching list.
enum class StereoMode
{
    stereo = 0,
    dualMono,
    midSide
};

enum class Revision
{
    revA = 0,
    revAE,
    ln,
    revF,
    revH
};

enum class Ratio
{
    r4 = 0,
    r8,
    r12,
    r20,
    all
};

enum class SidechainSource
{
    internal = 0,
    external
};

enum class DisplayMode
{
    compCurve = 0,
    grHistory,
    scEq
};

enum class LookMode
{
    off = 0,
    behind5ms,
    behind10ms,
    ahead5ms,
    ahead10ms,
    ahead20ms
};

// Built when the library loads and only read afterwards.
extern const juce::StringArray ratioChoices;
extern const juce::StringArray stereoModeChoices;
extern const juce::StringArray revisionChoices;
extern const juce::StringArray scSourceChoices;
extern const juce::StringArray dispModeChoices;
extern const juce::StringArray lookModeChoices;

// Sidechain EQ bands 1..4: frequency range, default frequency and default Q.
struct ScEqBandSpec
{
    double minHz, maxHz, defaultHz, defaultQ;
};
const ScEqBandSpec& getScEqBandSpec(int band);
constexpr int numScEqBands = 4;

juce::ParameterID makeParameterId(const juce::String& base, const juce::String& suffix);

juce::String formatGrLimit(float value, int maximumLength);
juce::String formatOneDecimal(float value, int maximumLength);

void addChannelParameters(juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                          const juce::String& suffix);
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
