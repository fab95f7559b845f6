/*
 * Tests `PerThreadFlag`, a flag whose scopes set it only for the thread holding them. Nested
 * scopes keep it set until the outer scope ends. The flag's table has room for `capacity` threads
 * at once; a thread beyond that runs unflagged, and the entries can be taken again once their
 * holders leave.
 */
#include "editor/PerThreadFlag.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

TEST(PerThreadFlag, IsSetOnlyOnTheThreadThatHoldsItUntilItsOuterScopeEnds)
{
    PerThreadFlag flag;
    bool seenElsewhere = true;
    {
        const PerThreadFlag::Scope outer(flag);
        {
            const PerThreadFlag::Scope inner(flag);
            EXPECT_TRUE(flag.isSetOnThisThread());
        }
        EXPECT_TRUE(flag.isSetOnThisThread());
        // A second thread reads the flag while this thread holds it and must see it unset.
        std::thread([&] { seenElsewhere = flag.isSetOnThisThread(); }).join();
    }
    EXPECT_FALSE(seenElsewhere);
    EXPECT_FALSE(flag.isSetOnThisThread());
}

TEST(PerThreadFlag, ThreadsBeyondTheTableRunUnflaggedAndFreeNoOneElsesEntry)
{
    PerThreadFlag flag;
    std::vector<std::thread> holders;
    std::atomic<int> holding{0};
    std::atomic<bool> release{false};
    // Each thread takes an entry and holds it until `release`, so together they fill the table.
    for (int i = 0; i < PerThreadFlag::capacity; ++i)
        holders.emplace_back(
            [&]
            {
                const PerThreadFlag::Scope scope(flag);
                ++holding;
                while (!release)
                    std::this_thread::yield();
            });
    const bool tableFull = waitUntil([&] { return holding.load() == PerThreadFlag::capacity; });
    if (tableFull)
    {
        // With every entry taken, this thread's scope gets none.
        const PerThreadFlag::Scope surplus(flag);
        EXPECT_FALSE(flag.isSetOnThisThread());
    }
    // The holders are released before the assertion, so a timed-out wait still lets every thread
    // join.
    release = true;
    for (auto& t : holders)
        t.join();
    ASSERT_TRUE(tableFull) << "only " << holding.load() << " threads took their entry";

    // The holders' entries are free again, so this thread now gets one.
    const PerThreadFlag::Scope again(flag);
    EXPECT_TRUE(flag.isSetOnThisThread());
}
