#include "processor/VelloxProcessor.h"
#include "support/MessagePump.h"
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

    // Every thread goes round many times while the others run too. A busy machine takes longer to get
    // there, so the test waits for the rounds, not for a time; under ThreadSanitizer they take seconds.
    constexpr int rounds = 1000;
    const bool allWentRound = waitUntil(
        [&] { return restores.load() >= rounds && blocks.load() >= rounds && moves.load() >= rounds; },
        std::chrono::minutes(2));
    running = false;
    stateThread.join();
    audioThread.join();
    automationThread.join();
    ASSERT_TRUE(allWentRound) << restores.load() << " restores, " << blocks.load() << " blocks and "
                              << moves.load() << " parameter moves";

    // Whatever interleaving happened, the instance still holds a coherent state that restores. A restore
    // sets each parameter through its normalised value, which for a value the automation set on a skewed
    // range can land a few float steps away, whatever the threads did: values compare to a millionth of
    // their range.
    const auto snapshot = takeSnapshot(processor);
    for (const auto& [id, value] : snapshot.parameters)
        EXPECT_TRUE(std::isfinite(value)) << id;

    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    VelloxProcessor copy;
    copy.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    const auto restored = takeSnapshot(copy);
    for (const auto& [id, value] : snapshot.parameters)
    {
        const auto* parameter = copy.apvts.getParameter(id);
        EXPECT_NEAR(parameter->convertTo0to1(restored.parameters.at(id)), parameter->convertTo0to1(value),
                    1.0e-6f)
            << id << ": " << restored.parameters.at(id) << " restored, " << value << " saved";
    }
    EXPECT_EQ(restored.osMode, snapshot.osMode);
    EXPECT_EQ(restored.osOffline, snapshot.osOffline);
    EXPECT_EQ(restored.uiScale, snapshot.uiScale);
    EXPECT_EQ(restored.detOs, snapshot.detOs);
}
