#include "screens/victory.h"

namespace screens {

void Victory::Init(int32_t /*drop*/, int32_t /*total*/) {}

void Victory::MenuClick() {}

void Victory::ReplayClick() {}

void Victory::NextClick() {}

engine::Task Victory::CountUp() {
  co_return;
}

}  // namespace screens
