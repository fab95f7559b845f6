/*
 * Tests the processor shell apart from audio processing: which bus layouts isBusesLayoutSupported
 * accepts, how a raw stereoMode value is rounded and clamped into a mode index, and what a fresh
 * instance reports for meters, settings, programs and buses. makeLayout builds layouts in the bus
 * order the processor expects, with the main input first and an optional sidechain second.
 * setRawStereoMode writes the raw value past the parameter's own snapping, so getStereoMode and
 * isDualChannelMode see exactly the float under test.
 */
#include "processor/VelloxProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// An empty optional yields a single input bus, which is not the same layout as a second bus that
// is present but disabled; the cases use both.
juce::AudioProcessor::BusesLayout makeLayout(const Set& in, const Set& out, std::optional<Set> sidechain)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(in);
    if (sidechain)
        layout.inputBuses.add(*sidechain);
    layout.outputBuses.add(out);
    return layout;
}

void setRawStereoMode(VelloxProcessor& processor, float raw)
{
    auto* parameter = processor.apvts.getParameter("stereoMode");
    // The normal path runs first, so the host is notified and the parameter itself holds a legal
    // choice before the raw atomic is overwritten.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(raw));
    // The raw value read by the processor is the snapped choice index; drive it directly as a host could
    // through an arbitrary float, so the rounding rule itself is tested.
    processor.apvts.getRawParameterValue("stereoMode")->store(raw);
}
} // namespace

TEST(ProcessorShell, AcceptedAndRefusedBusLayouts)
{
    VelloxProcessor processor;
    struct Case
    {
        juce::AudioProcessor::BusesLayout layout;
        bool accepted;
        const char* what;
    };
    // Accepted: matching mono or stereo main buses, with no sidechain or with a disabled, mono or
    // stereo one. Refused: mono in with stereo out, 5.1, a three-channel sidechain, and disabled
    // main buses.
    const Case cases[] = {
        {makeLayout(Set::mono(), Set::mono(), std::nullopt), true, "mono, no sidechain"},
        {makeLayout(Set::stereo(), Set::stereo(), Set::disabled()), true, "stereo, disabled sidechain"},
        {makeLayout(Set::stereo(), Set::stereo(), Set::mono()), true, "stereo, mono sidechain"},
        {makeLayout(Set::stereo(), Set::stereo(), Set::stereo()), true, "stereo, stereo sidechain"},
        {makeLayout(Set::mono(), Set::stereo(), std::nullopt), false, "mono in, stereo out"},
        {makeLayout(Set::create5point1(), Set::create5point1(), std::nullopt), false, "5.1"},
        {makeLayout(Set::stereo(), Set::stereo(), Set::createLCR()), false, "three-channel sidechain"},
        {makeLayout(Set::disabled(), Set::disabled(), std::nullopt), false, "no main bus"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(processor.isBusesLayoutSupported(c.layout), c.accepted) << c.what;
}

TEST(ProcessorShell, StereoModeRoundsAndClamps)
{
    VelloxProcessor processor;
    // Each tuple is a raw value, the expected mode and whether that mode counts as dual channel.
    // Values go to the nearest mode, so 0.49 gives 0 and 0.5 gives 1, and 2.6 clamps to the top
    // mode 2. Modes 1 and 2 are both dual.
    const std::tuple<float, int, bool> cases[] = {
        {0.0f, 0, false}, {0.49f, 0, false}, {0.5f, 1, true},
        {1.49f, 1, true}, {2.0f, 2, true},   {2.6f, 2, true},
    };
    for (const auto& [raw, mode, dual] : cases)
    {
        setRawStereoMode(processor, raw);
        EXPECT_EQ(processor.getStereoMode(), mode) << raw;
        EXPECT_EQ(processor.isDualChannelMode(), dual) << raw;
    }
}

TEST(ProcessorShell, FreshInstanceState)
{
    VelloxProcessor processor;
    EXPECT_EQ(processor.getName(), "Vellox");
    // A fresh instance reports two meter channels, with level meters resting at -60 dB and
    // reduction meters at 0 dB.
    EXPECT_EQ(processor.numMeterChannels.load(), 2);
    for (const auto& meter : processor.meters)
    {
        EXPECT_FLOAT_EQ(meter.inPeakDb.load(), -60.0f);
        EXPECT_FLOAT_EQ(meter.outRmsDb.load(), -60.0f);
        EXPECT_FLOAT_EQ(meter.grDb.load(), 0.0f);
        EXPECT_FLOAT_EQ(meter.grLimitDb.load(), 0.0f);
    }
    // Default settings are osMode 1 and uiScale 100, the same values a saved default state
    // carries.
    EXPECT_EQ(processor.osMode.load(), 1);
    EXPECT_EQ(processor.uiScale.load(), 100);
    EXPECT_FLOAT_EQ(processor.gainReductionShared->load(), 0.0f);

    EXPECT_EQ(processor.getNumPrograms(), 1);
    // Only one program exists, so asking for program 3 leaves the current program at 0, and any
    // index gives an empty name.
    processor.setCurrentProgram(3);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_TRUE(processor.getProgramName(7).isEmpty());
    EXPECT_FALSE(processor.acceptsMidi());
    EXPECT_TRUE(processor.hasEditor());

    // The sidechain bus exists but is off until the host enables it.
    ASSERT_EQ(processor.getBusCount(true), 2);
    EXPECT_FALSE(processor.getBus(true, 1)->isEnabled());
    EXPECT_EQ(processor.getBus(true, 1)->getName(), "Sidechain");
}
