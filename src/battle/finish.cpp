#include "battle/finish.h"

namespace battle {

engine::Task Finish::QuitLater() {
  co_return;
}

void Finish::Start() {}

}  // namespace battle
