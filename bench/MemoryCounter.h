#pragma once

#include <cstddef>

// Bytes currently held through the global allocation functions of this executable.
std::size_t liveHeapBytes();
