/*
 * Checks the shared random generator: repeatable sequences from a seed, even integer draws, and
 * results within their bounds. Random is used through static calls, so tests that depend on a
 * particular sequence seed it first.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

namespace {

std::vector<float> Draws(uint64_t seed) {
    Random::Seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        // The three kinds of draw are mixed, so the seed has to fix the sequence across all of
        // them.
        out.push_back(static_cast<float>(Random::Range(1, 7)));
        out.push_back(Random::Value());
        out.push_back(Random::Range(-1.0f, 1.0f));
    }
    return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
}

TEST(RandomTest, DieRangeCoversOneToSixEvenly) {
    Random::Seed(7);
    constexpr int N = 60000;
    std::map<int, int> counts;
    for (int i = 0; i < N; ++i) ++counts[Random::Range(1, 7)];
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, 6);
    // Each face is expected 60000 / 6 = 10000 times, give or take 1000.
    for (auto [face, count] : counts) EXPECT_NEAR(count, N / 6, N / 60) << "face " << face;
}

TEST(RandomTest, EmptyOrReversedIntRangeGivesTheLowBound) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(7, 1), 7);
    // The high bound is excluded, so 0 is the only possible result.
    EXPECT_EQ(Random::Range(0, 1), 0);
}

TEST(RandomTest, FloatsStayInTheirBounds) {
    Random::Seed(1);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float r = Random::Range(-0.5f, 0.25f);
        ASSERT_GE(r, -0.5f);
        ASSERT_LE(r, 0.25f);
    }
    EXPECT_LT(lowest, 0.001f);  // spread over the whole interval
    EXPECT_GT(highest, 0.999f);
}

}  // namespace
