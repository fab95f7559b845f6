#pragma once

#include <atomic>

// Marks, for as long as it lives, that the parameter tree is being replaced as a whole (a host restore
// or a preset load). Marks nest and may overlap across threads, so the mark is a count.
class ScopedStateReplacement
{
public:
    explicit ScopedStateReplacement(std::atomic<int>& replacementCount) : count(replacementCount)
    {
        count.fetch_add(1);
    }
    ~ScopedStateReplacement() { count.fetch_sub(1); }

    ScopedStateReplacement(const ScopedStateReplacement&) = delete;
    ScopedStateReplacement& operator=(const ScopedStateReplacement&) = delete;

private:
    std::atomic<int>& count;
};
