#pragma once

#include "PluginHost.h"

#include <gtest/gtest.h>

// Loads the built Vellox.vst3 once per test through JUCE's VST3 hosting, as a DAW would.
class HostedPlugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        plugin = vellox::host::loadVst3(juce::File(VELLOX_DEFAULT_BUNDLE), 48000.0, 512, error);
        ASSERT_NE(plugin, nullptr) << error;
    }

    juce::AudioProcessorParameter& parameter(const juce::String& id)
    {
        auto* found = vellox::host::findParameter(*plugin, id);
        if (found == nullptr)
            throw std::runtime_error(("no parameter " + id).toStdString());
        return *found;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
