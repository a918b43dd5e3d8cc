#include "screens/image_shake.h"

namespace screens {

engine::Task ImageShake::Shake() {
  co_return;
}

void ImageShake::Start() {}

}  // namespace screens
