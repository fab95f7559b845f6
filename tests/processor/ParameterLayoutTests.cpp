/*
 * Checks the parameter layout a VelloxProcessor builds: the text shown for GR limit and Q values,
 * the names of channel-B copies, the skew and step of ranges, and the order, defaults and
 * automation flags of the whole list. formatGrLimit is tested on its own, and every other test
 * builds a fresh processor and reads parameters from its apvts by ID, so no test depends on
 * another.
 */
#include "processor/ParameterLayout.h"
#include "processor/VelloxProcessor.h"

#include <gtest/gtest.h>

TEST(ParameterLayout, GrLimitTextsFollowTheCeiling)
{
    // Each pair is a raw value and the text formatGrLimit must give, placed on both sides of each
    // place where the text changes: 0.5 still reads Off while 0.6 reads 20 dB, and 97.5 reads 0 dB
    // while 97.6 reads AMP.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "Off"},   {0.5f, "Off"},    {0.6f, "20 dB"},  {2.5f, "20 dB"},
        {7.5f, "18 dB"}, {12.5f, "18 dB"}, {17.5f, "16 dB"}, {50.0f, "10 dB"},
        {97.4f, "1 dB"}, {97.5f, "0 dB"},  {97.6f, "AMP"},   {100.0f, "AMP"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(formatGrLimit(value, 0), juce::String(expected)) << "value " << value;
}

TEST(ParameterLayout, QTextsHaveOneDecimal)
{
    VelloxProcessor processor;
    auto text = [&](const char* id, float raw)
    {
        auto* parameter = processor.apvts.getParameter(id);
        // getText takes a normalised value, so the raw value is first mapped through the
        // parameter's own range; the text shown is the one for the value as that range maps it.
        return parameter->getText(parameter->convertTo0to1(raw), 0);
    };
    EXPECT_EQ(text("scEqQ1", 0.707f), "0.7");
    EXPECT_EQ(text("scEqQ2B", 0.9f), "0.9");
    EXPECT_EQ(text("scEqQ4", 24.0f), "24.0");
    // grLimitB is a channel-B copy and must use the same text rule as the table above, so 50 reads
    // 10 dB here too.
    EXPECT_EQ(text("grLimitB", 50.0f), "10 dB");
}

TEST(ParameterLayout, ChannelBIdsAppendTheSuffixAfterTheBandNumber)
{
    VelloxProcessor processor;
    // The B goes after the whole name, past the band number and the word that follows it, in both
    // the ID and the display name.
    const std::pair<const char*, const char*> cases[] = {
        {"scEqFreq4B", "SC EQ 4 FreqB"}, {"scEqGain4B", "SC EQ 4 GainB"},
        {"scEqQ4B", "SC EQ 4 QB"},       {"inputB", "InputB"},
        {"grLimitB", "GR LimitB"},
    };
    for (const auto& [id, name] : cases)
    {
        auto* parameter = processor.apvts.getParameter(id);
        // ASSERT ends the test before getName could be called through a null pointer for an ID
        // that is not found.
        ASSERT_NE(parameter, nullptr) << id;
        EXPECT_EQ(parameter->getName(64), juce::String(name));
    }
}

TEST(ParameterLayout, SkewedAndSteppedRanges)
{
    VelloxProcessor processor;
    auto range = [&](const char* id)
    {
        return processor.apvts.getParameterRange(id);
    };

    // Skew 0.4: half-way stands for 30 + 270 * 0.5^(1/0.4) Hz before the 1 Hz interval snaps it.
    const double unsnapped = 30.0 + 270.0 * std::pow(0.5, 1.0 / 0.4);
    // Pins the expected value to about 77.7 Hz on its own, so a wrong formula in the line above
    // fails here and not only against the processor.
    EXPECT_NEAR(unsnapped, 77.7, 0.05);
    const float halfWay = range("scEqFreq1").convertFrom0to1(0.5f);
    EXPECT_NEAR(halfWay, unsnapped, 1e-3);
    // On the 1 Hz interval, 77.7 rounds to 78.
    EXPECT_FLOAT_EQ(range("scEqFreq1").snapToLegalValue(halfWay), 78.0f);
    // Channel B's band 4 spans 2000 Hz at normalised 0 to 18000 Hz at normalised 1.
    EXPECT_NEAR(range("scEqFreq4B").convertFrom0to1(0.0f), 2000.0f, 1e-3);
    EXPECT_NEAR(range("scEqFreq4B").convertFrom0to1(1.0f), 18000.0f, 1e-3);

    // Continuous parameters keep any value; saturation snaps to 0.001.
    EXPECT_FLOAT_EQ(range("attack").snapToLegalValue(0.12345f), 0.12345f);
    EXPECT_FLOAT_EQ(range("scEqQ3").snapToLegalValue(1.23456f), 1.23456f);
    // On a 0.001 interval, 0.12345 snaps to 0.123.
    EXPECT_NEAR(range("saturation").snapToLegalValue(0.12345f), 0.123f, 1e-6);
}

TEST(ParameterLayout, DefaultsAndAutomation)
{
    VelloxProcessor processor;
    const auto& parameters = processor.getParameters();
    // 51 host parameters in all; compGrMeter is one of them even though the apvts cannot find it,
    // as the last check shows.
    ASSERT_EQ(parameters.size(), 51);

    auto idOf = [](juce::AudioProcessorParameter* p)
    {
        // Every listed parameter must derive from AudioProcessorParameterWithID, because the cast
        // result is dereferenced without a check.
        return dynamic_cast<juce::AudioProcessorParameterWithID*>(p)->paramID;
    };
    // These indices fix the order the host sees: channel A from input to scEqQ4 at 0 to 19, the
    // twenty channel-B copies from inputB at 20, then inputTrim at 40 through sumSc at 49, and
    // compGrMeter last.
    EXPECT_EQ(idOf(parameters[0]), "input");
    EXPECT_EQ(idOf(parameters[19]), "scEqQ4");
    EXPECT_EQ(idOf(parameters[20]), "inputB");
    EXPECT_EQ(idOf(parameters[40]), "inputTrim");
    EXPECT_EQ(idOf(parameters[49]), "sumSc");
    EXPECT_EQ(idOf(parameters[50]), "compGrMeter");

    for (auto* parameter : parameters)
    {
        const auto id = idOf(parameter);
        // Only these three are hidden from automation; every other parameter must be automatable.
        const bool expectAutomatable = id != "dispMode" && id != "lookMode" && id != "compGrMeter";
        EXPECT_EQ(parameter->isAutomatable(), expectAutomatable) << id;
    }

    EXPECT_EQ(processor.apvts.getParameter("revision")->getCurrentValueAsText(), "Rev H");
    EXPECT_FLOAT_EQ(processor.apvts.getRawParameterValue("scEqFreq3B")->load(), 1500.0f);
    EXPECT_FLOAT_EQ(processor.apvts.getRawParameterValue("mix")->load(), 100.0f);
    // Hosts reach bypass through getBypassParameter, which must return the same object the apvts
    // holds under bypass.
    EXPECT_EQ(processor.getBypassParameter(), processor.apvts.getParameter("bypass"));
    // The meter parameter is reached only through grMeterParameter: it reports the gain-reduction
    // meter category with a dB label, while a lookup by ID in the apvts finds nothing.
    EXPECT_EQ(processor.grMeterParameter->getCategory(),
              juce::AudioProcessorParameter::compressorLimiterGainReductionMeter);
    EXPECT_EQ(processor.grMeterParameter->getLabel(), "dB");
    EXPECT_EQ(processor.apvts.getParameter("compGrMeter"), nullptr);
}
