/*
 * Draws chances and weighted choices from integer ranges. RandomWeightIndex does the weighted
 * draw, and the value and ratio variants look up their result with the index it returns, so each
 * of them costs at most one draw.
 */
#include "framework/random_util.h"

#include <cmath>

namespace Master {

std::string RandomUtil::Join(std::span<const int32_t> values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ",";
    out += std::to_string(values[i]);
  }
  return out;
}

// Impossible and certain chances return without a draw and leave the generator's sequence as it
// was. Otherwise 0.25 passes for draws below 250000 out of 1000000.
bool RandomUtil::IsInChance(double p) {
  if (p <= 0) return false;
  if (p >= 1) return true;
  return Range(0, 1000000) < static_cast<int32_t>(p * 1000000);
}

int32_t RandomUtil::FromTo(int32_t min, int32_t max) {
  if (max <= min) return min;
  // max + 1 would overflow here, so the range is drawn one lower and shifted back: for min 5 it
  // draws from 4 up to INT32_MAX - 1, then adds 1.
  if (max == INT32_MAX) return static_cast<int32_t>(static_cast<int64_t>(Range(min - 1, max)) + 1);
  return Range(min, max + 1);
}

// Picks the first index whose running sum reaches r. Weights 1, 3, 6 give index 0 for r = 1, index
// 1 for 2 to 4 and index 2 for 5 to 10. An empty list or a total of 0 or less also gives 0, so
// callers must check that the index fits.
int32_t RandomUtil::RandomWeightIndex(std::span<const int32_t> weights, std::string_view name) {
  int64_t total = 0;
  for (int32_t w : weights) total += w;
  if (total <= 0) {
    Log(name, "totalKey:" + std::to_string(total));
    return 0;
  }
  // Starts at 1, not 0, so that a leading item of weight 0 can't be picked.
  const int32_t r = Range(1, static_cast<int32_t>(total) + 1);
  int64_t sum = 0;
  int32_t index = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i];
    if (sum >= r) {
      index = static_cast<int32_t>(i);
      break;
    }
  }
  Log(name, "randomKey:" + std::to_string(r) + ", totalKey:" + std::to_string(sum) + ",weightArray:" +
                Join(weights) + ",index:" + std::to_string(index));
  return index;
}

int32_t RandomUtil::RandomWeightValue(std::span<const int32_t> weights, std::string_view name) {
  if (weights.empty()) return 0;
  return weights[static_cast<size_t>(RandomWeightIndex(weights, name))];
}

int32_t RandomUtil::GetRandomByWeight(std::span<const int32_t> weights, std::span<const int32_t> ratios,
                                      std::string_view name) {
  const int32_t index = RandomWeightIndex(weights, name);
  // Guards against fewer ratios than weights, and against index 0 with no ratios at all.
  if (static_cast<size_t>(index) >= ratios.size()) return 0;
  const int32_t value = ratios[static_cast<size_t>(index)];
  Log(name, "target:" + std::to_string(value) + "--ratioArray:" + Join(ratios) + "--index:" + std::to_string(index));
  return value;
}

double RandomUtil::GetRandomByWeight(std::span<const int32_t> weights, std::span<const double> ratios,
                                     std::string_view name) {
  const int32_t index = RandomWeightIndex(weights, name);
  if (static_cast<size_t>(index) >= ratios.size()) return 0;
  const double value = ratios[static_cast<size_t>(index)];
  Log(name, "target:" + sdk::bridge::LogValue(value).ToString());
  return value;
}

// Draws on every call, whatever prob is. A prob of 0 or less fails each time, and 10000 or more
// passes.
bool RandomUtil::GetRandomProb(int32_t prob, std::string_view key) {
  const int32_t r = Range(1, 10000);
  if (Util::IsLog)
    Util::LogDebug(std::string(key) + "-RandomProb > ",
                   "几率:" + std::to_string(prob) + " 随机值:" + std::to_string(r) + " 总值" + std::to_string(10000));
  return prob >= r;
}

}  // namespace Master
