#pragma once
// The engine's random numbers. Everything that must replay exactly from a seed (battles run
// by the driver with --seed, recorded bot runs) draws from the one global generator behind
// `Random`. The generator is PCG32 (XSH RR, 64-bit state) and the mappings to integer and
// float ranges are our own integer arithmetic plus one correctly rounded operation, so a
// seed gives the same numbers with any compiler, standard library and IEEE-754 platform.
// Main thread only, like the rest of the engine.
#include <cstdint>

namespace engine {

// One PCG32 stream. Instances serve code that wants a private sequence (a fresh generator
// for one shuffle); shared, replayable draws go through `Random`.
class RandomGenerator {
 public:
  // The seed a fresh process starts from, so runs without --seed repeat too.
  static constexpr uint32_t kDefaultSeed = 0x42570001u;

  explicit RandomGenerator(uint32_t seed = kDefaultSeed) { Seed(seed); }
  // The reference PCG32 seeding (initial state and stream selector), as published with the
  // algorithm; `Seed` uses it with a fixed stream.
  RandomGenerator(uint64_t initState, uint64_t stream) { SeedStream(initState, stream); }

  // Restarts the sequence; equal seeds give equal sequences.
  void Seed(uint32_t seed);
  void SeedStream(uint64_t initState, uint64_t stream);

  // The next 32 random bits.
  uint32_t NextUInt();
  // A uniform integer in [min, maxExclusive), without modulo bias; min when the range is
  // empty or reversed (maxExclusive <= min). Any int32 bounds are fine.
  int32_t Range(int32_t min, int32_t maxExclusive);
  // A uniform float between min and max, both ends included; the bounds may come in either
  // order, equal bounds answer that value.
  float Range(float min, float max);
  // A uniform float in [0, 1], both ends included.
  float Value() { return UnitFromBits(NextUInt()); }

  // The mapping behind `Value`: the top 24 bits over 2^24 - 1, so 0 maps to exactly 0 and
  // all ones to exactly 1, on 2^24 evenly spaced steps.
  static float UnitFromBits(uint32_t bits);

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 1;
};

// The process-wide generator (Unity-style statics).
class Random {
 public:
  static void Seed(uint32_t seed) { Global().Seed(seed); }
  static int32_t Range(int32_t min, int32_t maxExclusive) {
    return Global().Range(min, maxExclusive);
  }
  static float Range(float min, float max) { return Global().Range(min, max); }
  static float Value() { return Global().Value(); }
  static uint32_t NextUInt() { return Global().NextUInt(); }

  static RandomGenerator& Global();
};

}  // namespace engine
