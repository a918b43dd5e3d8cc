#pragma once
// The autoplay bot: plays the current battle as a sensible player would, through the same
// pointer gestures a player makes (it taps suns, drags cards onto cells, drags magic items
// onto targets) and the loadout's own buttons. It is our balance check: every level must be
// won by the bot and lost by the idle bot, which only picks its plants and presses play.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace battle {
struct Plant;
class GameManager;
class Cell;
}  // namespace battle

namespace app {

class AutoplayBot {
 public:
  explicit AutoplayBot(bool idle) : idle_(idle) {}

  // Acts once per frame, before the frame runs. Starts from the loadout if it is showing.
  void BeforeFrame(engine::World& world);
  // "victory" or "defeat" once the battle has ended, else "".
  std::string Result() const { return result_; }
  bool idle() const { return idle_; }

 private:
  // A pointer gesture in screen points: down at the first, one move per frame, up at the last.
  struct Gesture {
    std::vector<engine::Vec2> points;
    size_t next = 0;
  };
  struct PlantInfo {
    int32_t id = 0;
    int32_t price = 0;
    float strength = 0;  // damage per second, for choosing shooters
    bool sun = false;
  };

  void DoLoadout(engine::World& world, battle::GameManager& gm);
  void Think(engine::World& world, battle::GameManager& gm);
  bool CollectSun(engine::World& world);
  bool PlacePlant(engine::World& world, battle::GameManager& gm);
  bool UseItem(engine::World& world, battle::GameManager& gm);
  void RunGesture(engine::World& world);
  void Drag(engine::Vec2 from, engine::Vec2 to);
  const PlantInfo* Info(int32_t id) const;
  static std::optional<PlantInfo> Judge(const battle::Plant& plant);

  bool idle_;
  bool loadoutDone_ = false;
  std::string result_;
  std::optional<Gesture> gesture_;
  double nextThink_ = 0;
  std::map<int32_t, PlantInfo> plants_;         // by plant id, for the chosen plants
  std::map<int32_t, bool> placedSun_;           // cell id -> holds a sun plant we placed
  std::vector<engine::Handle<engine::GameObject>> tapped_;  // suns already tapped
};

// A level played from the loadout to its result in a world: seeds a first-start store when
// it is empty, selects the level (1-based) and loads the battle, then runs `frame` (one
// frame of the main loop) with the bot acting before each, until the battle ends or an
// hour of play has passed, or stop answers true. result is "victory", "defeat", "timeout",
// "interrupted" or an error text.
struct AutoplayOutcome {
  std::string result;
  double simulatedSeconds = 0;
};
AutoplayOutcome PlayLevel(engine::World& world, int32_t level, bool idle, const std::function<void()>& frame,
                          const std::function<bool()>& stop = {});

}  // namespace app
