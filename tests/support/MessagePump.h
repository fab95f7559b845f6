#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own dispatcher of one pending message; declared here because the library is built without
// modal loops, which hides MessageManager::runDispatchLoopUntil.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

// Delivers the messages that are pending on the test (message) thread for about the given time, so that
// asynchronous clicks, menu answers and modal results arrive.
inline void pumpMessages(int milliseconds = 30)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}
