#pragma once

#include "editor/ChannelGang.h"
#include "processor/VelloxProcessor.h"
#include "support/GestureRecorder.h"

#include <gtest/gtest.h>

#include <memory>

// A processor with a host-side gesture recorder, and the gang as an open editor would hold it.
class GangFixture : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter(const juce::String& id)
    {
        auto* p = processor.apvts.getParameter(id);
        EXPECT_NE(p, nullptr) << id;
        return *p;
    }

    float normalised(const juce::String& id) { return parameter(id).getValue(); }
    float plain(const juce::String& id) { return processor.apvts.getRawParameterValue(id)->load(); }

    void setPlain(const juce::String& id, float value)
    {
        auto& p = parameter(id);
        p.setValueNotifyingHost(p.convertTo0to1(value));
    }

    void setNormalised(const juce::String& id, float value) { parameter(id).setValueNotifyingHost(value); }

    // Sets the stereo controls directly, as the host would.
    void setStereoControls(int stereoMode, bool summed)
    {
        setPlain("stereoMode", static_cast<float>(stereoMode));
        setPlain("sumSc", summed ? 1.0f : 0.0f);
    }

    // A knob drag as the panel runs it: a gesture around a run of values.
    void drag(const juce::String& id, std::initializer_list<float> normalisedSteps)
    {
        auto& p = parameter(id);
        p.beginChangeGesture();
        for (auto step : normalisedSteps)
            p.setValueNotifyingHost(step);
        p.endChangeGesture();
    }

    void openGang() { gang = std::make_unique<ChannelGang>(processor); }

    VelloxProcessor processor;
    GestureRecorder recorder{processor};
    std::unique_ptr<ChannelGang> gang;
};

using Events = std::vector<juce::String>;
