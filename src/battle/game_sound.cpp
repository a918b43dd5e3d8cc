/*
 * Forwards sound requests to two installed callbacks, passing the enum's number as the position,
 * so WavesStart arrives as 2.
 */
#include "battle/game_sound.h"

#include <utility>

namespace battle {

void GameSoundPlayer::Play(GameSound sound) {
  if (play_) play_(static_cast<int32_t>(sound));
}

void GameSoundPlayer::ButtonPress() {
  if (press_) press_();
}

void GameSoundPlayer::SetPlayer(std::function<void(int32_t)> play, std::function<void()> press) {
  play_ = std::move(play);
  press_ = std::move(press);
}

}  // namespace battle
