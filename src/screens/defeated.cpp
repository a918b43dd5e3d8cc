#include "screens/defeated.h"

namespace screens {

void Defeated::Init(int32_t /*drop*/, int32_t /*total*/) {}

void Defeated::MenuClick() {}

void Defeated::ReplayClick() {}

void Defeated::ContinueClick() {}

engine::Task Defeated::CountUp() {
  co_return;
}

}  // namespace screens
