#pragma once
// RandomUtil: weighted and plain random choices, all drawn from the engine's global
// generator (so a seeded run repeats). Range(min, max) is in [min, max), FromTo in [min, max].
// Log lines (the tagged line, to the engine log) are written only when a name is given and the
// debug-log switch is on. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "framework/util.h"

namespace Master {

class RandomUtil {
 public:
  RandomUtil() = delete;

  template <class T>
  using Weight = std::function<int32_t(const T&)>;
  template <class T>
  using WeightD = std::function<double(const T&)>;
  template <class T>
  using WeightArray = std::function<std::vector<int32_t>(const T&)>;

  static bool IsInChance(double p);
  static int32_t Range(int32_t min, int32_t max) { return engine::Random::Range(min, max); }
  static int32_t FromTo(int32_t min, int32_t max);
  static float FromTo(float min, float max) { return engine::Random::Range(min, max); }
  static int32_t sign() { return Range(0, 2) == 1 ? 1 : -1; }
  static float value() { return engine::Random::Value(); }

  static int32_t RandomWeightIndex(std::span<const int32_t> weights, std::string_view name = {});
  static int32_t RandomWeightValue(std::span<const int32_t> weights, std::string_view name = {});
  // ratios[RandomWeightIndex(weights)].
  static int32_t GetRandomByWeight(std::span<const int32_t> weights, std::span<const int32_t> ratios,
                                   std::string_view name = {});
  static double GetRandomByWeight(std::span<const int32_t> weights, std::span<const double> ratios,
                                  std::string_view name = {});
  static bool GetRandomProb(int32_t prob, std::string_view key);

  template <class T>
  static const T& RandomAorB(const T& a, const T& b) {
    return sign() == 1 ? a : b;
  }
  template <class T>
  static const T& ArrayRandom(std::span<const T> items) {
    return items[static_cast<size_t>(Range(0, static_cast<int32_t>(items.size())))];
  }
  template <class T>
  static const T& ArrayRandom(const std::vector<T>& items) {
    return ArrayRandom(std::span<const T>(items));
  }

  // From the last item to the first, the first whose conditionFun value is <= condition; the
  // first item when none qualifies. items must not be empty.
  template <class T, class C>
  static const T& GetSuitData(std::span<const T> items, const std::function<C(const T&)>& conditionFun,
                              C condition, std::string_view name = {});

  // GetRandomByWeight(conditionArrayFun(GetSuitData(...)), ratios, name).
  template <class T, class C, class R>
  static R GetRandomByWeight(std::span<const T> items, const std::function<C(const T&)>& conditionFun,
                             const WeightArray<T>& conditionArrayFun, std::span<const R> ratios, C condition,
                             std::string_view name = {}) {
    const std::vector<int32_t> weights = conditionArrayFun(GetSuitData(items, conditionFun, condition, name));
    return GetRandomByWeight(std::span<const int32_t>(weights), ratios, name);
  }

  // The item chosen by weight; nullopt when the weights sum to 0 or less.
  template <class T>
  static std::optional<T> GetRandomByWeight(std::span<const T> items, const Weight<T>& weight,
                                            std::string_view name = {});
  template <class T>
  static std::optional<T> GetRandomByWeight(const std::vector<T>& items, const Weight<T>& weight,
                                            std::string_view name = {});

  // For i from the last index down to 0, swaps item i with the one at Range(0, i).
  template <class T>
  static void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i-- > 0;)
      std::swap(items[i], items[static_cast<size_t>(Range(0, static_cast<int32_t>(i)))]);
  }

 private:
  template <class... Ts>
  static void Log(std::string_view name, const Ts&... values) {
    if (name.empty() || !Util::IsLog) return;
    engine::Debug::Log(Util::ToLogMessage(name, values...));
  }
  static std::string Join(std::span<const int32_t> values);
  template <class T>
  static std::optional<T> PickByWeight(std::span<const T> items, const Weight<T>& weight, std::string_view name,
                                       bool isList);
};

template <class T, class C>
const T& RandomUtil::GetSuitData(std::span<const T> items, const std::function<C(const T&)>& conditionFun,
                                 C condition, std::string_view name) {
  const T* result = &items.front();
  for (size_t i = items.size(); i-- > 0;) {
    if (conditionFun(items[i]) <= condition) {
      result = &items[i];
      break;
    }
  }
  Log(name, "condition:" + sdk::bridge::LogValue(condition).ToString() +
                "--result:" + sdk::bridge::LogValue(*result).ToString());
  return *result;
}

template <class T>
std::optional<T> RandomUtil::PickByWeight(std::span<const T> items, const Weight<T>& weight,
                                          std::string_view name, bool isList) {
  int64_t total = 0;
  for (const T& item : items) total += weight(item);
  if (total <= 0) {
    Log(name, "totalKey:" + std::to_string(total));
    return std::nullopt;
  }
  const int32_t r = Range(1, static_cast<int32_t>(total) + 1);
  Log(name, "randomKey:" + std::to_string(r) + ", totalKey:" + std::to_string(total));
  int64_t sum = 0;
  for (const T& item : items) {
    sum += weight(item);
    if (sum >= r) {
      if (isList) Log(name, "totalWeight:" + sdk::bridge::LogValue(item).ToString());
      return item;
    }
  }
  return std::nullopt;
}

template <class T>
std::optional<T> RandomUtil::GetRandomByWeight(std::span<const T> items, const Weight<T>& weight,
                                               std::string_view name) {
  return PickByWeight(items, weight, name, false);
}

template <class T>
std::optional<T> RandomUtil::GetRandomByWeight(const std::vector<T>& items, const Weight<T>& weight,
                                               std::string_view name) {
  return PickByWeight(std::span<const T>(items), weight, name, true);
}

}  // namespace Master
