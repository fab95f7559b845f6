// What a DAW sees of the plug-in through VST3: its parameters, bus layouts and bypass.

#include "HostedPluginFixture.h"

namespace
{
// One expected host parameter. The choice texts stay empty for parameters that are not choices,
// and the automatable flag defaults to true.
struct ExpectedParameter
{
    ExpectedParameter(juce::String i, juce::String n, juce::String d, juce::StringArray c = {}, bool a = true)
        : id(std::move(i)), name(std::move(n)), defaultText(std::move(d)), choices(std::move(c)),
          automatable(a)
    {
    }

    juce::String id, name, defaultText;
    juce::StringArray choices;
    bool automatable;
};

// Lists the 20 parameters of one channel: 8 controls plus 3 per EQ band for 4 bands. The suffix is
// "" for channel A and "B" for channel B.
std::vector<ExpectedParameter> channelParameters(const juce::String& suffix)
{
    const juce::StringArray ratios{"4", "8", "12", "20", "All"};
    std::vector<ExpectedParameter> list = {
        {"input", "Input", "0.0"},         {"output", "Output", "0.0"},
        {"attack", "Attack", "0.5000000"}, {"release", "Release", "0.5000000"},
        {"ratio", "Ratio", "4", ratios},   {"mix", "Mix", "100.0"},
        {"scHpf", "SC HPF", "20"},         {"grLimit", "GR Limit", "Off"},
    };
    // Default frequency and Q text for each band, in band order.
    const char* bandDefaults[4][2] = {{"80", "0.7"}, {"300", "0.9"}, {"1500", "0.9"}, {"6000", "0.7"}};
    for (int band = 1; band <= 4; ++band)
    {
        const juce::String n(band);
        list.push_back({"scEqFreq" + n, "SC EQ " + n + " Freq", bandDefaults[band - 1][0]});
        list.push_back({"scEqGain" + n, "SC EQ " + n + " Gain", "0.0"});
        list.push_back({"scEqQ" + n, "SC EQ " + n + " Q", bandDefaults[band - 1][1]});
    }
    for (auto& parameter : list)
    {
        // The suffix goes on both id and name: scEqQ4 becomes scEqQ4B, named "SC EQ 4 QB".
        parameter.id += suffix;
        parameter.name += suffix;
    }
    return list;
}

std::vector<ExpectedParameter> allParameters()
{
    // The host order is channel A, then channel B, then the 11 globals: 20 + 20 + 11 = 51.
    auto list = channelParameters("");
    auto channelB = channelParameters("B");
    list.insert(list.end(), channelB.begin(), channelB.end());
    const std::vector<ExpectedParameter> globals = {
        {"inputTrim", "Input Trim", "0.0"},
        {"outputTrim", "Output Trim", "0.0"},
        {"saturation", "Saturation", "0.000"},
        {"stereoMode", "Stereo Mode", "Stereo", {"Stereo", "Dual Mono", "M/S"}},
        {"revision", "Revision", "Rev H", {"Rev A", "Rev AE", "LN", "Rev F", "Rev H"}},
        {"scSource", "SC Input", "Internal", {"Internal", "External"}},
        {"dispMode", "Display", "Comp Curve", {"Comp Curve", "GR History", "SC EQ"}, false},
        {"lookMode",
         "Look",
         "Off",
         {"Off", "Behind 5 ms", "Behind 10 ms", "Ahead 5 ms", "Ahead 10 ms", "Ahead 20 ms"},
         false},
        {"bypass", "Bypass", "Off"},
        {"sumSc", "Summed S/C", "Off"},
        {"compGrMeter", "Comp GR", "0.00", {}, false},
    };
    list.insert(list.end(), globals.begin(), globals.end());
    return list;
}

using Set = juce::AudioChannelSet;
} // namespace

TEST_F(HostedPlugin, SeesFiftyOneParametersInOrder)
{
    const auto expected = allParameters();
    const auto& parameters = plugin->getParameters();
    ASSERT_EQ(parameters.size(), static_cast<int>(expected.size()));

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& want = expected[i];
        auto* p = parameters[static_cast<int>(i)];
        auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*>(p);
        ASSERT_NE(withId, nullptr);
        SCOPED_TRACE(want.id.toStdString());
        // The host sees a numeric VST3 id derived from each string id, not the string itself.
        EXPECT_EQ(withId->getParameterID(), vellox::host::vst3ParameterNumberFor(want.id));
        EXPECT_EQ(p->getName(64), want.name);
        // The host asks for the default by rendering the default normalised value as text.
        EXPECT_EQ(p->getText(p->getDefaultValue(), 64), want.defaultText);
        EXPECT_EQ(p->isAutomatable(), want.automatable);
        // A host lists a choice by asking for the text of each step.
        for (int choice = 0; choice < want.choices.size(); ++choice)
            EXPECT_EQ(
                p->getText(static_cast<float>(choice) / static_cast<float>(want.choices.size() - 1), 64),
                want.choices[choice]);
    }
}

TEST_F(HostedPlugin, ValueTextsReachTheHost)
{
    auto& grLimit = parameter("grLimitB");
    // At the middle of its range the GR limit reads 10 dB; at the top it reads AMP.
    EXPECT_EQ(grLimit.getText(0.5f, 64), "10 dB");
    EXPECT_EQ(grLimit.getText(1.0f, 64), "AMP");
    auto& q = parameter("scEqQ4");
    EXPECT_EQ(q.getText(1.0f, 64), "24.0");
}

TEST_F(HostedPlugin, BypassAndMeterParameters)
{
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    // The host's bypass must be the very same object as the "bypass" parameter.
    EXPECT_EQ(bypass, &parameter("bypass"));

    auto* last = plugin->getParameters().getLast();
    // The meter parameter comes last and cannot be automated.
    EXPECT_EQ(last, &parameter("compGrMeter"));
    EXPECT_FALSE(last->isAutomatable());
}

TEST_F(HostedPlugin, BusLayouts)
{
    // There are two inputs, main and sidechain, and one main output.
    EXPECT_EQ(plugin->getBusCount(true), 2);
    EXPECT_EQ(plugin->getBusCount(false), 1);
    EXPECT_FALSE(plugin->getBus(true, 1)->isEnabled()) << "the sidechain starts disabled";

    // Builds a layout whose output matches the main input.
    auto layout = [](const Set& main, const Set& sidechain)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add(main);
        l.inputBuses.add(sidechain);
        l.outputBuses.add(main);
        return l;
    };
    struct Case
    {
        juce::AudioProcessor::BusesLayout layout;
        bool accepted;
        const char* what;
    };
    // A mono or stereo main input is accepted with a sidechain that is off, mono or stereo. A 5.1
    // main input or a three-channel sidechain is refused.
    const Case cases[] = {
        {layout(Set::stereo(), Set::disabled()), true, "stereo, sidechain off"},
        {layout(Set::stereo(), Set::mono()), true, "stereo, mono sidechain"},
        {layout(Set::stereo(), Set::stereo()), true, "stereo, stereo sidechain"},
        {layout(Set::mono(), Set::disabled()), true, "mono, sidechain off"},
        {layout(Set::create5point1(), Set::disabled()), false, "5.1"},
        {layout(Set::stereo(), Set::createLCR()), false, "three-channel sidechain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plugin->checkBusesLayoutSupported(c.layout), c.accepted) << c.what;

    juce::AudioProcessor::BusesLayout monoToStereo;
    monoToStereo.inputBuses.add(Set::mono());
    monoToStereo.inputBuses.add(Set::disabled());
    monoToStereo.outputBuses.add(Set::stereo());
    // A mono input with a stereo output is refused.
    EXPECT_FALSE(plugin->checkBusesLayoutSupported(monoToStereo));
}
