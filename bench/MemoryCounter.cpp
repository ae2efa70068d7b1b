#include "MemoryCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Each block carries its size in a 16-byte header so that delete can subtract it.
namespace
{
std::atomic<std::size_t> liveBytes { 0 };
constexpr std::size_t headerSize = 16;

void* allocate (std::size_t size)
{
    auto* raw = static_cast<unsigned char*> (std::malloc (size + headerSize));
    if (raw == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*> (raw) = size;
    liveBytes.fetch_add (size, std::memory_order_relaxed);
    return raw + headerSize;
}

void release (void* pointer) noexcept
{
    if (pointer == nullptr)
        return;
    auto* raw = static_cast<unsigned char*> (pointer) - headerSize;
    liveBytes.fetch_sub (*reinterpret_cast<std::size_t*> (raw), std::memory_order_relaxed);
    std::free (raw);
}
} // namespace

std::size_t liveHeapBytes() { return liveBytes.load (std::memory_order_relaxed); }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* pointer) noexcept { release (pointer); }
void operator delete[] (void* pointer) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { release (pointer); }
