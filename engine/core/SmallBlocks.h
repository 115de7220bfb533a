#pragma once
// Recycled memory for the small things a scene is made of, its objects and their components. A
// scene is built and torn down in bulk (a board is one template copied once per cell), and the
// general heap is slow at that: a block given back is handed out again for the next one of its size.
#include <cstddef>
#include <new>

namespace engine::SmallBlocks {

// The largest block kept; a larger one comes from the heap and goes back to it.
inline constexpr std::size_t LARGEST = 2048;

// At least size bytes, aligned as new aligns. Never null: out of memory ends the run as new does.
[[nodiscard]] void* Take(std::size_t size);
// Back for the next Take of that size; size is the one it was taken with.
void Give(void* block, std::size_t size) noexcept;

// A base for the kinds that live in the blocks (objects and components): their new and delete take
// and give blocks.
class Recycled {
public:
    [[nodiscard]] static void* operator new(std::size_t size) { return Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { Give(block, size); }
    // (over-aligned kinds, if any, from the heap)
    [[nodiscard]] static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(block, size, align);
    }

protected:
    Recycled() = default;
};

// For the engine's small lists (an object's components): their room comes from the same blocks.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks are aligned as new aligns");
    [[nodiscard]] T* allocate(std::size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

} // namespace engine::SmallBlocks
