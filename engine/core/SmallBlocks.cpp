#include "engine/core/SmallBlocks.h"

#include <algorithm>
#include <new>

// Under the address sanitizer every block comes from the heap, so that a use after destruction is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
#define DICESIEGE_HEAP_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DICESIEGE_HEAP_BLOCKS 1
#endif
#endif

namespace engine::SmallBlocks {

#ifndef DICESIEGE_HEAP_BLOCKS
namespace {

constexpr std::size_t STEP = __STDCPP_DEFAULT_NEW_ALIGNMENT__; // sizes round up to it, so blocks stay aligned
constexpr std::size_t SIZES = LARGEST / STEP;
// New blocks come in runs of about this many bytes, a few blocks at least.
constexpr std::size_t RUN_BYTES = 4096;
constexpr std::size_t FEWEST_IN_RUN = 4;

struct FreeBlock {
    FreeBlock* next;
};

// A run starts with a link to the run before, so that all of them stay reachable for leak checkers.
struct Run {
    Run* previous;
};
static_assert(sizeof(Run) <= STEP);

// Each thread keeps its own blocks: no lock, and a block given back on another thread is just
// handed out there next.
struct Lists {
    FreeBlock* free[SIZES] = {};
    Run* runs = nullptr;
};
thread_local Lists lists;

std::size_t SizeIndex(std::size_t size) { return (std::max<std::size_t>(size, 1) + STEP - 1) / STEP - 1; }

// A new run of blocks of size class `index`, handed to its free list.
void AddRun(std::size_t index) {
    std::size_t blockBytes = (index + 1) * STEP;
    std::size_t count = std::max(FEWEST_IN_RUN, RUN_BYTES / blockBytes);
    auto* bytes = static_cast<unsigned char*>(::operator new(STEP + blockBytes * count));
    auto* run = reinterpret_cast<Run*>(bytes);
    run->previous = lists.runs;
    lists.runs = run;
    // handed out from the run's start, in address order
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(bytes + STEP + i * blockBytes);
        block->next = lists.free[index];
        lists.free[index] = block;
    }
}

} // namespace
#endif

void* Take(std::size_t size) {
#ifndef DICESIEGE_HEAP_BLOCKS
    if (size <= LARGEST) {
        std::size_t index = SizeIndex(size);
        if (!lists.free[index]) AddRun(index);
        FreeBlock* block = lists.free[index];
        lists.free[index] = block->next;
        return block;
    }
#endif
    return ::operator new(size);
}

void Give(void* block, std::size_t size) noexcept {
    if (!block) return;
#ifndef DICESIEGE_HEAP_BLOCKS
    if (size <= LARGEST) {
        std::size_t index = SizeIndex(size);
        auto* free = static_cast<FreeBlock*>(block);
        free->next = lists.free[index];
        lists.free[index] = free;
        return;
    }
#endif
    ::operator delete(block, size);
}

} // namespace engine::SmallBlocks
