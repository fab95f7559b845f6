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

// Delivers messages until condition holds or the time is up; answers whether it holds.
template <typename Condition> bool pumpMessagesUntil(Condition&& condition, int timeoutMilliseconds = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMilliseconds);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        pumpMessages(5);
    }
    return true;
}
