// What a DAW relies on across sessions: the state it saves restores a fresh instance exactly, and
// the component answers the PreSonus gain-reduction query.

#include "ComponentState.h"
#include "HostedPluginFixture.h"

#include <map>

namespace
{
// Maps each PARAM child's id to its value; a repeated id keeps the last value read, and a PARAM
// missing an attribute contributes an empty id or 0.0.
std::map<juce::String, double> parameterValuesOf(const juce::XmlElement& xml)
{
    std::map<juce::String, double> values;
    for (auto* param : xml.getChildWithTagNameIterator("PARAM"))
        values[param->getStringAttribute("id")] = param->getDoubleAttribute("value");
    return values;
}
} // namespace

TEST_F(HostedPlugin, SavedStateRestoresParametersAndSettingsInAFreshInstance)
{
    // A fixed seed keeps the randomised values, and so the outcome, the same on every run.
    juce::Random random(2024);
    // The gain-reduction meter is skipped here and in the host-view comparison below, so only
    // parameters this test sets are compared.
    auto* meter = &parameter("compGrMeter");
    for (auto* p : plugin->getParameters())
        if (p != meter)
            p->setValueNotifyingHost(random.nextFloat());

    auto saved = xmlOfBlob(componentStateOf(*plugin));
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->getTagName(), "PARAMETERS");

    // The settings have no host parameters; set them in the saved session as the editor would have.
    const std::map<juce::String, int> settings{
        {"osMode", 3}, {"osOffline", 2}, {"uiScale", 175}, {"detOs", 1}};
    for (const auto& [name, value] : settings)
        saved->setAttribute(name, value);
    // Read after the setting attributes are added; those attributes are not PARAM children, so the
    // count of 50 covers parameters only.
    const auto savedValues = parameterValuesOf(*saved);
    ASSERT_EQ(savedValues.size(), 50u);

    juce::String error;
    // A second instance from the same bundle, sample rate and block size; its state before the
    // restore supplies the defaults.
    auto fresh = vellox::host::loadVst3(juce::File(VELLOX_DEFAULT_BUNDLE), 48000.0, 512, error);
    ASSERT_NE(fresh, nullptr) << error;
    const auto defaults = parameterValuesOf(*xmlOfBlob(componentStateOf(*fresh)));

    setComponentState(*fresh, blobOfXml(*saved));
    auto restored = xmlOfBlob(componentStateOf(*fresh));
    ASSERT_NE(restored, nullptr);

    int movedFromDefault = 0;
    for (const auto& [id, value] : parameterValuesOf(*restored))
    {
        // at() throws for an id the saved state lacks, so an extra restored parameter also fails
        // the test.
        EXPECT_DOUBLE_EQ(value, savedValues.at(id)) << id;
        movedFromDefault += value != defaults.at(id) ? 1 : 0;
    }
    // Without this, the equality check above would also pass if nothing had been restored and
    // every value sat at its default.
    EXPECT_GT(movedFromDefault, 40) << "the randomised state must differ from the defaults";
    for (const auto& [name, value] : settings)
        EXPECT_EQ(restored->getIntAttribute(name), value) << name;

    // The host's own view of the parameters follows the restored state.
    for (int i = 0; i < plugin->getParameters().size(); ++i)
    {
        // Parameters are paired by index, relying on both instances loading the same bundle with
        // the same parameter order.
        auto* original = plugin->getParameters()[i];
        if (original == meter)
            continue;
        auto* copy = fresh->getParameters()[i];
        // Compared as display text of up to 64 characters.
        EXPECT_EQ(copy->getText(copy->getValue(), 64), original->getText(original->getValue(), 64))
            << original->getName(64);
    }
}

TEST_F(HostedPlugin, HostileComponentStateLeavesTheInstanceUnchanged)
{
    // A non-default attack makes the snapshot one that a wrongly accepted state would visibly
    // change.
    parameter("attack").setValueNotifyingHost(0.3f);
    const auto before = componentStateOf(*plugin);

    // The wrong-root and nested states would change "osMode" if they were accepted.
    auto wrongRoot = xmlOfBlob(before);
    ASSERT_NE(wrongRoot, nullptr);
    wrongRoot->setTagName("PARAMS");
    wrongRoot->setAttribute("osMode", 0);
    juce::String nested;
    // One hundred unclosed elements nested inside the root.
    for (int i = 0; i < 100; ++i)
        nested += "<a>";
    const auto deepNesting = blobOfText("<PARAMETERS osMode=\"0\">" + nested + "</PARAMETERS>");
    // Only the first 8 bytes of a valid state.
    const juce::MemoryBlock truncated(before.getData(), 8);

    for (const auto& hostile : {blobOfXml(*wrongRoot), truncated, deepNesting})
    {
        setComponentState(*plugin, hostile);
        // Each refused state must leave the saved state byte-for-byte as it was.
        EXPECT_EQ(componentStateOf(*plugin), before);
    }
}

TEST_F(HostedPlugin, ComponentAnswersTheGainReductionQuery)
{
    const auto reported = vellox::host::queryReportedGainReduction(*plugin);
    ASSERT_TRUE(reported.has_value());
    // The report must be present and at or below zero.
    EXPECT_LE(*reported, 0.0);

    // 4800 samples at 48 kHz is 0.1 s of silence.
    juce::AudioBuffer<float> silence(2, 4800);
    silence.clear();
    const auto result = vellox::host::render(*plugin, silence, nullptr, 48000.0, 512);
    ASSERT_TRUE(result.reportedGainReductionDb.has_value());
    // After silence the report must be exactly 0.0, not merely near it.
    EXPECT_EQ(*result.reportedGainReductionDb, 0.0) << "silence is not reduced";
}
