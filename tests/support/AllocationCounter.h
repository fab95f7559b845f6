#pragma once

// Counts heap allocations made by the current thread while a ScopedAllocationCount lives. The test
// binary replaces the global allocation functions to do so.
namespace vellox::testing
{
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();
    long count() const;

private:
    long startCount;
};
} // namespace vellox::testing
