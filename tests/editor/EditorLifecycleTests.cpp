/*
 * Checks the editor's lifetime against a processor that is busy on another thread. One test opens
 * and closes the editor twenty times while a background thread runs noise blocks through
 * processBlock. Each round ticks the editor's timers and toggles power, and after each close it
 * moves parameters. The other test shows a pop-up menu drawn with the editor's look-and-feel and
 * expects destroying the editor to leave no modal component. AudioThread holds the processor by
 * reference, so the processor must outlive it.
 */
#include "editor/EditorTestSupport.h"
#include "support/DesktopTestSupport.h"
#include "support/MessagePump.h"

#include <atomic>
#include <thread>

namespace
{
// Feeds the processor blocks of noise on its own thread, as a host's audio thread does.
class AudioThread
{
public:
    explicit AudioThread(VelloxProcessor& p) : processor(p)
    {
        // Preparing before the thread starts means processBlock never runs unprepared; 256 matches
        // the buffer length used in run.
        processor.prepareToPlay(48000.0, 256);
        thread = std::thread([this] { run(); });
    }

    ~AudioThread()
    {
        // The flag is cleared before join, and the loop checks it once per block, so join waits at
        // most for the block in progress.
        running = false;
        thread.join();
    }

    int blocks() const { return blockCount.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer(processor.getTotalNumInputChannels(), 256);
        juce::MidiBuffer midi;
        // A fixed seed gives the same noise on every run.
        juce::Random random(11);
        while (running.load())
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample(c, i, random.nextFloat() - 0.5f);
            processor.processBlock(buffer, midi);
            ++blockCount;
        }
    }

    VelloxProcessor& processor;
    std::atomic<bool> running{true};
    // Atomic because the test thread reads it while the audio thread increments it.
    std::atomic<int> blockCount{0};
    std::thread thread;
};
} // namespace

TEST_F(EditorFixture, OpeningAndClosingManyTimesWhileAudioRunsLeavesNoListenerBehind)
{
    AudioThread audio(processor);
    auto* bypass = processor.apvts.getParameter("bypass");

    for (int round = 0; round < 20; ++round)
    {
        // Taken before the editor opens, so the wait below proves a block ran during this round's
        // editor.
        const int blocksBefore = audio.blocks();
        auto& e = openEditor();
        for (int tick = 0; tick < 3; ++tick)
        {
            // Each tick reads the processor's meters while the audio thread is writing them.
            e.timerCallback();
            e.getDisplay()->timerCallback();
            e.getBarMeters()->timerCallback();
        }
        // A block ends while this editor is open, however late a busy machine runs the audio thread.
        ASSERT_TRUE(waitUntil([&] { return audio.blocks() > blocksBefore; }))
            << "the audio thread processed no block in round " << round;
        e.getPowerToggle().onClick();
        editor.reset();

        // With the editor gone, parameter changes must reach nothing of it.
        bypass->setValueNotifyingHost(0.0f);
        // Bypass is set back to 0 after the power click so the next editor opens powered. Every
        // ganged parameter then gets a full gesture with a random value, which would reach any
        // listener the closed editor left registered.
        for (const auto& id : getGangedParameterIds())
        {
            auto* parameter = processor.apvts.getParameter(id);
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost(juce::Random::getSystemRandom().nextFloat());
            parameter->endChangeGesture();
        }
    }
}

TEST_F(EditorFixture, ClosingTheEditorDismissesItsOpenMenu)
{
    // The menu opens as a real desktop window, so a display with a window manager is required.
    ASSERT_TRUE(windowManagerRunning());

    auto& e = openEditor();
    e.addToDesktop(0);
    e.setVisible(true);

    juce::PopupMenu menu;
    menu.setLookAndFeel(&e.getLookAndFeel());
    menu.addItem(1, "Item");
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&e.getMenuButton()));
    const auto menusOfThisEditor = [&e]
    {
        int count = 0;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            count += desktop.getComponent(i) != &e &&
                             &desktop.getComponent(i)->getLookAndFeel() == &e.getLookAndFeel()
                         ? 1
                         : 0;
        return count;
    };
    ASSERT_EQ(menusOfThisEditor(), 1);
    auto& modal = *juce::ModalComponentManager::getInstance();
    // The open menu is the only modal component, so the check after reset sees only the menu's
    // dismissal.
    ASSERT_EQ(modal.getNumModalComponents(), 1);

    // The menu is dismissed before the look-and-feel it draws with goes away.
    editor.reset();
    EXPECT_EQ(modal.getNumModalComponents(), 0);
}
