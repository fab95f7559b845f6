#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// JUCE's message manager and GUI services exist for the whole run; the test thread is the message thread.
int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
