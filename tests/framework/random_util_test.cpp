/*
 * Checks the random helpers: weighted picks, chances, ranges, shuffling and the choice of a level
 * by threshold. Where the result depends on the draw, a second generator with the same seed
 * predicts it; elsewhere, repeated calls check the bounds.
 */
#include "framework/random_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace Master {
namespace {

TEST(RandomUtil, WeightIndexFollowsTheDraw) {
  const int32_t zero[] = {0, 0};
  // With a total weight of zero there is nothing to draw, and the first index is the answer.
  EXPECT_EQ(RandomUtil::RandomWeightIndex(zero), 0);
  const int32_t weights[] = {1, 3};
  for (uint32_t seed = 1; seed < 60; ++seed) {
    engine::RandomGenerator mirror(seed);
    const int32_t draw = mirror.Range(1, 5);  // the draw RandomWeightIndex makes
    engine::Random::Seed(seed);
    // The weights 1 and 3 add up to 4. A draw of 1 falls within the first weight and gives index
    // 0; draws of 2 to 4 lie beyond it and give index 1.
    EXPECT_EQ(RandomUtil::RandomWeightIndex(weights), draw == 1 ? 0 : 1) << "draw " << draw;
  }
  const int32_t ratios[] = {10, 20};
  engine::Random::Seed(5);
  const int32_t picked = RandomUtil::GetRandomByWeight(weights, ratios);
  EXPECT_TRUE(picked == 10 || picked == 20);
}

TEST(RandomUtil, ProbabilityAndChanceEnds) {
  for (int i = 0; i < 200; ++i) {
    // The chance is counted in ten-thousandths, so 10000 is certain, while IsInChance takes a
    // fraction up to 1.
    EXPECT_TRUE(RandomUtil::GetRandomProb(10000, "k"));
    EXPECT_FALSE(RandomUtil::GetRandomProb(0, "k"));
    EXPECT_FALSE(RandomUtil::IsInChance(0));
    EXPECT_TRUE(RandomUtil::IsInChance(1));
    const int32_t v = RandomUtil::FromTo(3, 5);
    EXPECT_TRUE(v >= 3 && v <= 5);
    const int32_t s = RandomUtil::sign();
    EXPECT_TRUE(s == 1 || s == -1);
  }
}

TEST(RandomUtil, ShuffleOfTwoAlwaysSwaps) {
  for (int i = 0; i < 50; ++i) {
    std::vector<int> two{1, 2};
    RandomUtil::Shuffle(two);
    // Two elements have one possible outcome, so no seed is needed.
    EXPECT_EQ(two, (std::vector<int>{2, 1}));
  }
}

TEST(RandomUtil, WeightedItemsAndSuitData) {
  const std::vector<int> items{5, 0, 7};
  // Each number is its own weight, which makes the 0 an item that must not come up.
  const RandomUtil::Weight<int> weight = [](const int& v) { return v; };
  for (int i = 0; i < 50; ++i) {
    const auto picked = RandomUtil::GetRandomByWeight(items, weight);
    ASSERT_TRUE(picked.has_value());
    EXPECT_NE(*picked, 0) << "a zero weight is never picked";
  }
  const std::vector<int> none{0, 0};
  // With no weight at all the item form returns nothing, unlike RandomWeightIndex, which falls
  // back to index 0.
  EXPECT_FALSE(RandomUtil::GetRandomByWeight(none, weight).has_value());

  const std::vector<int> levels{1, 5, 10};
  const std::function<int(const int&)> level = [](const int& v) { return v; };
  // The levels 1 and 5 are within 7 but 10 is not, so the highest that fits is 5.
  EXPECT_EQ(RandomUtil::GetSuitData(std::span<const int>(levels), level, 7), 5);
  EXPECT_EQ(RandomUtil::GetSuitData(std::span<const int>(levels), level, 0), 1) << "none qualifies: the first";
}

}  // namespace
}  // namespace Master
