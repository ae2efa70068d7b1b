#include "MemoryCounter.h"

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer (the CI's quick pass) the sanitizer's allocator serves every block.
// (Declared here: the sanitizer headers are not always installed.)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

std::size_t liveHeapBytes()
{
    return __sanitizer_get_current_allocated_bytes();
}
#else
 #include <malloc.h>

std::size_t liveHeapBytes()
{
    // uordblks: bytes in use in the main heap; hblkhd: bytes in blocks the allocator mapped
    // separately (large buffers). operator new allocates through malloc, so both count.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
#endif
