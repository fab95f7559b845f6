/*
 * Test helpers for saved state. A snapshot records each ranged parameter's raw value and the four
 * settings, so two states compare with ==. randomiseState moves them all. The framing pair wraps
 * any text as a state blob and reads the text back out of one.
 */
#pragma once

#include "processor/VelloxProcessor.h"

#include <map>

// Everything a saved state restores: the raw parameter values of the tree and the four settings.
struct ProcessorSnapshot
{
    std::map<juce::String, float> parameters;
    int osMode = 0, osOffline = 0, uiScale = 0, detOs = 0;

    bool operator==(const ProcessorSnapshot& other) const
    {
        return parameters == other.parameters && osMode == other.osMode && osOffline == other.osOffline &&
               uiScale == other.uiScale && detOs == other.detOs;
    }
};

inline ProcessorSnapshot takeSnapshot(VelloxProcessor& processor)
{
    ProcessorSnapshot snapshot;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            if (ranged != processor.grMeterParameter)
                snapshot.parameters[ranged->getParameterID()] =
                    processor.apvts.getRawParameterValue(ranged->getParameterID())->load();
    snapshot.osMode = processor.osMode.load();
    snapshot.osOffline = processor.osOffline.load();
    snapshot.uiScale = processor.uiScale.load();
    snapshot.detOs = processor.detOs.load();
    return snapshot;
}

// Moves every parameter of the tree and every setting away from its default.
inline void randomiseState(VelloxProcessor& processor, juce::Random& random)
{
    for (auto* parameter : processor.getParameters())
        if (parameter != processor.grMeterParameter)
            parameter->setValueNotifyingHost(random.nextFloat());
    processor.osMode = random.nextInt(4);
    processor.osOffline = random.nextInt(5);
    processor.uiScale = 100 + random.nextInt(101);
    processor.detOs = random.nextInt(2);
}

// A state blob around arbitrary text, framed as the plug-in writes it.
inline juce::MemoryBlock frameStateText(const juce::String& text)
{
    juce::MemoryBlock blob;
    {
        juce::MemoryOutputStream out(blob, false);
        out.writeInt(0x21324356);
        // The layout is a 4-byte header word, a 4-byte UTF-8 byte count, the text bytes, then one
        // zero byte.
        out.writeInt(static_cast<int>(text.getNumBytesAsUTF8()));
        out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte(0);
    }
    return blob;
}

inline juce::String stateTextOf(const juce::MemoryBlock& blob)
{
    // Skips the 8 header bytes and drops the trailing zero byte, hence the size less 9.
    return juce::String::fromUTF8(static_cast<const char*>(blob.getData()) + 8,
                                  static_cast<int>(blob.getSize()) - 9);
}
