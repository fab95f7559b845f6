#pragma once

#include <string>
#include <vector>

// Counts heap allocations and frees made by the current thread while a ScopedAllocationCount lives.
// The test binaries replace the global allocation functions to do so: operator new and delete and,
// outside sanitizer builds (whose runtimes own them), malloc, calloc, realloc, the aligned forms and
// free, which JUCE's buffers use. The executables export them, so a plug-in loaded into the process
// reaches them too.
namespace vellox::testing
{
// One allocation or free, by the code that called it.
struct AllocationSite
{
    bool isFree = false;
    std::string module;      // file name of the executable or shared object holding the caller
    std::string description; // "new in Vellox.so+0x1f2e3 (function)", for failure messages
};

class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    long count() const; // allocations
    long frees() const;

    // The callers of the first allocations and frees. Call it once the counted work is done: it
    // allocates.
    std::vector<AllocationSite> callers() const;

private:
    long startAllocations;
    long startFrees;
    long startEvents;
};

// Whether malloc and its family are counted in this build (not under a sanitizer).
bool countsMallocFamily();
} // namespace vellox::testing
