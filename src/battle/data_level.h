#pragma once
// The level table: a level is addressed by its position in `levels`; the schedule
// `listSwamp` spawns in order, and its length is the number of removals that wins the level.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/reflect.h"

namespace battle {

// One spawn of a level's wave schedule.
struct Swamp {
  static constexpr std::string_view kRecordName = "Swamp";
  int32_t monterId = 0;  // position in the monster table
  float lastTime = 0;    // seconds after the previous spawn (the first: after the schedule starts)

  template <class B>
  static void Describe(B& b) {
    b.Field("monterId", &Swamp::monterId);
    b.Field("lastTime", &Swamp::lastTime);
  }
};

struct Level {
  static constexpr std::string_view kRecordName = "Level";
  int32_t id = 0;
  int32_t NumberRow = 5;  // lanes in play: 1, 3 or 5; anything else plays as 5
  std::vector<engine::TemplateRef> defaultMonter;  // preview monsters of the opening pan
  std::vector<Swamp> listSwamp;                    // the wave schedule, in spawn order

  template <class B>
  static void Describe(B& b) {
    b.Field("id", &Level::id);
    b.Field("NumberRow", &Level::NumberRow);
    b.Field("defaultMonter", &Level::defaultMonter);
    b.Field("listSwamp", &Level::listSwamp);
  }
};

struct DataLevel {
  static constexpr std::string_view kRecordName = "DataLevel";
  std::vector<Level> levels;

  template <class B>
  static void Describe(B& b) {
    b.Field("levels", &DataLevel::levels);
  }
};

}  // namespace battle
