/*
 * Keeps the layer names in one table and converts between names, numbers and bit masks. Masks are
 * plain numbers worked out at the time of the call, so a later SetLayerName does not change those
 * already built. Layer numbers are range-checked before they index the table or shift a bit.
 */
#include "engine/layers.h"

#include <array>

#include "engine/log.h"

namespace engine {
namespace {

using LayerTable = std::array<std::string, LayerMask::kLayerCount>;

LayerTable DefaultTable() {
  LayerTable t;
  t[LayerMask::kDefault] = "Default";
  t[LayerMask::kUI] = "UI";
  t[LayerMask::kMonsters] = "Monsters";
  t[LayerMask::kPlants] = "Plants";
  t[LayerMask::kAll] = "All";
  return t;
}

LayerTable& Table() {
  // Built on first use, so the defaults are in place before any caller reads it.
  static LayerTable table = DefaultTable();
  return table;
}

bool InRange(int32_t layer) {
  return layer >= 0 && layer < LayerMask::kLayerCount;
}

}  // namespace

int32_t LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
  // layer 1 in the default table.
  if (name.empty()) return -1;
  const LayerTable& t = Table();
  for (int32_t i = 0; i < kLayerCount; ++i) {
    if (t[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int32_t layer) {
  if (!InRange(layer)) return {};
  return Table()[static_cast<size_t>(layer)];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int32_t layer = NameToLayer(name);
    if (layer < 0) {
      Debug::LogError("LayerMask: unknown layer \"" + std::string(name) + "\"");
      continue;
    }
    // With the default names, "UI" and "Monsters" set bits 5 and 8: 0x20 | 0x100 = 0x120.
    mask |= 1u << layer;
  }
  return mask;
}

uint32_t LayerMask::LayerBit(int32_t layer) {
  if (!InRange(layer)) {
    Debug::LogError("LayerMask: layer " + std::to_string(layer) + " is outside 0..31");
    return 0;
  }
  return 1u << layer;
}

bool LayerMask::SetLayerName(int32_t layer, std::string_view name) {
  if (!InRange(layer)) {
    Debug::LogError("LayerMask: cannot name layer " + std::to_string(layer) +
                    ", it is outside 0..31");
    return false;
  }
  // A layer may be given the name it already has. An empty name finds no layer, so clearing is not
  // refused as a duplicate.
  const int32_t existing = NameToLayer(name);
  if (existing >= 0 && existing != layer) {
    Debug::LogError("LayerMask: the name \"" + std::string(name) + "\" is already layer " +
                    std::to_string(existing));
    return false;
  }
  Table()[static_cast<size_t>(layer)] = std::string(name);
  return true;
}

void LayerMask::ResetLayerNames() {
  Table() = DefaultTable();
}

}  // namespace engine
