#pragma once
// The plant table. The loadout screen sorts it by id in place; from then on a plant's id is
// its position, and plant selections pass positions. Text fields are text-table keys,
// sprites are sprite names.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect.h"

namespace battle {

struct Plant {
  static constexpr std::string_view kRecordName = "Plant";
  std::string name;  // text key of the name
  int32_t id = 0;    // equals the position in the id-sorted table
  int32_t health = 0;
  int32_t damage = 0;  // per shot
  float delay = 0;     // seconds of reload between shots
  std::string info;
  std::string powerInfo;
  std::string soulInfo;
  int32_t price = 0;        // sun cost of placing
  int32_t levelUnlock = 0;  // choosable from this level position on
  std::string icon;
  std::string imageInfo;
  std::string iconLock;
  std::string iconSelected;
  engine::TemplateRef plant;        // image following the finger during a drag
  engine::TemplateRef PlantTemp;    // ghost in the cell under the dragged image
  engine::TemplateRef PlantPrefab;  // the plant placed on the cell

  template <class B>
  static void Describe(B& b) {
    b.Field("name", &Plant::name);
    b.Field("id", &Plant::id);
    b.Field("health", &Plant::health);
    b.Field("damage", &Plant::damage);
    b.Field("delay", &Plant::delay);
    b.Field("info", &Plant::info);
    b.Field("powerInfo", &Plant::powerInfo);
    b.Field("soulInfo", &Plant::soulInfo);
    b.Field("price", &Plant::price);
    b.Field("levelUnlock", &Plant::levelUnlock);
    b.Field("icon", &Plant::icon);
    b.Field("imageInfo", &Plant::imageInfo);
    b.Field("iconLock", &Plant::iconLock);
    b.Field("iconSelected", &Plant::iconSelected);
    b.Field("plant", &Plant::plant);
    b.Field("PlantTemp", &Plant::PlantTemp);
    b.Field("PlantPrefab", &Plant::PlantPrefab);
  }
};

struct DataPlants {
  static constexpr std::string_view kRecordName = "DataPlants";
  std::vector<Plant> plants;

  template <class B>
  static void Describe(B& b) {
    b.Field("plants", &DataPlants::plants);
  }
};

}  // namespace battle
