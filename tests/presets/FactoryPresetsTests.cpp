/*
 * Checks the factory preset table: 31 rows whose names end in a revision label, grouped into
 * consecutive category runs, each carrying an ordered list of parameter id and value pairs. The
 * helpers below rebuild the expected lists, so any change in pair order or in which pairs appear
 * fails the comparison. makeFactoryPreset is also driven directly to show how near-zero EQ gains
 * are dropped and how revision numbers are clamped to labels.
 */
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

namespace
{
using Pairs = std::vector<std::pair<juce::String, float>>;

// Builds the expected 16-pair common block: each setting followed by its B twin, then saturation
// and revision once each.
Pairs commonPairs(float input, float output, float attack, float release, float ratio, float mix, float scHpf,
                  float saturation, float revision)
{
    return {{"input", input},      {"inputB", input},     {"output", output},
            {"outputB", output},   {"attack", attack},    {"attackB", attack},
            {"release", release},  {"releaseB", release}, {"ratio", ratio},
            {"ratioB", ratio},     {"mix", mix},          {"mixB", mix},
            {"scHpf", scHpf},      {"scHpfB", scHpf},     {"saturation", saturation},
            {"revision", revision}};
}

// Appends one side-chain EQ gain and its B twin after the common block, giving 18 pairs.
Pairs withEq(Pairs pairs, const juce::String& id, float gain)
{
    pairs.emplace_back(id, gain);
    pairs.emplace_back(id + "B", gain);
    return pairs;
}
} // namespace

TEST(FactoryPresets, NamesAndCategoriesInTableOrder)
{
    const auto presets = createFactoryPresets();
    const char* const expectedNames[] = {
        "Vocal Level (Rev LN)",      "Vocal Smooth (Rev H)",   "Vocal Aggressive (Rev A)",
        "Vocal Warm Drive (Rev AE)", "Modern Vocal (Rev F)",   "Backing Glue (Rev LN)",
        "Snare Crack (Rev A)",       "Snare Fat (Rev AE)",     "Kick Punch (Rev LN)",
        "Room Smash (Rev A)",        "Overhead Glue (Rev F)",  "Parallel Punch (Rev A)",
        "Bass Level (Rev H)",        "Bass Sustain (Rev LN)",  "Bass Grit (Rev A)",
        "Fat Bass (Rev AE)",         "Rhythm Guitar (Rev LN)", "Guitar Sustain (Rev AE)",
        "Acoustic Clean (Rev H)",    "Bus Glue (Rev F)",       "Drum Bus (Rev AE)",
        "Mix Glue 2-Bus (Rev H)",    "Master Gentle (Rev H)",  "Master Transparent (Rev F)",
        "All Buttons Slam (Rev A)",  "Pump (Rev A)",           "Lo-Fi Crush (Rev AE)",
        "Explode Parallel (Rev AE)", "SC De-Ess (Rev H)",      "SC Kick Focus (Rev LN)",
        "SC Presence (Rev LN)"};
    // Run lengths add up to 6+6+4+3+3+2+4+3 = 31, one for each row.
    const std::pair<const char*, int> categoryRuns[] = {{"Vocal", 6},  {"Drums", 6},    {"Bass", 4},
                                                        {"Guitar", 3}, {"Bus", 3},      {"Master", 2},
                                                        {"FX", 4},     {"Sidechain", 3}};

    ASSERT_EQ(presets.size(), 31u);
    for (size_t i = 0; i < presets.size(); ++i)
        EXPECT_EQ(presets[i].name, expectedNames[i]) << "row " << i + 1;

    size_t row = 0;
    for (const auto& [category, count] : categoryRuns)
        for (int i = 0; i < count; ++i, ++row)
            EXPECT_EQ(presets[row].category, category) << "row " << row + 1;
    // Ending exactly at the table size shows the runs cover every row with none left over.
    EXPECT_EQ(row, presets.size());
}

TEST(FactoryPresets, RowsYieldTheirValuePairsInLoadingOrder)
{
    const auto presets = createFactoryPresets();
    // Rows are numbered from 1; the last argument is the revision, and rows 1, 12 and 29 give 2, 0
    // and 4, matching Rev LN, Rev A and Rev H in their names.
    const std::pair<int, Pairs> cases[] = {
        {1, commonPairs(6, -3, 0.55f, 0.45f, 0, 100, 80, 0.15f, 2)},
        {12, commonPairs(14, -6, 0.9f, 0.65f, 3, 40, 20, 0.35f, 0)},
        {29, withEq(commonPairs(8, -4, 0.75f, 0.5f, 1, 100, 20, 0.15f, 4), "scEqGain4", 9)},
        {30, withEq(commonPairs(7, -3, 0.4f, 0.5f, 0, 100, 20, 0.15f, 2), "scEqGain1", -8)},
        {31, withEq(commonPairs(6, -3, 0.5f, 0.45f, 0, 100, 20, 0.15f, 2), "scEqGain3", 6)},
    };
    for (const auto& [row, expected] : cases)
    {
        // Converts the 1-based row to a vector index.
        const auto& values = presets[static_cast<size_t>(row - 1)].values;
        ASSERT_EQ(values.size(), expected.size()) << "row " << row;
        for (size_t i = 0; i < values.size(); ++i)
        {
            EXPECT_EQ(values[i].first, expected[i].first) << "row " << row << " pair " << i;
            EXPECT_FLOAT_EQ(values[i].second, expected[i].second) << "row " << row << " " << values[i].first;
        }
    }
}

TEST(FactoryPresets, NearlyFlatEqGainsAddNoPairAndRevisionLabelsClamp)
{
    // Of the four EQ gains, 0.001 and -0.001 are dropped as nearly flat while 0.0011 and -0.002
    // are kept, so 16 common pairs plus two EQ pairs make 20.
    FactoryPresetSpec spec{"Test", "FX", 9,   0,  0, 0.5f,
                           0.5f,   0,    100, 20, 0, {0.001f, -0.001f, 0.0011f, -0.002f}};
    const auto preset = makeFactoryPreset(spec);

    // Revision 9 lies above the range and clamps to the label that revision 4 gets in row 29, Rev
    // H.
    EXPECT_EQ(preset.name, "Test (Rev H)");
    ASSERT_EQ(preset.values.size(), 20u);
    // EQ pairs are numbered from 1, so the third and fourth gains become scEqGain3 and scEqGain4,
    // each followed by its B twin.
    EXPECT_EQ(preset.values[16].first, "scEqGain3");
    EXPECT_EQ(preset.values[17].first, "scEqGain3B");
    EXPECT_EQ(preset.values[18].first, "scEqGain4");
    EXPECT_FLOAT_EQ(preset.values[19].second, -0.002f);

    // Below the range, -3 clamps to the label of revision 0.
    EXPECT_EQ(getFactoryRevisionLabel(-3), "Rev A");
    EXPECT_EQ(getFactoryRevisionLabel(2), "Rev LN");
}
