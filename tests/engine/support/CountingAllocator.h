#pragma once

// Replaces the global allocation functions with counting ones, so a test sees every
// heap allocation (JUCE's as well as our own) and can make a chosen one fail.
//
// This header DEFINES the global operator new and delete. Include it exactly once per
// test executable, and only in the tests that count allocations: wherever it is
// linked, the sanitizer's own new/delete checks are switched off. That is why it is a
// header and not a .cpp in support/ (those are linked into every engine test).

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#ifdef _WIN32
 #include <malloc.h>
#endif

namespace enginetest
{
namespace allocationcounting
{
inline std::atomic<bool> armed { false };
inline std::atomic<long> count { 0 };
inline std::atomic<long> failingIndex { -1 }; // index among counted allocations, -1 = none

inline void countOrFail()
{
    if (! armed.load())
        return;

    if (count.fetch_add (1) == failingIndex.load())
        throw std::bad_alloc();
}

inline void* allocate (std::size_t size)
{
    countOrFail();
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

inline void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    countOrFail();
    const auto align = static_cast<std::size_t> (alignment);
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
   #ifdef _WIN32
    // Windows' C library has no aligned_alloc; its aligned blocks need _aligned_free.
    if (void* p = _aligned_malloc (rounded, align))
   #else
    if (void* p = std::aligned_alloc (align, rounded))
   #endif
        return p;
    throw std::bad_alloc();
}

inline void freeAligned (void* p) noexcept
{
   #ifdef _WIN32
    _aligned_free (p);
   #else
    std::free (p);
   #endif
}
} // namespace allocationcounting

// Counts the allocations made while it lives (one counter at a time).
class AllocationCounter
{
public:
    AllocationCounter()
    {
        allocationcounting::count.store (0);
        allocationcounting::armed.store (true);
    }

    ~AllocationCounter()
    {
        allocationcounting::armed.store (false);
        allocationcounting::failingIndex.store (-1);
    }

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    long count() const { return allocationcounting::count.load(); }

    // Counted allocation number index (from 0, counting from this counter's start)
    // throws std::bad_alloc; -1 for none.
    void failAllocation (long index) { allocationcounting::failingIndex.store (index); }
};
} // namespace enginetest

void* operator new (std::size_t size) { return enginetest::allocationcounting::allocate (size); }
void* operator new[] (std::size_t size) { return enginetest::allocationcounting::allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return enginetest::allocationcounting::allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return enginetest::allocationcounting::allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return enginetest::allocationcounting::allocateAligned (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return enginetest::allocationcounting::allocateAligned (size, alignment);
}
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try { return enginetest::allocationcounting::allocateAligned (size, alignment); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try { return enginetest::allocationcounting::allocateAligned (size, alignment); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { enginetest::allocationcounting::freeAligned (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { enginetest::allocationcounting::freeAligned (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { enginetest::allocationcounting::freeAligned (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { enginetest::allocationcounting::freeAligned (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { enginetest::allocationcounting::freeAligned (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { enginetest::allocationcounting::freeAligned (p); }
