#pragma once
// The monster table, addressed by `monterId`. A record's type decides whether the spawn chain
// hands it to a MonterBase (ordinary monster) or to a Boss.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect.h"

namespace battle {
enum class MonterType : int32_t { Monter = 0, Boss = 1 };
}  // namespace battle
BW_ENUM_NAMES(battle::MonterType, {battle::MonterType::Monter, "Monter"},
              {battle::MonterType::Boss, "Boss"});

namespace battle {

struct Monter {
  static constexpr std::string_view kRecordName = "Monter";
  using Type = MonterType;

  std::string name;
  int32_t id = 0;
  Type type = Type::Monter;
  std::string info;
  int32_t healthBasic = 0;     // starting and maximum health
  int32_t damageBasic = 0;     // damage of one attack
  float delayAttack = 0;       // seconds between attacks
  float speedBasic = 0;        // world units per second
  engine::TemplateRef prefab;  // what the schedule spawns

  template <class B>
  static void Describe(B& b) {
    b.Field("name", &Monter::name);
    b.Field("id", &Monter::id);
    b.Field("type", &Monter::type);
    b.Field("info", &Monter::info);
    b.Field("healthBasic", &Monter::healthBasic);
    b.Field("damageBasic", &Monter::damageBasic);
    b.Field("delayAttack", &Monter::delayAttack);
    b.Field("speedBasic", &Monter::speedBasic);
    b.Field("prefab", &Monter::prefab);
  }
};

struct DataMonter {
  static constexpr std::string_view kRecordName = "DataMonter";
  std::vector<Monter> monters;

  template <class B>
  static void Describe(B& b) {
    b.Field("monters", &DataMonter::monters);
  }
};

}  // namespace battle
