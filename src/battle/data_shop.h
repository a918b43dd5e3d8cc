#pragma once
// The shop table: magic items usable in battle (ids 0..N-1 without gaps, so an id is also a
// position and the suffix of the item's preference keys) and gold packs sold for money.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect.h"

namespace battle {

// Ids of the seven battle effects of the magic items.
enum class MagicEffect : int32_t {
  Shield = 0,
  ReviveRing = 1,
  CannonReload = 2,
  PowerBuff = 3,
  SpeedBuff = 4,
  Bomb = 5,
  Thunder = 6,
};

struct ItemShop {
  static constexpr std::string_view kRecordName = "ItemShop";
  std::string name;
  int32_t id = 0;
  std::string noidung;  // text key of the description
  int32_t gia = 0;      // price in gold
  std::string icon;
  engine::TemplateRef iconDrag;  // marker dragged from the battle bar
  engine::TemplateRef itemShop;  // entry in the shop list

  template <class B>
  static void Describe(B& b) {
    b.Field("name", &ItemShop::name);
    b.Field("id", &ItemShop::id);
    b.Field("noidung", &ItemShop::noidung);
    b.Field("gia", &ItemShop::gia);
    b.Field("icon", &ItemShop::icon);
    b.Field("iconDrag", &ItemShop::iconDrag);
    b.Field("itemShop", &ItemShop::itemShop);
  }
};

struct GoldItemShop {
  static constexpr std::string_view kRecordName = "GoldItemShop";
  std::string name;
  int32_t id = 0;
  std::string icon;
  engine::TemplateRef itemShop;

  template <class B>
  static void Describe(B& b) {
    b.Field("name", &GoldItemShop::name);
    b.Field("id", &GoldItemShop::id);
    b.Field("icon", &GoldItemShop::icon);
    b.Field("itemShop", &GoldItemShop::itemShop);
  }
};

struct DataShop {
  static constexpr std::string_view kRecordName = "DataShop";
  std::vector<ItemShop> itemsShop;
  std::vector<GoldItemShop> goldShop;

  template <class B>
  static void Describe(B& b) {
    b.Field("itemsShop", &DataShop::itemsShop);
    b.Field("goldShop", &DataShop::goldShop);
  }
};

}  // namespace battle
