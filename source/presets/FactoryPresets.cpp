/*
 * Turns a fixed table of factory presets into named presets, each a list of parameter-id and value
 * pairs. Most values are written twice, under the base id and the "B" id, so both parameter sets
 * get the same setting; saturation and revision are written once. An EQ gain is added only when it
 * is not flat, so the other bands get no entry at all. createFactoryPresets builds one preset per
 * table row, in table order.
 */
#include "presets/FactoryPresets.h"

#include <array>
#include <cmath>

namespace
{
// clang-format off
constexpr std::array<FactoryPresetSpec, numFactoryPresets> factoryTable{{
    // name                  category     rev  in    out  attack release ratio mix  scHpf  sat    EQ gains 1..4
    {"Vocal Level",          "Vocal",     2,   6,   -3,  0.55f, 0.45f,  0,  100,  80, 0.15f, {0, 0, 0, 0}},
    {"Vocal Smooth",         "Vocal",     4,   5,   -2,  0.35f, 0.35f,  0,  100,  80, 0.1f,  {0, 0, 0, 0}},
    {"Vocal Aggressive",     "Vocal",     0,  10,   -6,  0.75f, 0.55f,  1,  100, 100, 0.3f,  {0, 0, 0, 0}},
    {"Vocal Warm Drive",     "Vocal",     1,   8,   -4,  0.45f, 0.4f,   0,  100,  80, 0.45f, {0, 0, 0, 0}},
    {"Modern Vocal",         "Vocal",     3,   5,   -2,  0.5f,  0.4f,   0,  100,  90, 0.06f, {0, 0, 0, 0}},
    {"Backing Glue",         "Vocal",     2,   4,   -2,  0.3f,  0.3f,   0,  100,  90, 0.1f,  {0, 0, 0, 0}},
    {"Snare Crack",          "Drums",     0,   8,   -4,  0.8f,  0.55f,  1,  100,  20, 0.3f,  {0, 0, 0, 0}},
    {"Snare Fat",            "Drums",     1,   7,   -3,  0.25f, 0.45f,  0,  100,  20, 0.25f, {0, 0, 0, 0}},
    {"Kick Punch",           "Drums",     2,   6,   -3,  0.35f, 0.5f,   0,  100,  60, 0.2f,  {0, 0, 0, 0}},
    {"Room Smash",           "Drums",     0,  12,   -8,  0.9f,  0.7f,   3,  100,  20, 0.45f, {0, 0, 0, 0}},
    {"Overhead Glue",        "Drums",     3,   4,   -2,  0.3f,  0.35f,  0,  100, 120, 0.08f, {0, 0, 0, 0}},
    {"Parallel Punch",       "Drums",     0,  14,   -6,  0.9f,  0.65f,  3,   40,  20, 0.35f, {0, 0, 0, 0}},
    {"Bass Level",           "Bass",      4,   6,   -3,  0.4f,  0.4f,   0,  100,  60, 0.1f,  {0, 0, 0, 0}},
    {"Bass Sustain",         "Bass",      2,   9,   -5,  0.2f,  0.6f,   1,  100,  50, 0.3f,  {0, 0, 0, 0}},
    {"Bass Grit",            "Bass",      0,   7,   -3,  0.7f,  0.45f,  0,  100,  80, 0.28f, {0, 0, 0, 0}},
    {"Fat Bass",             "Bass",      1,   8,   -4,  0.3f,  0.5f,   0,  100,  50, 0.4f,  {0, 0, 0, 0}},
    {"Rhythm Guitar",        "Guitar",    2,   5,   -2,  0.45f, 0.45f,  0,  100,  60, 0.15f, {0, 0, 0, 0}},
    {"Guitar Sustain",       "Guitar",    1,   9,   -4,  0.25f, 0.65f,  1,  100,  60, 0.3f,  {0, 0, 0, 0}},
    {"Acoustic Clean",       "Guitar",    4,   4,   -2,  0.4f,  0.4f,   0,  100,  80, 0.05f, {0, 0, 0, 0}},
    {"Bus Glue",             "Bus",       3,   3,   -1,  0.3f,  0.3f,   0,  100,  20, 0.08f, {0, 0, 0, 0}},
    {"Drum Bus",             "Bus",       1,   6,   -3,  0.55f, 0.45f,  0,  100,  40, 0.25f, {0, 0, 0, 0}},
    {"Mix Glue 2-Bus",       "Bus",       4,   3,   -1,  0.25f, 0.3f,   0,  100,  40, 0.06f, {0, 0, 0, 0}},
    {"Master Gentle",        "Master",    4,   2,   -1,  0.25f, 0.3f,   0,  100,  30, 0.05f, {0, 0, 0, 0}},
    {"Master Transparent",   "Master",    3,   2,   -1,  0.3f,  0.35f,  0,  100,  30, 0.03f, {0, 0, 0, 0}},
    {"All Buttons Slam",     "FX",        0,  12,   -8,  0.95f, 0.9f,   4,  100,  20, 0.6f,  {0, 0, 0, 0}},
    {"Pump",                 "FX",        0,  12,   -6,  0.85f, 0.2f,   1,  100,  20, 0.35f, {0, 0, 0, 0}},
    {"Lo-Fi Crush",          "FX",        1,  14,   -6,  0.9f,  0.7f,   2,  100,  20, 0.9f,  {0, 0, 0, 0}},
    {"Explode Parallel",     "FX",        1,  16,   -6,  0.95f, 0.75f,  4,   50,  20, 0.55f, {0, 0, 0, 0}},
    {"SC De-Ess",            "Sidechain", 4,   8,   -4,  0.75f, 0.5f,   1,  100,  20, 0.15f, {0, 0, 0, 9}},
    {"SC Kick Focus",        "Sidechain", 2,   7,   -3,  0.4f,  0.5f,   0,  100,  20, 0.15f, {-8, 0, 0, 0}},
    {"SC Presence",          "Sidechain", 2,   6,   -3,  0.5f,  0.45f,  0,  100,  20, 0.15f, {0, 0, 6, 0}},
}};
// clang-format on

// Below this magnitude an EQ gain counts as flat and the band is left at its default.
constexpr float flatEqGainDb = 0.001f;
} // namespace

juce::String getFactoryRevisionLabel(int revision)
{
    // "Rev LN" deliberately differs from the revision parameter's own choice text "LN".
    static const char* const labels[] = {"Rev A", "Rev AE", "Rev LN", "Rev F", "Rev H"};
    // Out-of-range revisions clamp to the nearest label, e.g. 7 gives "Rev H" and −1 gives "Rev
    // A".
    return labels[juce::jlimit(0, 4, revision)];
}

void addChannelValue(FactoryPreset& preset, const juce::String& parameterId, float value)
{
    // One pair for each set, e.g. "ratio" and "ratioB" with the same value.
    preset.values.emplace_back(parameterId, value);
    preset.values.emplace_back(parameterId + "B", value);
}

FactoryPreset makeFactoryPreset(const FactoryPresetSpec& spec)
{
    FactoryPreset preset;
    // Row "Vocal Level", revision 2, becomes "Vocal Level (Rev LN)".
    preset.name = juce::String(spec.name) + " (" + getFactoryRevisionLabel(spec.revision) + ")";
    preset.category = spec.category;

    addChannelValue(preset, "input", spec.input);
    addChannelValue(preset, "output", spec.output);
    addChannelValue(preset, "attack", spec.attack);
    addChannelValue(preset, "release", spec.release);
    // The ratio column is an integer choice index, stored as a float like every other value.
    addChannelValue(preset, "ratio", static_cast<float>(spec.ratio));
    addChannelValue(preset, "mix", spec.mix);
    addChannelValue(preset, "scHpf", spec.scHpf);
    // These two have no "B" twin and are written once.
    preset.values.emplace_back("saturation", spec.saturation);
    preset.values.emplace_back("revision", static_cast<float>(spec.revision));

    for (int band = 1; band <= 4; ++band)
    {
        const float gain = spec.scEqGain[band - 1];
        // "SC De-Ess" with gains {0, 0, 0, 9} adds only scEqGain4 and scEqGain4B.
        if (std::abs(gain) > flatEqGainDb)
            addChannelValue(preset, "scEqGain" + juce::String(band), gain);
    }
    return preset;
}

std::vector<FactoryPreset> createFactoryPresets()
{
    std::vector<FactoryPreset> presets;
    // One preset per table row, in table order.
    presets.reserve(factoryTable.size());
    for (const auto& spec : factoryTable)
        presets.push_back(makeFactoryPreset(spec));
    return presets;
}
