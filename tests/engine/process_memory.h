// The test process's own memory, for the tests that hold it flat over long runs.
#pragma once

#include <cstddef>

namespace frostlume {

// Resident size now, in bytes (the working set on Windows).
std::size_t ResidentBytes();

// Bytes the C library's heap has handed out and not taken back.
std::size_t HeapBytes();

}  // namespace frostlume
