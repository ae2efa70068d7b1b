#pragma once

#include <cstddef>

// Bytes currently in use on the heap of this process (operator new and malloc alike, since JUCE's
// buffers come straight from malloc), including the allocator's per-block overhead.
std::size_t liveHeapBytes();
