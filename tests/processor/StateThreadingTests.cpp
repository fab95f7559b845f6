#include "processor/VelloxProcessor.h"
#include "support/StateTestHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

// A host may save and restore on a thread of its own while audio runs and automation moves parameters.
// Run under ThreadSanitizer (scripts/sanitizers.sh) this shows the paths free of data races.
TEST(StateThreading, SaveAndRestoreWhileProcessingAndAutomating)
{
    VelloxProcessor processor;
    processor.prepareToPlay(48000.0, 256);

    juce::Random random(7);
    juce::MemoryBlock blobs[2];
    for (auto& blob : blobs)
    {
        VelloxProcessor source;
        randomiseState(source, random);
        source.getStateInformation(blob);
    }

    std::atomic<bool> running{true};
    std::atomic<int> restores{0}, blocks{0}, moves{0};

    std::thread stateThread(
        [&]
        {
            juce::MemoryBlock saved;
            for (int i = 0; running; ++i)
            {
                const auto& blob = blobs[i % 2];
                processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
                processor.getStateInformation(saved);
                ++restores;
            }
        });

    std::thread audioThread(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, 256);
            juce::MidiBuffer midi;
            while (running)
            {
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample(channel, i, 0.5f * std::sin(0.01f * static_cast<float>(i)));
                processor.processBlock(buffer, midi);
                ++blocks;
            }
        });

    std::thread automationThread(
        [&]
        {
            juce::Random automation(11);
            auto& parameters = processor.getParameters();
            while (running)
            {
                auto* parameter = parameters[automation.nextInt(parameters.size() - 1)];
                parameter->setValueNotifyingHost(automation.nextFloat());
                ++moves;
            }
        });

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    running = false;
    stateThread.join();
    audioThread.join();
    automationThread.join();

    EXPECT_GT(restores.load(), 0);
    EXPECT_GT(blocks.load(), 0);
    EXPECT_GT(moves.load(), 0);

    // Whatever interleaving happened, the instance still holds a coherent state that restores exactly.
    const auto snapshot = takeSnapshot(processor);
    for (const auto& [id, value] : snapshot.parameters)
        EXPECT_TRUE(std::isfinite(value)) << id;

    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    VelloxProcessor copy;
    copy.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_TRUE(takeSnapshot(copy) == snapshot);
}
