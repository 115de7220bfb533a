#pragma once
// Heap allocations made by this program so far, counted by its own operator new: frames that must not
// allocate are checked against it.
namespace bench {

[[nodiscard]] long long HeapAllocations();

} // namespace bench
