/*
 * Marks threads by id in a fixed table of atomic slots. isSetOnThisThread scans every slot for the
 * calling thread's id. A Scope claims the first empty slot by compare-and-swap, so no two threads
 * can claim the same slot, and a scope on a thread that already holds the flag claims nothing.
 */
#include "editor/PerThreadFlag.h"

bool PerThreadFlag::isSetOnThisThread() const noexcept
{
    const auto self = juce::Thread::getCurrentThreadId();
    for (const auto& holder : holders)
        if (holder.load() == self)
            return true;
    return false;
}

PerThreadFlag::Scope::Scope(PerThreadFlag& flagToSet) noexcept : flag(flagToSet)
{
    if (flag.isSetOnThisThread())
        return;

    const auto self = juce::Thread::getCurrentThreadId();
    for (int i = 0; i < capacity; ++i)
    {
        juce::Thread::ThreadID expected = nullptr;
        if (flag.holders[static_cast<size_t>(i)].compare_exchange_strong(expected, self))
        {
            claimedEntry = i;
            return;
        }
    }
}

PerThreadFlag::Scope::~Scope()
{
    // A scope that claimed nothing, because its thread already held the flag or the table was
    // full, leaves the table as it is.
    if (claimedEntry >= 0)
        flag.holders[static_cast<size_t>(claimedEntry)].store(nullptr);
}
