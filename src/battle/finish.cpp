/*
 * Waits two seconds in a coroutine begun by Start, then quits.
 */
#include "battle/finish.h"

#include "engine/audio.h"

namespace battle {

engine::Task Finish::QuitLater() {
  co_await engine::Wait(2);
  engine::Application::Quit();
}

void Finish::Start() {
  StartCoroutine(QuitLater());
}

}  // namespace battle
