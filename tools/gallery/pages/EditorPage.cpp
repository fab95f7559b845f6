// The whole front panel, narrow (mono bus) and wide (stereo bus), in every revision, powered and
// bypassed, at 100 % and 200 % UI scale, with the meters driven by real audio through the processor.
#include "GalleryRegistry.h"

#include "editor/VelloxEditor.h"
#include "processor/VelloxProcessor.h"

#include <cmath>

namespace
{
// One rate and block size serve both to prepare the processor and to time the synthetic programme
// and meter ticks.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Normalises the real value with convertTo0to1 before setting it; ids the tree lacks are skipped.
void setParameter(VelloxProcessor& processor, const juce::String& id, float realValue)
{
    if (auto* parameter = processor.apvts.getParameter(id))
        parameter->setValueNotifyingHost(parameter->convertTo0to1(realValue));
}

// A kick-and-bass-like programme: decaying low thumps over a sustained tone, louder on the left.
void fillProgramme(juce::AudioBuffer<float>& buffer, int startSample)
{
    // Time comes from the absolute sample position, so consecutive blocks join without a phase
    // jump. Every 0.5 s a 55 Hz thump restarts at full and decays by e every 1/12 s over a steady
    // 220 Hz tone at 0.35. Channel 0 is scaled by 0.9 and every other channel by 0.6.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* data = buffer.getWritePointer(channel);
        const float level = channel == 0 ? 0.9f : 0.6f;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double t = static_cast<double>(startSample + i) / sampleRate;
            const double beat = std::fmod(t, 0.5);
            const double thump =
                std::exp(-beat * 12.0) * std::sin(2.0 * juce::MathConstants<double>::pi * 55.0 * t);
            const double tone = 0.35 * std::sin(2.0 * juce::MathConstants<double>::pi * 220.0 * t);
            data[i] = level * static_cast<float>(thump + tone);
        }
    }
}

// Runs about two seconds of audio, ticking the panel's three timers every 33 ms as the message
// thread would.
void driveWithAudio(VelloxProcessor& processor, VelloxEditor& editor, int channels)
{
    // The buffer is sized to the larger of the bus width and the processor's total inputs, so
    // processBlock is never handed fewer channels than the processor reads.
    juce::AudioBuffer<float> buffer(juce::jmax(channels, processor.getTotalNumInputChannels()), blockSize);
    juce::MidiBuffer midi;
    // A tick is 0.033 * 48000 = 1584 samples. The overshoot stays in sinceTick, so ticks keep the
    // average rate: after four blocks (2048 samples) one tick fires and 464 carry over.
    const int samplesPerTick = static_cast<int>(sampleRate * 0.033);
    int sinceTick = 0;
    // Stops before 2.2 * 48000 = 105600 samples, which is 207 blocks of 512.
    for (int start = 0; start < static_cast<int>(sampleRate * 2.2); start += blockSize)
    {
        fillProgramme(buffer, start);
        processor.processBlock(buffer, midi);
        sinceTick += blockSize;
        if (sinceTick >= samplesPerTick)
        {
            sinceTick -= samplesPerTick;
            editor.timerCallback();
            editor.getDisplay()->timerCallback();
            editor.getBarMeters()->timerCallback();
        }
    }
}

juce::Image renderPanel(bool wide, int revision, bool bypassed, int uiScale)
{
    VelloxProcessor processor;
    // The main input and output share one layout, mono or stereo. The second input bus is
    // disabled, so only the main bus carries the programme.
    const auto set = wide ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(set);
    layout.inputBuses.add(juce::AudioChannelSet::disabled());
    layout.outputBuses.add(set);
    processor.setBusesLayout(layout);
    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
    // uiScale is assigned before the editor is constructed, and the snapshot below is taken at
    // scale 1.0, so the panel's size comes from the editor itself.
    processor.uiScale = uiScale;

    setParameter(processor, "revision", static_cast<float>(revision));
    setParameter(processor, "input", 9.0f);
    setParameter(processor, "grLimit", 70.0f);
    setParameter(processor, "inputB", 6.0f);
    setParameter(processor, "grLimitB", 70.0f);
    setParameter(processor, "saturation", 0.35f);
    setParameter(processor, "bypass", bypassed ? 1.0f : 0.0f);

    VelloxEditor editor(processor);
    editor.setVisible(true);
    driveWithAudio(processor, editor, wide ? 2 : 1);
    return editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);
}

// Indexed by the revision parameter value 0 to 4, which is the range every loop here uses.
const char* revisionTags[5] = {"reva", "revae", "ln", "revf", "revh"};

juce::String pageName(bool wide, int revision, bool bypassed, int uiScale)
{
    return juce::String("editor_") + (wide ? "wide_" : "narrow_") + revisionTags[revision] +
           (bypassed ? "_bypassed_" : "_on_") + juce::String(uiScale);
}

struct EditorPages
{
    // Builds 2 scales x 2 widths x 5 revisions x 2 power states = 40 single pages, then one sheet
    // per width. The single-page lambdas capture by value because the loop variables are gone by
    // the time a lambda runs.
    EditorPages()
    {
        for (int uiScale : {100, 200})
            for (bool wide : {false, true})
                for (int revision = 0; revision < 5; ++revision)
                    for (bool bypassed : {false, true})
                        getGalleryPages().push_back({pageName(wide, revision, bypassed, uiScale), [=]
                                                     {
                                                         return renderPanel(wide, revision, bypassed,
                                                                            uiScale);
                                                     }});

        // Every revision and power state of one width on one sheet, at 100 %.
        for (bool wide : {false, true})
            getGalleryPages().push_back({juce::String("editor_sheet_") + (wide ? "wide" : "narrow"), [wide]
                                         {
                                             // Ten tiles, every revision both on and bypassed, in
                                             // four columns give three rows. Cell width follows
                                             // the panel width.
                                             std::vector<std::pair<juce::String, juce::Image>> tiles;
                                             for (int revision = 0; revision < 5; ++revision)
                                                 for (bool bypassed : {false, true})
                                                     tiles.emplace_back(
                                                         pageName(wide, revision, bypassed, 100),
                                                         renderPanel(wide, revision, bypassed, 100));
                                             return gallery::contactSheet(tiles, wide ? 930 : 570, 730, 4);
                                         }});
    }
};

EditorPages editorPages;
} // namespace
