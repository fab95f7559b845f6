#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// A flag with its own value on every thread, without locks or allocation: the threads on which it is
// set are kept in a small fixed table of thread ids. It guards re-entrant calls on one thread while
// other threads pass freely.
class PerThreadFlag
{
public:
    static constexpr int capacity = 16;

    bool isSetOnThisThread() const noexcept;

    // Sets the flag on the calling thread for the scope's lifetime; a thread that already holds it keeps
    // it until its outer scope ends. When more threads than the table holds set it at once, the surplus
    // ones run unflagged.
    class Scope
    {
    public:
        explicit Scope(PerThreadFlag& flagToSet) noexcept;
        ~Scope();

        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PerThreadFlag& flag;
        int claimedEntry = -1;
    };

private:
    std::array<std::atomic<juce::Thread::ThreadID>, capacity> holders{};
};
