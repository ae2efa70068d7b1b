#include "MemoryCounter.h"

#include <malloc.h>

std::size_t liveHeapBytes()
{
    // uordblks: bytes in use in the main heap; hblkhd: bytes in blocks the allocator mapped
    // separately (large buffers). operator new allocates through malloc, so both count.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
