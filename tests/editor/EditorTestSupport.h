#pragma once

#include "editor/VelloxEditor.h"
#include "presets/PresetTestSupport.h"
#include "processor/VelloxProcessor.h"

#include <gtest/gtest.h>

#include <memory>

// A processor with its editor, the preset folder pointed at a temporary folder. The editor is built on
// demand so that tests can set the processor up first.
class EditorFixture : public ::testing::Test
{
protected:
    VelloxEditor& openEditor()
    {
        editor = std::make_unique<VelloxEditor>(processor);
        return *editor;
    }

    void setRaw(const juce::String& id, float realValue)
    {
        auto* parameter = processor.apvts.getParameter(id);
        ASSERT_NE(parameter, nullptr) << id;
        parameter->setValueNotifyingHost(parameter->convertTo0to1(realValue));
    }

    ScopedApplicationDataFolder dataFolder;
    VelloxProcessor processor;
    std::unique_ptr<VelloxEditor> editor;
};
