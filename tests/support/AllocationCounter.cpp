/*
 * Replaces the global allocation functions so a test can count the heap allocations and frees its
 * own thread makes while a ScopedAllocationCount lives. Each replacement calls note, which does
 * nothing unless the thread's countingDepth is above zero. Otherwise it raises the thread's
 * allocation or free total and records the caller's return address for the first 64 events of the
 * outermost scope. Memory comes from glibc's internal functions, or from the C library under a
 * sanitizer, where only operator new and delete are replaced. A scope keeps the totals from its
 * start and reports differences, and callers() turns recorded addresses into module, offset and
 * symbol text.
 */
#include "support/AllocationCounter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <new>
#include <sstream>

// A sanitizer's runtime owns malloc and its family; under one, only operator new and delete count.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELLOX_COUNT_MALLOC_FAMILY 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VELLOX_COUNT_MALLOC_FAMILY 0
#endif
#endif
#ifndef VELLOX_COUNT_MALLOC_FAMILY
#define VELLOX_COUNT_MALLOC_FAMILY 1
#endif

#if VELLOX_COUNT_MALLOC_FAMILY
// glibc's own allocator behind its public names: the replacements below count, then call these.
extern "C"
{
    // The replacements call these instead of the public names, which would re-enter the counting
    // versions below and recurse.
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* memory, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);
    void __libc_free(void* memory);
}
#endif

namespace
{
// caller is a return address that is resolved only later, in callers(); function is stored
// unowned, so it must point to a string literal.
struct Event
{
    const void* caller;
    const char* function; // the allocation function called: "malloc", "operator delete", ...
    bool isFree;
};

// Events past this many in one outermost scope are still counted but not recorded.
constexpr int recordedEvents = 64;

// Plain thread-locals with constant initialisers: reading them never allocates, so the allocation
// functions themselves can use them.
thread_local int countingDepth = 0;
// Running totals for the thread's whole life that are never reset; each scope subtracts the values
// it saw at its start.
thread_local long threadAllocations = 0;
thread_local long threadFrees = 0;
// Numbers every counted event, allocations and frees together, so an event's index minus
// recordBase is its slot in firstEvents.
thread_local long threadEvents = 0;
// The first events of the outermost counting scope: firstEvents[i] is event recordBase + i.
thread_local long recordBase = 0;
thread_local Event firstEvents[recordedEvents];

void note(const char* function, bool isFree, const void* caller)
{
    if (countingDepth == 0)
        return;
    ++(isFree ? threadFrees : threadAllocations);
    // Only offsets below 64 are stored: with recordBase 100, event 163 goes to slot 63 and event
    // 164 is only counted.
    if (threadEvents - recordBase < recordedEvents)
        firstEvents[threadEvents - recordBase] = {caller, function, isFree};
    ++threadEvents;
}

void noteAllocation(const char* function, const void* caller)
{
    note(function, false, caller);
}

void noteFree(const char* function, const void* caller)
{
    note(function, true, caller);
}

void* systemAllocate(std::size_t size)
{
#if VELLOX_COUNT_MALLOC_FAMILY
    return __libc_malloc(size);
#else
    return std::malloc(size);
#endif
}

void* systemAllocateAligned(std::size_t size, std::size_t alignment)
{
#if VELLOX_COUNT_MALLOC_FAMILY
    return __libc_memalign(alignment, size);
#else
    // aligned_alloc wants a size that is a multiple of the alignment, so 10 bytes at alignment 64
    // round up to 64.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
#endif
}

void systemFree(void* memory)
{
#if VELLOX_COUNT_MALLOC_FAMILY
    __libc_free(memory);
#else
    std::free(memory);
#endif
}

void* allocateOrThrow(std::size_t size, const void* caller)
{
    noteAllocation("operator new", caller);
    // A zero-byte new must still return a distinct non-null pointer, so it asks for one byte, and
    // a null result becomes bad_alloc.
    if (void* memory = systemAllocate(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment, const void* caller)
{
    noteAllocation("operator new", caller);
    if (void* memory = systemAllocateAligned(size == 0 ? 1 : size, static_cast<std::size_t>(alignment)))
        return memory;
    throw std::bad_alloc();
}

void release(void* memory, const void* caller)
{
    // Deleting null is not counted as a free.
    if (memory != nullptr)
        noteFree("operator delete", caller);
    systemFree(memory);
}

} // namespace

// Taken inside each replacement, so it names the code that called new, delete, malloc or free and
// not the helpers here.
#define VELLOX_CALLER __builtin_return_address(0)

void* operator new(std::size_t size)
{
    return allocateOrThrow(size, VELLOX_CALLER);
}
void* operator new[](std::size_t size)
{
    return allocateOrThrow(size, VELLOX_CALLER);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation("operator new", VELLOX_CALLER);
    // The nothrow forms hand a null result straight back instead of throwing.
    return systemAllocate(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation("operator new", VELLOX_CALLER);
    return systemAllocate(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow(size, alignment, VELLOX_CALLER);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow(size, alignment, VELLOX_CALLER);
}
void operator delete(void* memory) noexcept
{
    release(memory, VELLOX_CALLER);
}
void operator delete[](void* memory) noexcept
{
    release(memory, VELLOX_CALLER);
}
void operator delete(void* memory, std::size_t) noexcept
{
    release(memory, VELLOX_CALLER);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    release(memory, VELLOX_CALLER);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    release(memory, VELLOX_CALLER);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    release(memory, VELLOX_CALLER);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    release(memory, VELLOX_CALLER);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    release(memory, VELLOX_CALLER);
}

#if VELLOX_COUNT_MALLOC_FAMILY
// The C allocator, counted as well: JUCE's HeapBlock, and so every AudioBuffer, allocates with it.
// glibc lets a program replace these names; the rest of its allocator (malloc_usable_size and so on)
// still works on the memory, since it all comes from glibc's own functions.
extern "C"
{
    void* malloc(std::size_t size) noexcept
    {
        noteAllocation("malloc", VELLOX_CALLER);
        return __libc_malloc(size);
    }

    void* calloc(std::size_t count, std::size_t size) noexcept
    {
        noteAllocation("calloc", VELLOX_CALLER);
        return __libc_calloc(count, size);
    }

    void* realloc(void* memory, std::size_t size) noexcept
    {
        // Growing or shrinking in place may still move the block: any realloc counts as an allocation.
        noteAllocation("realloc", VELLOX_CALLER);
        return __libc_realloc(memory, size);
    }

    void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation("aligned allocation", VELLOX_CALLER);
        return __libc_memalign(alignment, size);
    }

    void* memalign(std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation("aligned allocation", VELLOX_CALLER);
        return __libc_memalign(alignment, size);
    }

    int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept
    {
        // The alignment must be a power of two and a multiple of the pointer size, and a refused
        // request is not counted: 24 fails as not a power of two, and 4 fails where pointers are 8
        // bytes.
        if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        noteAllocation("aligned allocation", VELLOX_CALLER);
        void* memory = __libc_memalign(alignment, size);
        // On failure *result is left unchanged.
        if (memory == nullptr)
            return ENOMEM;
        *result = memory;
        return 0;
    }

    void free(void* memory) noexcept
    {
        // free(nullptr) is passed through to glibc without being counted.
        if (memory != nullptr)
            noteFree("free", VELLOX_CALLER);
        __libc_free(memory);
    }
}
#endif

namespace vellox::testing
{
ScopedAllocationCount::ScopedAllocationCount()
    : startAllocations(threadAllocations), startFrees(threadFrees), startEvents(threadEvents)
{
    // Only the outermost scope sets recordBase, so nested scopes share its recorded window; a
    // nested scope that starts after event 64 of that window sees no callers.
    if (countingDepth++ == 0)
        recordBase = threadEvents;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    // At depth zero note ignores every event, but the totals keep their values for later scopes.
    --countingDepth;
}

long ScopedAllocationCount::count() const
{
    // Includes allocations made inside nested scopes, since they add to the same thread total.
    return threadAllocations - startAllocations;
}

long ScopedAllocationCount::frees() const
{
    return threadFrees - startFrees;
}

std::vector<AllocationSite> ScopedAllocationCount::callers() const
{
    // What this function allocates is not the counted work's.
    struct Pause
    {
        // Lowers the depth while callers() runs so that its own vector, stream and demangler
        // allocations go unnoted, and restores it on return.
        Pause() { --countingDepth; }
        ~Pause() { ++countingDepth; }
    } pause;

    // Recording stops at recordBase + 64; anything later was only counted.
    const long end = std::min(threadEvents, recordBase + recordedEvents);
    std::vector<AllocationSite> sites;
    for (long index = startEvents; index < end; ++index)
    {
        const auto& event = firstEvents[index - recordBase];
        AllocationSite site;
        site.isFree = event.isFree;
        std::ostringstream text;
        text << event.function << " in ";
        Dl_info info{};
        if (dladdr(event.caller, &info) != 0 && info.dli_fname != nullptr)
        {
            const std::string path = info.dli_fname;
            // find_last_of gives npos for a path without '/', and npos + 1 wraps to 0, which keeps
            // the whole name.
            site.module = path.substr(path.find_last_of('/') + 1);
            // The offset is measured from the module's load base, so a caller 0x1f2e3 bytes past
            // the base prints as +0x1f2e3.
            text << site.module << "+0x" << std::hex
                 << (reinterpret_cast<std::uintptr_t>(event.caller) -
                     reinterpret_cast<std::uintptr_t>(info.dli_fbase));
            if (info.dli_sname != nullptr)
            {
                int status = 0;
                char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
                // If demangling fails the mangled name is printed; demangled is then null, and
                // freeing null does nothing.
                text << " (" << (status == 0 ? demangled : info.dli_sname) << ")";
                std::free(demangled);
            }
        }
        else
        {
            text << "unknown code at " << event.caller;
        }
        site.description = text.str();
        sites.push_back(std::move(site));
    }
    return sites;
}

bool countsMallocFamily()
{
    return VELLOX_COUNT_MALLOC_FAMILY != 0;
}
} // namespace vellox::testing
