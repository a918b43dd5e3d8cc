#include "screens/pause.h"

namespace screens {

void Pause::Init(int32_t /*drop*/, int32_t /*total*/) {}

void Pause::MenuClick() {}

void Pause::ReplayClick() {}

void Pause::ContinueClick() {}

engine::Task Pause::CountUp() {
  co_return;
}

}  // namespace screens
