#pragma once

#include "presets/PresetManager.h"
#include "presets/PresetTestSupport.h"
#include "processor/VelloxProcessor.h"

#include <gtest/gtest.h>

#include <map>

// A processor with a private preset folder and a preset manager, for the preset menu, bar and dialogs.
// The session's own parameters and settings are set away from their defaults, so that a test can show
// that no preset action touches them.
class PresetUiFixture : public ::testing::Test
{
protected:
    PresetUiFixture()
    {
        for (const auto& [id, value] : sessionValues())
            setRaw(id, value);
        processor.osMode = 2;
        processor.osOffline = 3;
        processor.detOs = 1;
        processor.uiScale = 150;
        ownedManager = std::make_unique<PresetManager>(processor.apvts, processor);
        manager = ownedManager.get();
    }

    float raw(const juce::String& id) const { return processor.apvts.getRawParameterValue(id)->load(); }

    void setRaw(const juce::String& id, float value)
    {
        auto* parameter = processor.apvts.getParameter(id);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    }

    float defaultOf(const juce::String& id) const
    {
        auto* parameter = processor.apvts.getParameter(id);
        return parameter->convertFrom0to1(parameter->getDefaultValue());
    }

    void expectSessionStateUntouched() const
    {
        for (const auto& [id, value] : sessionValues())
            EXPECT_EQ(raw(id), value) << id;
        EXPECT_EQ(processor.osMode.load(), 2);
        EXPECT_EQ(processor.osOffline.load(), 3);
        EXPECT_EQ(processor.detOs.load(), 1);
        EXPECT_EQ(processor.uiScale.load(), 150);
    }

    juce::File userFile(const juce::String& name) const
    {
        return folder.presetFolder().getChildFile(name + ".velloxpreset");
    }

    int indexOf(const juce::String& name) const
    {
        for (size_t i = 0; i < manager->presets.size(); ++i)
            if (manager->presets[i].name == name)
                return static_cast<int>(i);
        return -1;
    }

    // Non-default values for the parameters that belong to the session rather than to a preset.
    static const std::map<juce::String, float>& sessionValues()
    {
        static const std::map<juce::String, float> values{
            {"stereoMode", 2.0f}, {"sumSc", 1.0f}, {"dispMode", 1.0f}, {"lookMode", 3.0f}, {"bypass", 1.0f}};
        return values;
    }

    ScopedApplicationDataFolder folder;
    CapturingLogger logger;
    VelloxProcessor processor;
    std::unique_ptr<PresetManager> ownedManager;
    // The manager under test: the fixture's own, or an editor's.
    PresetManager* manager = nullptr;
};
