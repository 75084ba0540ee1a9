// Counts the heap allocations of this program (every form of operator new), so that a test
// or a benchmark can tell how many a call made.
#pragma once

namespace qivtest {

long AllocationCount();

}  // namespace qivtest
