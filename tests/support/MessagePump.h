#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace juce
{
// JUCE's own dispatcher of pending messages; declared here because the library is built without modal
// loops, which hides MessageManager::runDispatchLoopUntil.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

// How long a test waits for something asynchronous (a window, menu or dialog, the focus, a posted message,
// a timer, another thread) before it gives up. A quiet machine needs milliseconds; a busy one, such as a
// shared CI machine, may need seconds. A wait ends as soon as what it waits for holds, so the deadline
// only matters when that never happens.
inline constexpr std::chrono::milliseconds asyncDeadline{std::chrono::seconds(30)};

// Waits until condition holds or the deadline has passed; answers whether it holds. On the message thread
// it delivers the pending messages meanwhile (clicks, modal results, timers, the window system's events),
// checking the condition after each delivery; elsewhere it lets the other threads run.
// A condition that waits for the window system should read what JUCE already knows (for the focus,
// Process::isForegroundProcess(), not ComponentPeer::isFocused()): a round trip to the X server made
// while waiting can pull the awaited event into Xlib's own queue, where JUCE, which waits on the
// connection, does not see it until something else arrives.
template <typename Condition>
bool waitUntil(Condition&& condition, std::chrono::milliseconds deadline = asyncDeadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    const bool onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return condition();
        if (!onMessageThread || !juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Delivers every message posted to this process's queue so far: the queue is first in, first out, so a
// marker posted now runs after them. For what is itself a posted message (a click, a modal result, a text
// field's first text), this is when it has surely arrived; and a test that shows that such an answer
// changes nothing can check that only afterwards, where a fixed pause would let a slow machine pass it
// before the answer came. Message thread only.
inline bool deliverPostedMessages()
{
    auto delivered = std::make_shared<std::atomic<bool>>(false);
    juce::MessageManager::callAsync([delivered] { delivered->store(true); });
    return waitUntil([&] { return delivered->load(); });
}
