/*
 * Pins down the engine's random numbers in three ways: exact sequences, bounds, and evenness of
 * spread. RandomGenerator objects are separate streams local to a test, while Random draws from
 * one shared generator, so the tests on it call Random::Seed first. The seeds are fixed, so a
 * statistical tolerance that holds once keeps holding until the algorithm changes.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace engine {
namespace {

// A mixed run of draws, as game code makes them.
std::vector<double> Draws(RandomGenerator& g) {
  // A double holds any int32_t, uint32_t or float without rounding, so two of these vectors are
  // equal only if the draws were. The generator comes in by reference, so its state moves on for
  // the caller.
  std::vector<double> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(g.Range(0, 10));
    out.push_back(g.Range(-3.0f, 7.5f));
    out.push_back(g.Value());
    out.push_back(g.NextUInt());
  }
  return out;
}

TEST(RandomGenerator, MatchesPublishedPcg32Output) {
  // The reference PCG32 demo seeds with (42, 54) and prints these; matching them means the
  // sequence is the algorithm's and not an accident of this compiler.
  RandomGenerator g(uint64_t{42}, uint64_t{54});
  for (uint32_t expected :
       {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
    EXPECT_EQ(g.NextUInt(), expected);
}

// Recorded runs and driver scripts depend on these exact numbers: a change to the seeding or
// to the range mappings must show up here, not as a silently different replay.
TEST(Random, SeedGivesTheRecordedSequence) {
  Random::Seed(2024);
  // The loops share one stream after the single seed, so their order is part of the expectation: a
  // draw added or removed in one shifts the numbers in those after it.
  for (int expected : {91, 55, 84, 77, 81, 22, 45, 23}) EXPECT_EQ(Random::Range(0, 100), expected);
  for (float expected : {0x1.c38fdp-1f, 0x1.0d6b04p-1f, 0x1.a029aap-1f, 0x1.821f74p-1f})
    EXPECT_EQ(Random::Value(), expected);
  for (float expected : {0x1.3b4a56p-1f, 0x1.1e6f5cp+0f, 0x1.e96304p-1f, 0x1.7b018cp-1f})
    EXPECT_EQ(Random::Range(0.6f, 1.2f), expected);
  for (int expected : {183621, -503298, -761967, 594138})
    EXPECT_EQ(Random::Range(-1000000, 1000000), expected);
}

TEST(RandomGenerator, DefaultSeedIsFixed) {
  RandomGenerator g;
  for (uint32_t expected : {0x0631d5ecu, 0x279db086u, 0x4d198346u, 0xac5dd745u})
    EXPECT_EQ(g.NextUInt(), expected);
}

TEST(RandomGenerator, EqualSeedsRepeatAndReseedingRestarts) {
  RandomGenerator a(77), b(77), c(78);
  const std::vector<double> first = Draws(a);
  EXPECT_EQ(first, Draws(b));
  EXPECT_NE(first, Draws(c));
  a.Seed(77);
  EXPECT_EQ(first, Draws(a));
}

TEST(Random, GlobalSeedRestartsTheGlobalSequence) {
  Random::Seed(5);
  std::vector<double> first = Draws(Random::Global());
  Random::Seed(5);
  EXPECT_EQ(first, Draws(Random::Global()));
}

struct IntRangeCase {
  int32_t min;
  int32_t maxExclusive;
};

class RandomIntRange : public testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, StaysInsideAndReachesEveryValueOfSmallRanges) {
  const auto [min, max] = GetParam();
  RandomGenerator g(11);
  std::set<int32_t> seen;
  for (int i = 0; i < 4000; ++i) {
    const int32_t v = g.Range(min, max);
    ASSERT_GE(v, min);
    ASSERT_LT(v, max);
    seen.insert(v);
  }
  // Widened first, because max - min does not fit int32_t for the widest case, whose span is
  // 4294967295.
  const int64_t span = int64_t{max} - min;
  // With at most 16 values, 4000 draws miss one with negligible probability, so the whole range
  // must be seen; a wide span can only be asked for many distinct values.
  if (span <= 16)
    EXPECT_EQ(static_cast<int64_t>(seen.size()), span);
  else
    EXPECT_GT(seen.size(), 1000u);
}

// Covers a single value, ranges across zero and both ends of int32_t. The case from max() - 3 to
// max() must give just three values and never max() itself.
INSTANTIATE_TEST_SUITE_P(
    Bounds, RandomIntRange,
    testing::Values(
        IntRangeCase{0, 1}, IntRangeCase{0, 2}, IntRangeCase{-5, 5}, IntRangeCase{2, 6},
        IntRangeCase{-1000000, 1000000},
        IntRangeCase{std::numeric_limits<int32_t>::max() - 3, std::numeric_limits<int32_t>::max()},
        IntRangeCase{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() + 2},
        IntRangeCase{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}));

TEST(RandomGenerator, EmptyOrReversedIntRangeAnswersMin) {
  RandomGenerator g;
  EXPECT_EQ(g.Range(5, 5), 5);
  EXPECT_EQ(g.Range(5, 2), 5);
  EXPECT_EQ(g.Range(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()),
            std::numeric_limits<int32_t>::max());
}

TEST(RandomGenerator, IntRangeHasNoModuloBias) {
  // With a span of 3 * 2^30, taking 32 bits modulo the span would put half of all draws in
  // the first third. An unbiased mapping puts a third there.
  RandomGenerator g(3);
  const int32_t min = std::numeric_limits<int32_t>::min();
  // The sum is done in 64 bits and ends at 2^30, so it fits int32_t again. The first third then
  // runs from -2^31 up to, but not including, -2^30.
  const auto max = static_cast<int32_t>(int64_t{min} + int64_t{0x40000000} * 3);
  const int draws = 60000;
  int firstThird = 0;
  for (int i = 0; i < draws; ++i)
    if (g.Range(min, max) < min + 0x40000000) ++firstThird;
  // The standard deviation of this share is about 0.002, so 0.01 allows for chance yet stays far
  // below the gap to the biased value of 0.5.
  EXPECT_NEAR(static_cast<double>(firstThird) / draws, 1.0 / 3.0, 0.01);

  std::array<int, 3> counts{};
  for (int i = 0; i < 30000; ++i) ++counts[static_cast<size_t>(g.Range(0, 3))];
  for (int c : counts) EXPECT_NEAR(c, 10000, 300);
}

struct FloatRangeCase {
  float min;
  float max;
};

class RandomFloatRange : public testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomFloatRange, StaysInsideBothBounds) {
  const auto [a, b] = GetParam();
  const float lo = std::min(a, b), hi = std::max(a, b);
  RandomGenerator g(21);
  float seenLo = hi, seenHi = lo;
  for (int i = 0; i < 4000; ++i) {
    const float v = g.Range(a, b);
    ASSERT_TRUE(std::isfinite(v));
    ASSERT_GE(v, lo);
    ASSERT_LE(v, hi);
    seenLo = std::min(seenLo, v);
    seenHi = std::max(seenHi, v);
  }
  // The draws spread over the range rather than sticking to one end.
  if (lo < hi) {
    // Halving before subtracting keeps the width finite for -FLT_MAX to FLT_MAX. The margin is a
    // twentieth of the range: for 0 to 1, some draw must fall below 0.05 and some above 0.95.
    EXPECT_LT(seenLo, lo + (hi / 2 - lo / 2) * 0.1f);
    EXPECT_GT(seenHi, hi - (hi / 2 - lo / 2) * 0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(Bounds, RandomFloatRange,
                         testing::Values(FloatRangeCase{0.0f, 1.0f}, FloatRangeCase{0.6f, 1.2f},
                                         FloatRangeCase{-1.0f, 1.0f}, FloatRangeCase{2.0f, -3.0f},
                                         FloatRangeCase{1e-30f, 2e-30f},
                                         FloatRangeCase{-FLT_MAX, FLT_MAX},
                                         FloatRangeCase{5.0f, 5.0f}));

// The low 8 bits are dropped and the top 24 divided by 16777215, which is 2^24 - 1. So 0xff still
// gives 0, 0x100 gives the smallest step, and 32 set bits give exactly 1.
TEST(RandomGenerator, UnitMappingReachesBothEnds) {
  EXPECT_EQ(RandomGenerator::UnitFromBits(0), 0.0f);
  EXPECT_EQ(RandomGenerator::UnitFromBits(0xffu), 0.0f);
  EXPECT_EQ(RandomGenerator::UnitFromBits(0xffffffffu), 1.0f);
  EXPECT_EQ(RandomGenerator::UnitFromBits(0x100u), 1.0f / 16777215.0f);
  float previous = -1.0f;
  for (uint32_t top = 0; top < (1u << 24); top += 4099) {
    const float v = RandomGenerator::UnitFromBits(top << 8u);
    EXPECT_GT(v, previous);
    previous = v;
  }
}

TEST(RandomGenerator, ValueIsUniformOverTheUnitInterval) {
  RandomGenerator g(9);
  std::array<int, 10> buckets{};
  for (int i = 0; i < 50000; ++i) {
    const float v = g.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    // Value() may return exactly 1, which would index bucket 10, so that draw is counted in the
    // last bucket.
    ++buckets[std::min<size_t>(static_cast<size_t>(v * 10.0f), 9)];
  }
  for (int b : buckets) EXPECT_NEAR(b, 5000, 300);
}

}  // namespace
}  // namespace engine
