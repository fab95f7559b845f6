// The plug-in's window as a DAW opens it through VST3: needs a display with a window manager (the test
// command gives it a virtual X server with one).

#include "HostedPluginFixture.h"
#include "support/DesktopTestSupport.h"
#include "support/MessagePump.h"

#include <atomic>
#include <thread>

namespace
{
// Runs the host's message loop for a while: the editor stays on screen, painting and ticking, as a user
// would leave it open. A dwell, not a wait for something: nothing checked below depends on its length.
void keepOpenFor(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace

TEST_F(HostedPlugin, EditorOpensAtTheWidePanelSizeAndClosesWhileAudioRuns)
{
    ASSERT_TRUE(windowManagerRunning());

    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread audio(
        [this, &running, &blocks]
        {
            juce::AudioBuffer<float> buffer(
                juce::jmax(plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()), 512);
            juce::MidiBuffer midi;
            juce::Random random(7);
            while (running.load())
            {
                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample(c, i, random.nextFloat() * 0.8f - 0.4f);
                plugin->processBlock(buffer, midi);
                ++blocks;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });

    for (int round = 0; round < 3; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        // A stereo bus at the default UI scale: 744 x 584 logical units at 1.25.
        EXPECT_EQ(editor->getWidth(), 930);
        EXPECT_EQ(editor->getHeight(), 730);
        const int blocksBefore = blocks.load();
        editor->addToDesktop(0);
        editor->setVisible(true);
        keepOpenFor(150);
        // However late a busy machine runs the audio thread, a block ends while the editor is open.
        const bool audioRan = waitUntil([&] { return blocks.load() > blocksBefore; });
        plugin->editorBeingDeleted(editor.get());
        editor.reset();
        keepOpenFor(20);
        if (!audioRan)
        {
            ADD_FAILURE() << "the audio thread processed no block while editor " << round << " was open";
            break;
        }
    }

    running = false;
    audio.join();
}
