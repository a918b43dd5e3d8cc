#include "engine/random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Stream selector used by Seed(uint32_t). Changing it changes every seeded run, so it is
// fixed for good.
constexpr uint64_t kSeedStream = 0x5eedb7a3c1d2e4f5ull;
constexpr uint64_t kMultiplier = 6364136223846793005ull;

}  // namespace

void RandomGenerator::Seed(uint32_t seed) {
  SeedStream(seed, kSeedStream);
}

void RandomGenerator::SeedStream(uint64_t initState, uint64_t stream) {
  state_ = 0;
  inc_ = (stream << 1u) | 1u;
  NextUInt();
  state_ += initState;
  NextUInt();
}

uint32_t RandomGenerator::NextUInt() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + inc_;
  const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorShifted >> rot) | (xorShifted << ((0u - rot) & 31u));
}

int32_t RandomGenerator::Range(int32_t min, int32_t maxExclusive) {
  if (maxExclusive <= min) return min;
  // The span fits 32 bits unsigned for any int32 pair (at most 2^32 - 1).
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  // Lemire's multiply-and-reject: the high half of bits * span is uniform in [0, span) once
  // the few low halves below 2^32 mod span are thrown away.
  uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
  auto low = static_cast<uint32_t>(product);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32u));
}

float RandomGenerator::Range(float min, float max) {
  const float t = Value();
  // In double the span cannot overflow even for -FLT_MAX..FLT_MAX, and std::fma is one
  // correctly rounded operation everywhere, so no compiler contraction choice can change
  // the result. The clamp keeps the final rounding to float inside the bounds.
  const double lo = min;
  const double span = static_cast<double>(max) - lo;
  const auto value = static_cast<float>(std::fma(span, static_cast<double>(t), lo));
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

float RandomGenerator::UnitFromBits(uint32_t bits) {
  // Both operands are exact in float and IEEE division is correctly rounded: deterministic.
  return static_cast<float>(bits >> 8u) / 16777215.0f;
}

RandomGenerator& Random::Global() {
  static RandomGenerator generator;
  return generator;
}

}  // namespace engine
