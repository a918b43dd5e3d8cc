#pragma once
// Named physics layers. A layer is a number 0..31; a layer mask has bit i set for layer i.
// The names live in one process-wide table (main thread only, like the rest of the engine)
// so content and game code can say "Monsters" instead of a number. The defaults are the
// layers the battle and the UI use; a game may rename or add layers at start-up.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int32_t kLayerCount = 32;
  static constexpr uint32_t kNothing = 0;
  static constexpr uint32_t kEverything = 0xFFFFFFFFu;

  // Default table: "Default" 0, "UI" 5, "Monsters" 8, "Plants" 9, "All" 10 (the row-end
  // cannons' layer; a layer like any other, not a mask of every layer).
  static constexpr int32_t kDefault = 0;
  static constexpr int32_t kUI = 5;
  static constexpr int32_t kMonsters = 8;
  static constexpr int32_t kPlants = 9;
  static constexpr int32_t kAll = 10;

  // The layer with that exact (case-sensitive) name, or -1 when no layer has it.
  static int32_t NameToLayer(std::string_view name);
  // The name of layer i; empty for an unnamed layer or a number outside 0..31.
  static std::string LayerToName(int32_t layer);
  // The mask of the named layers. An unknown name adds nothing and is logged as an error.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  // The mask of one layer number; 0 (with an error) outside 0..31.
  static uint32_t LayerBit(int32_t layer);

  // Names layer i (an empty name clears it). Refused, with an error, for a number outside
  // 0..31 or a name another layer already has, since NameToLayer must stay unambiguous.
  static bool SetLayerName(int32_t layer, std::string_view name);
  // Back to the default table (tests).
  static void ResetLayerNames();
};

}  // namespace engine
