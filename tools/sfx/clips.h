#pragma once
// The game's clips: every sound effect and music loop, by the name the game plays it by.
// Each renders to the same samples every time for a given seed and rate.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sfx/synth.h"

namespace sfx {

inline constexpr uint64_t kDefaultSeed = 0xB5A3B1E5u;

struct ClipInfo {
  std::string name;
  double seconds = 0.0;  // exact length of the rendered clip
  double peak = 0.0;     // its loudest sample, which sets its level against the others
  bool loop = false;     // music: the last sample runs on into the first
};

// Every clip, effects first, in a fixed order.
const std::vector<ClipInfo>& Clips();
const ClipInfo* FindClip(std::string_view name);

// 44100 and 22050 are the rates the tool writes.
bool IsSupportedRate(int sampleRate);

// Renders one clip; nullopt with `error` for an unknown name or an unsupported rate.
std::optional<Buffer> RenderClip(std::string_view name, int sampleRate, uint64_t seed,
                                 std::string& error);

}  // namespace sfx
