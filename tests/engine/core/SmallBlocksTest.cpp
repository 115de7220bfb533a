#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/SmallBlocks.h"

using namespace engine;

namespace {

struct Held {
    unsigned char* bytes;
    std::size_t size;
    unsigned char mark;
};

Held TakeMarked(std::size_t size, unsigned char mark) {
    auto* bytes = static_cast<unsigned char*>(SmallBlocks::Take(size));
    std::memset(bytes, mark, size);
    return {bytes, size, mark};
}

// Every byte of the block still holds its own mark: no other block overlaps it.
bool Intact(const Held& h) {
    for (std::size_t i = 0; i < h.size; ++i)
        if (h.bytes[i] != h.mark) return false;
    return true;
}

// Sizes on both sides of the size steps, of the largest kept block, and beyond it.
const std::size_t SIZES[] = {0,   1,   15,  16,  17,   31,   32,   33,   100,  255,  256,  257,
                             511, 512, 600, 999, 1024, 1500, 2047, 2048, 2049, 4096, 10000};

TEST(SmallBlocksTest, LiveBlocksOfEverySizeAreAlignedAndNeverOverlap) {
    std::vector<Held> held;
    unsigned char mark = 1;
    // many of each size, so that every size needs several runs
    for (int round = 0; round < 40; ++round)
        for (std::size_t size : SIZES) held.push_back(TakeMarked(size, mark++));
    for (const Held& h : held) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h.bytes) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u) << h.size;
        EXPECT_TRUE(Intact(h)) << "a block of " << h.size << " bytes was overwritten";
    }
    for (const Held& h : held) SmallBlocks::Give(h.bytes, h.size);
}

TEST(SmallBlocksTest, BlocksGivenBackAndTakenAgainLeaveTheLiveOnesAlone) {
    std::vector<Held> held;
    unsigned char mark = 1;
    for (int round = 0; round < 30; ++round)
        for (std::size_t size : SIZES) held.push_back(TakeMarked(size, mark++));
    // every other block goes back, and blocks of other sizes are taken in their place
    std::vector<Held> kept;
    for (size_t i = 0; i < held.size(); ++i) {
        if (i % 2 == 0)
            SmallBlocks::Give(held[i].bytes, held[i].size);
        else
            kept.push_back(held[i]);
    }
    for (int round = 0; round < 30; ++round)
        for (std::size_t size : SIZES) kept.push_back(TakeMarked(size / 2 + 8, mark++));
    for (const Held& h : kept) EXPECT_TRUE(Intact(h)) << "a block of " << h.size << " bytes was overwritten";
    for (const Held& h : kept) SmallBlocks::Give(h.bytes, h.size);
}

TEST(SmallBlocksTest, ABlockTakenOnOneThreadCanBeGivenBackOnAnother) {
    std::vector<Held> held;
    std::thread maker([&] {
        for (int i = 0; i < 200; ++i) held.push_back(TakeMarked(48, 7));
    });
    maker.join();
    for (const Held& h : held) SmallBlocks::Give(h.bytes, h.size);
    // this thread hands them out again, whole
    std::vector<Held> again;
    for (int i = 0; i < 200; ++i) again.push_back(TakeMarked(48, 9));
    for (const Held& h : again) EXPECT_TRUE(Intact(h));
    for (const Held& h : again) SmallBlocks::Give(h.bytes, h.size);
}

TEST(SmallBlocksTest, AListGrowsAndKeepsItsElements) {
    std::vector<int, SmallBlocks::Allocator<int>> list;
    for (int i = 0; i < 5000; ++i) list.push_back(i);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(list[static_cast<size_t>(i)], i);
    list.shrink_to_fit();
    std::vector<int, SmallBlocks::Allocator<int>> copy = list;
    EXPECT_EQ(copy, list);
}

} // namespace
