/*
 * Measures the process's memory through the operating system and the C heap, with one pair of
 * functions for Windows and one for other systems.
 */
#include "tests/engine/process_memory.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>
#endif
#include <malloc.h>

#include <fstream>

namespace frostlume {

#ifdef _WIN32

std::size_t ResidentBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.WorkingSetSize;
}

std::size_t HeapBytes() {
  std::size_t used = 0;
  _HEAPINFO entry{};
  // The zeroed entry starts the walk at the first block, and a status other than _HEAPOK, the end
  // included, stops it.
  while (_heapwalk(&entry) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY)
      used += entry._size;
  }
  return used;
}

#else

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  // The second field of statm counts resident pages; a failed read leaves it 0.
  return resident * 4096;
}

std::size_t HeapBytes() {
  return mallinfo2().uordblks;
}

#endif

}  // namespace frostlume
