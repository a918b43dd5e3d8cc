#pragma once
// Game sounds as battle code plays them. The numbers are positions in the sound manager's
// effect list; screens::SoundManager installs itself as the player when it wakes, so battle
// code reaches it without depending on the screens module. Without a player nothing sounds.

#include <cstdint>
#include <functional>

namespace battle {

enum class GameSound : int32_t {
  Victory = 0,
  Defeat = 1,
  WavesStart = 2,
  PlantDeath = 3,
  MonterDeath = 4,
};

class GameSoundPlayer {
 public:
  // Plays an entry of the game sound list.
  static void Play(GameSound sound);
  // The button-press hook every button of the game calls.
  static void ButtonPress();
  // Installed by the sound manager; empty functions uninstall.
  static void SetPlayer(std::function<void(int32_t)> play, std::function<void()> press);

 private:
  static inline std::function<void(int32_t)> play_;
  static inline std::function<void()> press_;
};

}  // namespace battle
